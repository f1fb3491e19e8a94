#include "app/Runner.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <thread>

#include "addons/haptics/HapticsSystem.h"
#include "app/AudioOutput.h"
#include "app/FrameClock.h"
#include "app/FrameCounter.h"
#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/Screenshot.h"
#include "app/SdlInput.h"
#include "app/Window.h"
#include "app/WindowFocus.h"
#include "app/gl/GlRenderer.h"
#include "app/gl/OffscreenContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace ff::app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPausedWakeMs = 250;

double Seconds(Clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

long MillisecondsSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

}  // namespace

int RunHeadless(const Options& o, std::ostream& out, std::chrono::steady_clock::time_point started) {
    // The off-screen context comes first: without it the screenshots asked for cannot be made,
    // and it is better to say so before running than after.
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GlRenderer> renderer;
    if (!o.screenshots.empty()) {
        std::string error;
        context = OffscreenContext::Create(o.width, o.height, error);
        if (context != nullptr && context->MakeCurrent()) {
            renderer = std::make_unique<GlRenderer>();
            if (!renderer->Init(error)) renderer.reset();
        }
        if (renderer == nullptr) {
            out << "fangforge: no off-screen OpenGL for --screenshot: " << error << '\n';
            return kExitSceneFailed;
        }
    }

    GameSession session(o, out);
    if (auto code = session.Open(o.step)) return *code;
    World& world = session.world();
    if (o.verbose) out << "fangforge: first frame after " << MillisecondsSince(started) << " ms\n";

    bool shotsWritten = true;
    auto shoot = [&] {
        for (const ScreenshotRequest& shot : session.TakeDueScreenshots()) {
            context->MakeCurrent();
            RenderOptions drawn;
            drawn.debugLines = o.gizmos;
            renderer->Render(world, o.width, o.height, drawn);
            shotsWritten = WriteScreenshot(shot.path, o.width, o.height, world.log()) && shotsWritten;
        }
    };
    if (renderer) shoot();

    // Count frames rather than add up seconds, so the run length does not drift.
    const long total = o.seconds < 0 ? -1 : std::lround(o.seconds / o.step);
    while ((total < 0 || session.frames() < total) && !session.quitRequested()) {
        session.Step(o.step);
        if (renderer) shoot();
    }
    if (renderer) shotsWritten = session.EveryScreenshotTaken() && shotsWritten;
    const bool saved = session.Finish();
    if (context) context->MakeCurrent();  // the renderer is released with its context current
    renderer.reset();
    return shotsWritten && saved ? kExitOk : kExitFailed;
}

}  // namespace ff::app

namespace ff::app {

namespace {

int RunWindowedUntilDone(const Options& options, std::ostream& out,
                         std::chrono::steady_clock::time_point started) {
    // Touches are read as touches; SDL's made-up mouse events for them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::string error;
    std::unique_ptr<Window> window =
        Window::Open("Fangforge", options.width, options.height, options.fullscreen, error);
    if (window == nullptr) {
        out << "fangforge: cannot open a window (" << error << "); use --headless to run without a display\n";
        return kExitNoDisplay;
    }
    GlRenderer renderer;
    if (!renderer.Init(error)) {
        out << "fangforge: the renderer did not start: " << error << '\n';
        return kExitSceneFailed;
    }

    // The game lays out against the pixels actually drawn from its first frame on.
    Options o = options;
    window->DrawableSize(o.width, o.height);
    GameSession session(o, out);
    World& world = session.world();
    world.app().SetUrlOpener(&Application::LaunchWithXdgOpen);
    world.GetSystem<HapticsSystem>().SetOutput([&world](const HapticEvent& e) {
        world.log().Debug(e.kind == HapticKind::Vibration ? "vibration (not played on desktop)"
                                                          : "haptic pulse (not played on desktop)");
    });
    if (auto code = session.Open(1.0 / FramePacer::kDefaultRate)) return *code;

    AudioOutput audio;
    audio.Open(world.log());
    SdlInput input;
    FrameClock clock(Seconds(Clock::now()));
    FramePacer pacer;
    WindowFocus focus;
    bool firstFrame = true;
    bool running = true;
    bool shotsWritten = true;
    FrameCounter frameCount(Seconds(Clock::now()));

    auto setPaused = [&](bool paused) {
        if (paused == clock.paused()) return;
        double now = Seconds(Clock::now());
        if (paused) {
            clock.Pause(now);
            input.ReleaseAll(world.input());
        } else {
            clock.Resume(now);
            renderer.Invalidate();
            frameCount.Restart(now);
        }
        audio.SetPaused(paused);
        world.SetApplicationPaused(paused);
        world.log().Debug(paused ? "paused: the window is out of focus or minimised" : "resumed");
    };

    while (running) {
        SDL_Event event;
        // Paused, nothing moves: sleep on the event queue instead of polling it. The wait
        // wakes a few times a second anyway, because SDL settles some focus changes only
        // when it is pumped again, and a focus return must not wait for the next key press.
        bool wait = clock.paused();
        while (wait ? SDL_WaitEventTimeout(&event, kPausedWakeMs) != 0 : SDL_PollEvent(&event) != 0) {
            wait = false;
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_WINDOWEVENT) {
                if (focus.Apply(event.window.event)) setPaused(focus.paused());
                // The window system may have dropped the picture kept on screen.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    renderer.Invalidate();
            }
            if (!clock.paused()) input.Handle(event, world.input());
        }
        if (!running || clock.paused()) continue;

        int ww = 1, wh = 1, dw = 1, dh = 1;
        window->Size(ww, wh);
        window->DrawableSize(dw, dh);
        input.SetSizes(ww, wh, dw, dh);
        world.GetSystem<ScreenSize>().Set(dw, dh);

        session.Step(clock.Tick(Seconds(Clock::now())));
        window->SetRelativeMouse(world.input().cursorLocked());

        // A still frame is not drawn again: the window keeps showing it. After a swap the
        // back buffer holds nothing to read, so a screenshot frame is always drawn.
        const std::vector<ScreenshotRequest> shots = session.TakeDueScreenshots();
        if (!shots.empty()) renderer.Invalidate();
        static const std::string kNoText;
        const std::string& fpsText = o.showFps ? frameCount.text() : kNoText;
        const bool drawn = renderer.Render(world, dw, dh, RenderOptions{o.gizmos, fpsText});
        for (const ScreenshotRequest& shot : shots)
            shotsWritten = WriteScreenshot(shot.path, dw, dh, world.log()) && shotsWritten;
        if (drawn) window->Swap();
        if (firstFrame && o.verbose)
            out << "fangforge: first frame after " << MillisecondsSince(started) << " ms ("
                << (window->vsync() ? "vsync" : "no vsync") << ", " << dw << "x" << dh << ")\n";
        firstFrame = false;
        audio.Feed(world.GetSystem<AudioSystem>());

        double now = Seconds(Clock::now());
        frameCount.Count(drawn);
        frameCount.Read(now);
        if (session.quitRequested() || (o.seconds >= 0 && session.realTime() >= o.seconds - 1e-6)) break;
        std::this_thread::sleep_for(
            std::chrono::duration<double>(pacer.SleepBeforeNextFrame(now, world.app().targetFrameRate())));
    }
    shotsWritten = session.EveryScreenshotTaken() && shotsWritten;
    const bool saved = session.Finish();
    if (o.showFps)
        out << "fangforge: " << frameCount.drawnTotal() << " frames drawn, " << frameCount.skippedTotal()
            << " still frames skipped\n";
    return shotsWritten && saved ? kExitOk : kExitFailed;
}

}  // namespace

int RunWindowed(const Options& options, std::ostream& out, std::chrono::steady_clock::time_point started) {
    int code = RunWindowedUntilDone(options, out, started);
    // Everything SDL started on the way (its message bus connection too) goes with it.
    SDL_Quit();
    return code;
}

}  // namespace ff::app
