/*
 * Opens an EGL display without a window, makes an OpenGL or OpenGL ES context on it and gives that
 * context a framebuffer object to draw into. The display search runs once per process and later
 * contexts reuse its answer; creation then picks an API, a configuration and a context, adds a
 * pbuffer where needed, and ends by making the context current and building the framebuffer.
 * Resizing takes those last two steps again. GL calls act on the calling thread's current context,
 * so MakeCurrent must come before drawing.
 */
#include "OffscreenContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <mutex>

namespace ff::app {

namespace {

// Displays are shared by every context on them and eglTerminate would take all of those down,
// so each display is initialised once and kept for the process.
struct DisplayChoice {
    EGLDisplay display = EGL_NO_DISPLAY;
    bool surfaceless = false;  // contexts can be made current without any surface
    std::string error;
};

// eglGetError also resets the error, so this must run straight after the failing call, and only
// once for it.
std::string EglError() {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(eglGetError()));
    return text;
}

// The list is space-separated; padding both list and name with spaces matches whole names only, so
// "EGL_EXT_device" is not found inside "EGL_EXT_device_enumeration". A null list counts as having
// no extensions.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// Failures are appended to `why` rather than replacing it, so the final error can name each
// display that was tried.
EGLDisplay TryInitialise(EGLDisplay display, std::string& why, const char* what) {
    if (display == EGL_NO_DISPLAY) {
        why += std::string(what) + ": no display; ";
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
        why += std::string(what) + ": eglInitialize failed (" + EglError() + "); ";
        return EGL_NO_DISPLAY;
    }
    return display;
}

// A failed search is kept as well: later calls return the same error without trying again. After
// call_once the choice is only read, so threads can share the reference.
const DisplayChoice& ChooseDisplay() {
    static DisplayChoice choice;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string why;
        const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        const bool platformBase = HasExtension(clientExts, "EGL_EXT_platform_base");
        if (platformBase && HasExtension(clientExts, "EGL_MESA_platform_surfaceless")) {
            EGLDisplay d = TryInitialise(
                eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), why,
                "surfaceless platform");
            if (d != EGL_NO_DISPLAY) {
                choice.display = d;
                choice.surfaceless = true;
                return;
            }
        }
        if (platformBase && HasExtension(clientExts, "EGL_EXT_platform_device") &&
            HasExtension(clientExts, "EGL_EXT_device_enumeration")) {
            EGLDeviceEXT devices[8];
            EGLint count = 0;
            if (eglQueryDevicesEXT(8, devices, &count) == EGL_TRUE) {
                // Stops at the first device that initialises; at most eight are looked at.
                for (EGLint i = 0; i < count && choice.display == EGL_NO_DISPLAY; ++i) {
                    EGLDisplay d =
                        TryInitialise(eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr),
                                      why, "device platform");
                    if (d != EGL_NO_DISPLAY) {
                        choice.display = d;
                        choice.surfaceless = true;
                    }
                }
                if (choice.display != EGL_NO_DISPLAY) return;
            }
        }
        EGLDisplay d = TryInitialise(eglGetDisplay(EGL_DEFAULT_DISPLAY), why, "default display");
        if (d != EGL_NO_DISPLAY) {
            choice.display = d;
            // Asked only after TryInitialise succeeded, because a display's extension string can't
            // be queried before it is initialised.
            choice.surfaceless =
                HasExtension(eglQueryString(d, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
            return;
        }
        choice.error = "no EGL display could be opened: " + why;
    });
    return choice;
}

}  // namespace

// Has no destructor of its own: the handles are released by OffscreenContext, which takes a zero
// or EGL_NO_* value to mean "never made".
struct OffscreenContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;  // a 1 x 1 pbuffer only where surfaceless contexts are not offered
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string& error,
                                                           Api api) {
    const bool es = api == Api::OpenGlEs30;
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        error = "off-screen context: bad size " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    const DisplayChoice& choice = ChooseDisplay();
    if (choice.display == EGL_NO_DISPLAY) {
        error = "off-screen context: " + choice.error;
        return nullptr;
    }
    // The bound API is per-thread state that eglCreateContext reads, so this has to come before
    // the context is made.
    if (eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API) != EGL_TRUE) {
        error = std::string("off-screen context: this EGL has no ") + (es ? "OpenGL ES" : "desktop OpenGL") +
                " (eglBindAPI failed)";
        return nullptr;
    }
    // The surface type is given even when it is 0: left out, it would default to EGL_WINDOW_BIT
    // and rule out configurations that can't draw to windows. No depth size is asked for, since
    // depth lives in the framebuffer object.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    choice.surfaceless ? 0 : EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count is checked too.
    if (eglChooseConfig(choice.display, configAttribs, &config, 1, &configCount) != EGL_TRUE ||
        configCount < 1) {
        error = std::string("off-screen context: no EGL configuration renders ") +
                (es ? "OpenGL ES 3" : "OpenGL");
        return nullptr;
    }
    const EGLint desktopAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    const EGLint* contextAttribs = es ? esAttribs : desktopAttribs;
    auto impl = std::make_unique<Impl>();
    impl->display = choice.display;
    impl->context = eglCreateContext(choice.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (impl->context == EGL_NO_CONTEXT) {
        error = std::string("off-screen context: the driver refused an ") +
                (es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context (EGL error " + EglError() + ")";
        return nullptr;
    }
    if (!choice.surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        impl->surface = eglCreatePbufferSurface(choice.display, config, pbufferAttribs);
        if (impl->surface == EGL_NO_SURFACE) {
            // No OffscreenContext owns the handles yet, so the context is destroyed by hand here.
            eglDestroyContext(choice.display, impl->context);
            error = "off-screen context: neither surfaceless contexts nor a pbuffer are available";
            return nullptr;
        }
    }
    // From here on the destructor cleans up, so the failure return below needs no release code.
    std::unique_ptr<OffscreenContext> result(new OffscreenContext(std::move(impl)));
    // The order matters: MakeFramebuffer issues GL calls, which need the context current.
    if (!result->MakeCurrent() || !result->MakeFramebuffer(width, height)) {
        error = "off-screen context: the context could not be made current or has no usable framebuffer";
        return nullptr;
    }
    return result;
}

OffscreenContext::OffscreenContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// GL objects can only be deleted with their context current; if that fails they are left to go
// with the context. The context is then released before it is destroyed, as EGL puts off
// destroying a current one. A context that was current on this thread before must be made current
// again. The display stays open for other contexts.
OffscreenContext::~OffscreenContext() {
    if (!impl_ || impl_->context == EGL_NO_CONTEXT) return;
    if (eglMakeCurrent(impl_->display, impl_->surface, impl_->surface, impl_->context) == EGL_TRUE) {
        if (impl_->framebuffer != 0) glDeleteFramebuffers(1, &impl_->framebuffer);
        if (impl_->colour != 0) glDeleteRenderbuffers(1, &impl_->colour);
        if (impl_->depth != 0) glDeleteRenderbuffers(1, &impl_->depth);
    }
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (impl_->surface != EGL_NO_SURFACE) eglDestroySurface(impl_->display, impl_->surface);
    eglDestroyContext(impl_->display, impl_->context);
}

bool OffscreenContext::MakeCurrent() {
    if (eglMakeCurrent(impl_->display, impl_->surface, impl_->surface, impl_->context) != EGL_TRUE)
        return false;
    // Still 0 during Create's first call, when there is no framebuffer to bind.
    if (impl_->framebuffer != 0) glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
    return true;
}

bool OffscreenContext::Resize(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    // An unchanged size returns before MakeCurrent, so a successful Resize doesn't promise that
    // this context is current or its framebuffer bound.
    if (width == width_ && height == height_) return true;
    if (!MakeCurrent()) return false;
    return MakeFramebuffer(width, height);
}

// The object names are generated on the first call only; later calls give the same renderbuffers
// new storage. On success the framebuffer is left bound with the viewport covering it.
bool OffscreenContext::MakeFramebuffer(int width, int height) {
    if (impl_->framebuffer == 0) {
        glGenFramebuffers(1, &impl_->framebuffer);
        glGenRenderbuffers(1, &impl_->colour);
        glGenRenderbuffers(1, &impl_->depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, impl_->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl_->colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, impl_->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    // A context's first viewport takes the size of its surface, here 1 x 1 or nothing, so it must
    // be set to the framebuffer's size.
    glViewport(0, 0, width, height);
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace ff::app
