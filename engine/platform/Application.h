#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ff {

class Log;

enum class RuntimePlatform { Desktop, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Phone-side facts and actions the game asks for. On desktop and headless runs these are
// settings and records; the desktop player installs a real URL opener.
class Application {
public:
    using UrlOpener = std::function<bool(const std::string&)>;

    static constexpr int kSleepNeverSleep = -1;
    static constexpr int kSleepSystemSetting = -2;
    static constexpr const char* kDefaultIdentifier = "com.fangforge.game";

    explicit Application(Log& log);

    // Desktop and headless runs report Android so the game's phone behaviour applies.
    [[nodiscard]] RuntimePlatform platform() const { return platform_; }
    void SetPlatform(RuntimePlatform platform) { platform_ = platform; }

    [[nodiscard]] const std::string& identifier() const { return identifier_; }
    void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    [[nodiscard]] NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

    // Opens http://, https:// and market:// URLs only; anything else is refused with a warning.
    // Accepted URLs are recorded and passed to the opener; returns the opener's answer.
    bool OpenURL(std::string_view url);
    // Replaces the opener (an empty function means record only, the default).
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    // The check OpenURL applies.
    [[nodiscard]] static bool IsOpenableUrl(std::string_view url);
    // Starts `xdg-open URL` without a shell and without waiting. Refuses URLs IsOpenableUrl refuses.
    static bool LaunchWithXdgOpen(const std::string& url);

    void Quit();
    [[nodiscard]] bool quitRequested() const { return quitCount_ > 0; }

    // Seconds, or kSleepNeverSleep / kSleepSystemSetting.
    [[nodiscard]] int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int timeout);

    // Frames per second; -1 (the default) means the platform's default rate.
    [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps);

    void Vibrate() { ++vibrationCount_; }

    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    [[nodiscard]] int vibrationCount() const { return vibrationCount_; }
    [[nodiscard]] int quitCount() const { return quitCount_; }

private:
    Log& log_;
    RuntimePlatform platform_ = RuntimePlatform::Android;
    std::string identifier_ = kDefaultIdentifier;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    UrlOpener opener_;
    std::vector<std::string> openedUrls_;
    int sleepTimeout_ = kSleepSystemSetting;
    int targetFrameRate_ = -1;
    int vibrationCount_ = 0;
    int quitCount_ = 0;
};

}  // namespace ff
