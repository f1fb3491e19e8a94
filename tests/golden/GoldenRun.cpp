// Replays a golden run: stands a save at a level, plays the level's input script (or several
// in a row, each joined to the next by the Next button's reload) in the headless player, and
// checks what the run left in the save. Exit 0 when everything matches.
//
//   ff_golden_run --player build/app/fangforge --work DIR --level 3 --cash 1000
//                 --script tests/golden/Level03.input --expect-level 4 --expect-unlocked 3
//                 --expect-cash 1120
//
// --level 0 starts from a fresh save (nothing written), which opens on the guided demo:
// --demo FILE plays it first. A log line at warning or error level
// fails the run too: a click on a button that is not there (the level did not end as the
// script expects) is logged as a warning.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/PrefKeys.h"
#include "tests/golden/GoldenChain.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace keys = ff::game::keys;

// The run goes on this long after the last event, so its outcome is written and seen.
constexpr double kTailSeconds = 1.0;

struct Args {
    std::string player;
    fs::path work;
    int level = 0;
    int cash = 0;
    std::string demo;  // played first, from a fresh save
    std::vector<std::string> scripts;
    int expectLevel = -1;
    int expectCash = -1;
    std::vector<int> expectUnlocked;
};

bool ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        const std::string v = argv[i + 1];
        if (k == "--player") a.player = v;
        else if (k == "--work") a.work = v;
        else if (k == "--level") a.level = std::stoi(v);
        else if (k == "--cash") a.cash = std::stoi(v);
        else if (k == "--script") a.scripts.push_back(v);
        else if (k == "--demo") a.demo = v;
        else if (k == "--expect-level") a.expectLevel = std::stoi(v);
        else if (k == "--expect-cash") a.expectCash = std::stoi(v);
        else if (k == "--expect-unlocked") a.expectUnlocked.push_back(std::stoi(v));
        else {
            std::cerr << "ff_golden_run: unknown option " << k << '\n';
            return false;
        }
    }
    if (argc % 2 == 0 || a.player.empty() || a.work.empty() || a.scripts.empty()) {
        std::cerr << "ff_golden_run: --player, --work and at least one --script are needed\n";
        return false;
    }
    return true;
}

// Runs the player without a shell; its output goes to `log`. Returns its exit code.
int RunPlayer(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::cerr << "ff_golden_run: cannot start " << args[0] << '\n';
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!ParseArgs(argc, argv, a)) return 2;

    std::error_code ec;
    fs::remove_all(a.work, ec);
    fs::create_directories(a.work);
    ff::Log log;
    if (a.level > 0) {
        auto prefs = ff::Preferences::OpenFile(a.work / ff::Preferences::kFileName, log);
        prefs->SetInt(keys::FirstPlay, 1);
        prefs->SetInt(keys::Level_Number, a.level);
        prefs->SetInt(keys::Levels(0, a.level - 1), 1);
        prefs->SetInt(keys::Demo, 1);
        prefs->SetInt(keys::Cash, a.cash);
        prefs->Commit();
    }

    ff::golden::Chain chain;
    auto read = [](bool ok, const std::string& file) {
        if (!ok) std::cerr << "ff_golden_run: cannot read " << file << '\n';
        return ok;
    };
    if (!a.demo.empty() && !read(ff::golden::Append(chain, a.demo, ff::golden::kDemoReloadSeconds), a.demo))
        return 2;
    for (const std::string& file : a.scripts) {
        if (!read(ff::golden::AppendLevel(chain, file), file)) return 2;
    }
    const fs::path input = a.work / "run.input";
    std::ofstream(input) << chain.text;

    const double seconds = std::ceil((chain.end + kTailSeconds) * 10) / 10;
    const fs::path output = a.work / "run.log";
    const int code = RunPlayer({a.player, "--headless", "--data-dir", a.work.string(), "--input", input.string(),
                                "--seconds", std::to_string(seconds), "--scene", "06_GunPlay", "--ads",
                                ff::golden::kAdsProfile},
                               output);

    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::cout << "FAIL: " << what << '\n';
        ++failures;
    };
    std::ifstream out(output);
    std::string line;
    while (std::getline(out, line)) {
        std::cout << line << '\n';
        if (line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0) fail("logged: " + line);
    }
    if (code != 0) fail("the player exited with " + std::to_string(code));

    auto prefs = ff::Preferences::OpenFile(a.work / ff::Preferences::kFileName, log);
    auto expect = [&](std::string_view key, int want) {
        const int got = prefs->GetInt(key);
        if (got != want)
            fail("\"" + std::string(key) + "\" is " + std::to_string(got) + ", expected " + std::to_string(want));
    };
    if (a.expectLevel >= 0) expect(keys::Level_Number, a.expectLevel);
    if (a.expectCash >= 0) expect(keys::Cash, a.expectCash);
    for (int index : a.expectUnlocked)
        expect(keys::Levels(0, index), 1);
    std::cout << (failures == 0 ? 1 : 0) << " passed, " << (failures == 0 ? 0 : 1) << " failed\n";
    return failures == 0 ? 0 : 1;
}
