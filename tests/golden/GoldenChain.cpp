/*
 * Joins input scripts into one script on a single clock. Chain carries the state between calls:
 * each append shifts a file's times by the current start, then moves start past that file's last
 * event, so calls must come in play order. The level count decides when the rate prompt needs an
 * answer.
 */
#include "tests/golden/GoldenChain.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

namespace ff::golden {

bool Append(Chain& chain, const std::string& file, double join, const std::string& beforeLast) {
    std::ifstream in(file);
    if (!in) return false;
    std::vector<std::pair<double, std::string>> events;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        double time = 0;
        if (!(words >> time)) continue;
        std::string rest;
        std::getline(words, rest);
        events.emplace_back(time, rest);
    }
    // Times never go back, so the last line is the last event.
    if (!beforeLast.empty() && !events.empty()) {
        const double at = events.back().first;
        events.back().first += kRatePromptAnswerSeconds;
        // The stored text keeps the space after its time, so the inserted one needs it too. A last
        // event at 12.0 leaves the answer at 12.0 and itself moves to 12.3.
        events.insert(events.end() - 1, {at, " " + beforeLast});
    }
    double last = 0;
    std::ostringstream out;
    for (const auto& [time, rest] : events) {
        last = std::max(last, time);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%.3f", time + chain.start);
        out << stamp << rest << '\n';
    }
    chain.text += out.str();
    chain.end = chain.start + last;
    // From start 0, a last event at 12.0 and a join of 7.1 put the next file at 19.1.
    chain.start = chain.end + join;
    return true;
}

bool AppendLevel(Chain& chain, const std::string& file) {
    // Counts earlier levels only, so 2 means this is the third.
    const bool prompted = chain.levels >= kCompletionsBeforeRatePrompt;
    if (!Append(chain, file, kNextLoadSeconds, prompted ? kRatePromptLater : "")) return false;
    ++chain.levels;
    return true;
}

std::vector<std::string> FreshSaveScripts(const std::string& dir) {
    std::vector<std::string> files{dir + "/Demo.input"};
    for (int level = 1; level <= 10; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "/Level%02d.input", level);
        files.push_back(dir + name);
    }
    return files;
}

}  // namespace ff::golden
