/*
 * Builds and runs the ads on screen out of ordinary interface objects. The full-screen panel is
 * made on first use and then kept hidden between ads. Present fills it in and starts a real-time
 * clock, Tick refreshes the countdown and watches for the end, and the close button can end the ad
 * sooner. Both routes meet in End, which hides the panel, restores the time scale and reports to
 * the caller. Banners hang under a separate canvas, and their callers control them through the
 * returned object.
 */
#include "addons/ads_sim/AdOverlay.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ff::ads {

namespace {

// Above and below every canvas a scene is likely to hold.
constexpr int kFullScreenOrder = 30000;
constexpr int kBannerOrder = -30000;

// With both anchors on one point, size is the object's own size; with the anchors at opposite
// corners, it is added to the parent's size, so zero fills the parent and negative values leave a
// margin.
RectTransform& Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                     Vector2 position = {}) {
    auto* rt = go.AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return *rt;
}

void Fill(GameObject& go) {
    Place(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
}

Text& Label(GameObject& parent, const char* name, int fontSize, TextAnchor alignment) {
    GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
    Fill(*go);
    auto* text = go->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->color = Color::white;
    text->raycastTarget = false;  // labels pass presses on to their button or the backdrop
    return *text;
}

// The anchor doubles as the pivot, so position is the offset from that point of the parent: {1, 1}
// with {-20, -20} puts a button 20 units inside the top right corner.
Button& MakeButton(GameObject& parent, const char* name, const char* words, Vector2 anchor, Vector2 size,
                   Vector2 position, const Color& color) {
    GameObject* go = parent.world().CreateGameObject(name, &parent.transform());
    Place(*go, anchor, anchor, anchor, size, position);
    go->AddComponent<Image>()->color = color;
    auto* button = go->AddComponent<Button>();
    Label(*go, "Label", 26, TextAnchor::MiddleCenter).text = words;
    return *button;
}

Canvas& MakeCanvas(GameObject& go, int order) {
    auto* canvas = go.AddComponent<Canvas>();
    canvas->sortingOrder = order;
    canvas->matchWidthOrHeight = 0.5f;  // a portrait layout that still fits a landscape window
    return *canvas;
}

}  // namespace

GameObject& AdOverlay::FullScreen() {
    // The reference empties if the panel is destroyed, and the next ad then builds a new one.
    if (fullScreen_) return *fullScreen_;
    GameObject* root = world_.CreateGameObject("AdOverlay");
    MakeCanvas(*root, kFullScreenOrder);
    // The overlay must take clicks in scenes that have no event system of their own; where
    // they have one, the second does nothing in that frame.
    root->AddComponent<EventSystem>();

    GameObject* panel = world_.CreateGameObject("FullScreen", &root->transform());
    Fill(*panel);
    panel->AddComponent<Image>();  // the backdrop: it also keeps presses off the game below
    network_ = &Label(*panel, "Network", 20, TextAnchor::UpperLeft);
    // Shrinks the filled area around its centre: -40 leaves 20 units free on each side, so on a
    // 540-unit width the text gets 500.
    network_->gameObject().GetComponent<RectTransform>()->sizeDelta = {-40, -40};
    format_ = &Label(*panel, "Format", 30, TextAnchor::UpperCenter);
    // -140 in height leaves 70 units above the text, which keeps this line below the network's.
    format_->gameObject().GetComponent<RectTransform>()->sizeDelta = {-40, -140};
    headline_ = &Label(*panel, "Headline", 44, TextAnchor::MiddleCenter);
    headline_->gameObject().GetComponent<RectTransform>()->sizeDelta = {-60, 0};
    countdown_ = &Label(*panel, "Countdown", 28, TextAnchor::LowerCenter);
    // -320 in height leaves 160 units below the text, so the countdown sits under the button whose
    // lower edge is at 200.
    countdown_->gameObject().GetComponent<RectTransform>()->sizeDelta = {-40, -320};

    MakeButton(*panel, "LearnMore", "Learn more", {0.5f, 0}, {300, 80}, {0, 200}, {0.15f, 0.45f, 0.85f, 1})
        .AddListener([this] {
            // A click does not end the ad; it stays up and its countdown runs on.
            if (presenting_ && clicked_) clicked_();
        });
    MakeButton(*panel, "Close", "Close", {1, 1}, {140, 70}, {-20, -20}, {0, 0, 0, 0.6f}).AddListener([this] {
        if (presenting_) End(AdEnd::Closed);
    });
    panel->SetActive(false);
    world_.DontDestroyOnLoad(root);
    // Holds the panel and not the root: ads are switched on and off here while the root stays
    // active.
    fullScreen_ = panel;
    return *panel;
}

GameObject& AdOverlay::BannerRoot() {
    if (bannerRoot_) return *bannerRoot_;
    GameObject* root = world_.CreateGameObject("AdBanners");
    MakeCanvas(*root, kBannerOrder);
    world_.DontDestroyOnLoad(root);
    bannerRoot_ = root;
    return *root;
}

bool AdOverlay::Present(const FullScreenAd& ad, std::function<void()> clicked, std::function<void(AdEnd)> ended) {
    // A refused call leaves the running ad untouched and never calls the callbacks it was given.
    if (presenting_) return false;
    GameObject& panel = FullScreen();
    ad_ = ad;
    clicked_ = std::move(clicked);
    ended_ = std::move(ended);
    presenting_ = true;
    startUs_ = world_.time().realNowUs();
    // No countdown value is negative, so -1 forces the text to be written. Otherwise a rewarded 5
    // s ad following one closed at "Closes in 5 s" would keep the old words.
    shownSeconds_ = -1;
    panel.GetComponent<Image>()->color = ad.background;
    network_->text = "Test ad - " + ad.network;
    format_->text = ad.format;
    headline_->text = ad.headline;
    // Needs ad_, presenting_ and startUs_ already set, because secondsLeft reads all three.
    ShowCountdown();
    panel.SetActive(true);
    if (ad.pausesGame) {
        scaleBefore_ = world_.time().timeScale();
        world_.time().SetTimeScale(0);
    }
    return true;
}

double AdOverlay::secondsLeft() const {
    if (!presenting_) return 0;
    // The clock counts microseconds: 1,200,000 of them make 1.2 s, which leaves 3.8 s of a 5 s ad.
    const double ran = static_cast<double>(world_.time().realNowUs() - startUs_) * 1e-6;
    return ad_.seconds > ran ? ad_.seconds - ran : 0;
}

void AdOverlay::ShowCountdown() {
    // Rounded up, so 3.8 s left reads as 4, and 1 stays up through the last second.
    const int seconds = static_cast<int>(std::ceil(secondsLeft()));
    // Skips the frames in which the whole second has not changed, and copes with a label that has
    // been destroyed.
    if (seconds == shownSeconds_ || !countdown_) return;
    shownSeconds_ = seconds;
    countdown_->text = std::string(ad_.rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds) + " s";
}

void AdOverlay::Tick() {
    if (!presenting_) return;
    // Taken away by someone else: the ad is over, or its network would wait for it for ever.
    if (!fullScreen_ || !fullScreen_->activeInHierarchy()) {
        End(AdEnd::Closed);
        return;
    }
    // Comes after the check for a vanished panel, so an ad hidden by other code counts as Closed
    // even if its time is up, and a rewarded one then earns nothing.
    if (secondsLeft() <= 0) {
        End(AdEnd::Completed);
        return;
    }
    ShowCountdown();
}

void AdOverlay::End(AdEnd how) {
    // Cleared before the callback runs, so the callback may present the next ad at once.
    presenting_ = false;
    if (fullScreen_) fullScreen_->SetActive(false);
    // Back from the background: the clock the game had, unless it set another meanwhile.
    if (ad_.pausesGame && world_.time().timeScale() == 0) world_.time().SetTimeScale(scaleBefore_);
    clicked_ = nullptr;
    // Moved out before the call: if the callback presents another ad, that ad's own ended_ is
    // stored in an empty slot and is not wiped afterwards.
    auto ended = std::exchange(ended_, nullptr);
    if (ended) ended(how);
}

GameObject* AdOverlay::MakeBanner(const BannerLook& look, std::function<void()> clicked) {
    GameObject& root = BannerRoot();
    GameObject* strip = world_.CreateGameObject(look.name, &root.transform());
    Place(*strip, look.place, look.place, look.place, look.size);
    strip->AddComponent<Image>()->color = look.color;
    auto* button = strip->AddComponent<Button>();
    // Without a callback the strip still has its button, but a press does nothing.
    if (clicked) button->AddListener(std::move(clicked));
    Label(*strip, "Label", 20, TextAnchor::MiddleCenter).text = look.text;
    // Starts hidden, so a banner that has loaded is not seen until its caller activates it.
    strip->SetActive(false);
    return strip;
}

}  // namespace ff::ads
