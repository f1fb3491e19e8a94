#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/PrefKeys.h"
#include "game/frontend/Experience.h"
#include "tests/support/HeadlessWorld.h"

// The player from its first scene, headless, on the game's real scenes, replaying input
// scripts as a player's clicks.
namespace ff {
namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

struct PlayerRun {
    int code = -1;
    std::string out;
};

class FrontEndRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("ff-frontend-run-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Each run is a new start of the program: what the game keeps for one run of the app
        // begins afresh, as it does when ctest runs each test on its own.
        game::Experience::IsOnce = false;
    }
    void TearDown() override { fs::remove_all(dir_); }

    PlayerRun Play(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"fangforge", "--headless", "--assets", HeadlessWorld::DefaultAssetRoot().string(),
                     "--data-dir", (dir_ / "save").string()});
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        std::ostringstream out, err;
        app::Options options;
        PlayerRun run;
        if (auto stop = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, out, err)) {
            run.code = *stop;
        } else {
            run.code = app::RunHeadless(options, out);
        }
        run.out = out.str() + err.str();
        return run;
    }
    std::string Script(const std::string& name, const std::string& text) {
        const fs::path file = dir_ / name;
        std::ofstream(file) << text;
        return file.string();
    }
    // The save as the next start reads it from the disk.
    int Saved(std::string_view key) {
        Log log;
        return Preferences::OpenFile(dir_ / "save" / Preferences::kFileName, log)->GetInt(key);
    }

    fs::path dir_;
};

bool Quiet(const std::string& out) {
    return out.find("[warning]") == std::string::npos && out.find("[error]") == std::string::npos;
}

// The script in tests/app, its first 14 s: splash, privacy, play, the loading screen, consent
// and gun mode end in the character store, every click landing where the script says.
TEST_F(FrontEndRun, TheFrontEndScriptReachesTheCharacterStoreOnAFreshSave) {
    // The networks answer nothing: an interstitial at the loading screen would take the
    // script's next clicks (the ads have tests of their own).
    const PlayerRun run = Play({"--seconds", "14", "--input", "tests/app/FrontEnd.input", "--ads", "nofill"});
    EXPECT_EQ(run.code, app::kExitOk) << run.out;
    EXPECT_TRUE(Quiet(run.out)) << run.out;
    EXPECT_NE(run.out.find("in scene '04_Gun Selection'"), std::string::npos) << run.out;
    for (std::string_view key : {keys::FirstTime, keys::Music, keys::Privacy, keys::Consent})
        EXPECT_EQ(Saved(key), 1) << key;
}

// The same script played on: the second hunter is picked and selected, the gun level opens on
// its guided demo, and past it the real first level is played by that hunter, who walks to the
// farm gate and so advances the level's first task.
TEST_F(FrontEndRun, TheFrontEndScriptPlaysTheGunLevelWithTheChosenHunter) {
    const PlayerRun run = Play({"--seconds", "34", "--input", "tests/app/FrontEnd.input", "--ads", "nofill"});
    EXPECT_EQ(run.code, app::kExitOk) << run.out;
    EXPECT_TRUE(Quiet(run.out)) << run.out;
    EXPECT_NE(run.out.find("in scene '06_GunPlay'"), std::string::npos) << run.out;
    const std::string start = "Level 1 of 10 starts: The pack was seen near the ... (Player1)";
    const std::size_t demo = run.out.find(start);
    ASSERT_NE(demo, std::string::npos) << run.out;
    const std::size_t level = run.out.find(start, demo + 1);
    ASSERT_NE(level, std::string::npos) << "the demo reloads into the real level\n" << run.out;
    EXPECT_NE(run.out.find("task updated", level), std::string::npos) << "the hunter reached the gate\n" << run.out;
    EXPECT_EQ(Saved(keys::EquipedItem), 1);
    EXPECT_EQ(Saved(keys::Demo), 1);
    EXPECT_EQ(Saved(keys::Privacy), 1);
}

// Yes on the quit panel ends the program at once with code 0 and what the run wrote on the
// disk; the next start finds the policy accepted, so Exit is not behind the panel.
TEST_F(FrontEndRun, ExitQuitsCleanlyWithTheSaveWritten) {
    const std::string quit = "0.5 click /Canvas/Menu/Buttons/Exit\n1.0 click /Canvas/ExitPanel/Window/Yes\n";
    PlayerRun first = Play({"--scene", "02_MainMenu", "--seconds", "10", "--input",
                            Script("first.input", "0.3 click /Canvas/PrivacyPanel/Window/Accept\n" + quit)});
    EXPECT_EQ(first.code, app::kExitOk) << first.out;
    EXPECT_TRUE(Quiet(first.out)) << first.out;
    EXPECT_NE(first.out.find(", quit by the game"), std::string::npos) << first.out;
    EXPECT_EQ(Saved(keys::Privacy), 1);

    PlayerRun second =
        Play({"--scene", "02_MainMenu", "--seconds", "10", "--input", Script("second.input", quit)});
    EXPECT_EQ(second.code, app::kExitOk) << second.out;
    EXPECT_TRUE(Quiet(second.out)) << second.out;
    EXPECT_NE(second.out.find(", quit by the game"), std::string::npos) << second.out;
}

}  // namespace
}  // namespace ff
