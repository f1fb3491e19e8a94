#include "engine/platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/LogText.h"

extern char** environ;

namespace ff {
namespace {

// Longer than any store or web link the game has; keeps absurd strings out of argument lists.
constexpr std::size_t kMaxUrlLength = 8192;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

Application::Application(Log& log) : log_(log) {}

bool Application::IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    for (const std::string_view scheme : {"http://", "https://", "market://"}) {
        if (!StartsWithNoCase(url, scheme)) continue;
        const std::string_view rest = url.substr(scheme.size());
        // Something must name a host or a page: "http://" and "http:///x" go nowhere.
        return !rest.empty() && rest.front() != '/';
    }
    return false;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        log_.Warning("Refused to open URL '" + LogText(url) + "'");
        return false;
    }
    openedUrls_.emplace_back(url);
    if (!opener_) return true;
    try {
        return opener_(openedUrls_.back());
    } catch (const std::exception& e) {
        log_.Error("Opening URL '" + LogText(url) + "' failed: " + e.what());
    } catch (...) {
        log_.Error("Opening URL '" + LogText(url) + "' failed");
    }
    return false;
}

bool Application::LaunchWithXdgOpen(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    // An argument vector, never a shell: the URL can't become a command or an option.
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // Reap it in the background so the game neither waits nor collects zombies.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Application::Quit() {
    ++quitCount_;
}

void Application::SetSleepTimeout(int timeout) {
    if (timeout < kSleepSystemSetting) {
        log_.Warning("Ignored sleep timeout " + std::to_string(timeout));
        return;
    }
    sleepTimeout_ = timeout;
}

void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates mean "platform default"; the frame loop reads them that way.
    targetFrameRate_ = fps;
}

}  // namespace ff
