#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace ff {
class Button;
class GameObject;
class Text;
class World;
}  // namespace ff

namespace ff::ads {

// A full-screen ad as the overlay shows it.
struct FullScreenAd {
    std::string network;   // the corner line: whose test ad this is
    std::string format;    // "Interstitial", "Rewarded video" ...
    std::string headline;  // the advert's own words
    Color background = Color::black;
    double seconds = 5;      // real time it runs when nobody closes it
    bool rewarded = false;   // the countdown counts down to the reward
    bool pausesGame = false; // the app counts as in the background: game time stands still
};

// How a full-screen ad left the screen: it ran its length, or its close button was used.
enum class AdEnd { Completed, Closed };

// A banner strip as the overlay shows it.
struct BannerLook {
    std::string name;  // the strip's object under /AdBanners
    std::string text;
    Color color = Color::black;
    Vector2 size{320, 50};  // canvas units of a 540 x 960 layout
    Vector2 place{0.5f, 1}; // anchor and pivot: (0.5, 1) top centre, (0, 0) bottom left
};

// The ads on screen, as engine interface objects the player draws and hit-tests like the
// game's own, so that input scripts click them by path:
//   /AdOverlay/FullScreen/Close      the close button of the full-screen ad (a skip for a
//                                    rewarded one that has not reached its end)
//   /AdOverlay/FullScreen/LearnMore  the advert's click-through
//   /AdOverlay/FullScreen/Countdown  "Closes in 4 s" / "Reward in 9 s"
//   /AdBanners/<name>                a banner strip
// Both roots survive scene loads. Full-screen ads sit above everything; banners sit below
// the game's interface, so they never cover its buttons. One full-screen ad at a time; it
// counts down in real time, so a game stopped at time scale 0 does not hold it on screen.
class AdOverlay {
public:
    explicit AdOverlay(World& world) : world_(world) {}
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Puts the ad on screen; false (and nothing shown) while another one is there. `clicked`
    // comes on each use of the click-through, `ended` once when it leaves the screen.
    bool Present(const FullScreenAd& ad, std::function<void()> clicked, std::function<void(AdEnd)> ended);
    [[nodiscard]] bool presenting() const { return presenting_; }
    // Real seconds left of the ad on screen (0 when none).
    [[nodiscard]] double secondsLeft() const;

    // Each frame: the countdown, and the end of an ad that has run its length.
    void Tick();

    // A hidden strip for a banner; the caller shows, hides and destroys it.
    GameObject* MakeBanner(const BannerLook& look, std::function<void()> clicked);

private:
    GameObject& FullScreen();
    GameObject& BannerRoot();
    void End(AdEnd how);
    void ShowCountdown();

    World& world_;
    Ref<GameObject> fullScreen_;
    Ref<GameObject> bannerRoot_;
    Ref<Text> network_, format_, headline_, countdown_;
    bool presenting_ = false;
    FullScreenAd ad_;
    int64_t startUs_ = 0;
    int shownSeconds_ = -1;
    float scaleBefore_ = 1;
    std::function<void()> clicked_;
    std::function<void(AdEnd)> ended_;
};

}  // namespace ff::ads
