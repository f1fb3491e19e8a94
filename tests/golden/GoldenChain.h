#pragma once

#include <string>
#include <vector>

// The golden runs' input: level scripts played one after another in one run of the player,
// each shifted to start where the one before it hands over.
namespace ff::golden {

// From the Next click to the first frame of the reloaded level: the loading screen's 2 s and
// 5 s, and a few frames for the click and the load.
inline constexpr double kNextLoadSeconds = 7.1;
// The demo's Play reloads at once.
inline constexpr double kDemoReloadSeconds = 0.1;
// What the ad networks answer during a golden run: nothing. The runs play the levels; an
// interstitial at a loading screen would hold each load for its length (the ads have tests of
// their own, at every moment and under every profile).
inline constexpr const char* kAdsProfile = "nofill";

// From the third level completed in one run of the player, the rate-us popup opens over the
// completion dialog; the player answers it, a moment before the dialog's own button.
inline constexpr int kCompletionsBeforeRatePrompt = 2;
inline constexpr const char* kRatePromptLater = "click /RateUs/Popup/Window/Later";
inline constexpr double kRatePromptAnswerSeconds = 0.3;

struct Chain {
    std::string text;  // the joined script
    double start = 0;  // where the next script starts
    double end = 0;    // the time of the last event so far
    int levels = 0;    // level scripts so far, each ending in a completion
};

// Adds `file`'s events shifted to `chain.start`; the script after it starts `join` seconds
// after its last event. With `beforeLast`, that event is played at the time of the last one,
// which comes kRatePromptAnswerSeconds later. False when the file cannot be read.
bool Append(Chain& chain, const std::string& file, double join, const std::string& beforeLast = "");
// A level's script, which ends on its completion dialog; the next starts after the Next
// button's reload. From the third level of the chain on, it answers the rate popup first.
bool AppendLevel(Chain& chain, const std::string& file);

// The scripts of the fresh-save run in `dir`: the demo, then the ten levels.
[[nodiscard]] std::vector<std::string> FreshSaveScripts(const std::string& dir);

}  // namespace ff::golden
