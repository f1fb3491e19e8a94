/*
 * Drives a single banner strip through load, show and hide. Load gets its answer from the
 * simulation after a delay, and the first fill builds the strip, hidden. Show then stores its
 * callbacks in shown_ and activates the strip, while Hide deactivates it and can destroy it. A
 * load counter ties each delayed answer to the newest Load, so answers to older ones are dropped.
 */
#include "addons/ads_second/QuilloBanner.h"

#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace ff::quillo {

namespace {

// Coordinates run from 0 to 1 with y = 1 at the top, so TopLeft is {0, 1}.
Vector2 PlaceOf(QuilloBannerPosition position) {
    switch (position) {
        case QuilloBannerPosition::TopCenter:
            return {0.5f, 1};
        case QuilloBannerPosition::BottomCenter:
            return {0.5f, 0};
        case QuilloBannerPosition::TopLeft:
            return {0, 1};
        case QuilloBannerPosition::BottomLeft:
            return {0, 0};
    }
    // Reached only by a value outside the enum; it matches the default position.
    return {0.5f, 0};
}

}  // namespace

void QuilloBanner::SetPosition(QuilloBannerPosition position) {
    position_ = position;
    if (auto* rt = strip_ ? strip_->GetComponent<RectTransform>() : nullptr) {
        // Using one point for both anchors and the pivot puts the strip's own corner on the same
        // corner of its parent: with {0, 1}, top left meets top left. With no strip yet, position_
        // alone is kept for Load to use.
        rt->anchorMin = rt->anchorMax = rt->pivot = PlaceOf(position);
    }
}

void QuilloBanner::Load(const std::string& placementId, QuilloBannerLoadOptions options) {
    placementId_ = placementId;
    const int generation = ++generation_;
    const ads::LoadAnswer answer = sim_.AnswerLoad(placementId);
    sim_.Post(sim_.LoadDelay(placementId, answer), [this, generation, answer, options = std::move(options)] {
        // After two quick loads the counter is 2, so the answer carrying 1 stops here and calls
        // nothing back. Past this test, placementId_ is still the one this load asked for.
        if (generation != generation_) return;  // loaded again since
        if (answer != ads::LoadAnswer::Filled) {
            if (options.errorCallback)
                options.errorCallback(answer == ads::LoadAnswer::Unreachable ? "the network is not reachable"
                                                                             : "no banner to show for '" +
                                                                                   placementId_ + "'");
            return;
        }
        loaded_ = true;
        // A strip from an earlier load is reused, and it stays shown or hidden as it was.
        if (!strip_) {
            const Vector2 place = PlaceOf(position_);
            strip_ = sim_.overlay().MakeBanner({.name = "Quillo " + placementId_,
                                                .text = "Test ad - Quillo Ads",
                                                .color = {0.30f, 0.12f, 0.34f, 0.95f},
                                                .size = {320, 50},
                                                .place = place},
                                               [this] {
                                                   // Reads shown_ at the press, so the click goes to
                                                   // the options of the latest Show.
                                                   if (shown_.clickCallback) shown_.clickCallback();
                                               });
        }
        // Called once loaded_ and strip_ are set, so the callback may call Show directly.
        if (options.loadCallback) options.loadCallback();
    });
}

void QuilloBanner::Show(const std::string& placementId, QuilloBannerOptions options) {
    if (!loaded_ || placementId != placementId_ || !strip_) return;
    shown_ = std::move(options);
    strip_->SetActive(true);
    if (shown_.showCallback) sim_.Post(0, shown_.showCallback);
}

void QuilloBanner::Hide(bool destroy) {
    if (strip_) {
        // Tested before the strip is deactivated; hiding an already hidden banner therefore calls
        // nothing back, though it can still destroy the strip.
        if (strip_->activeSelf() && shown_.hideCallback) sim_.Post(0, shown_.hideCallback);
        strip_->SetActive(false);
        if (destroy) {
            sim_.world().Destroy(strip_.get());
            strip_ = nullptr;
            // Makes Show do nothing until another load has been filled.
            loaded_ = false;
        }
    }
}

}  // namespace ff::quillo
