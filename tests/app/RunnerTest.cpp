/*
 * Runs the program's headless path in-process on small asset folders written to a temporary
 * directory, and checks exit codes, printed text and files left behind. Most tests go through
 * RunProgram, which parses a command line and then plays the game; some stop after parsing to read
 * the Options, and others open a GameSession and step it themselves to look into the world. Three
 * small behaviours, registered here so that scene files can name them, quit the game, write
 * preferences or draw debug lines. Each test owns a TempAssets folder where it needs files, and
 * replaces the default scene when it wants other content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "addons/ads_sim/AdSimulation.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

// Quits the game after a set number of its own frames.
class QuitAfter : public Behaviour {
    FF_CLASS(QuitAfter, Behaviour)
public:
    // Updates left before the game quits, normally set by the scene file. It must start at 1 or
    // more, because the check comes after the decrement and looks for exactly 0.
    int frames = 1;
    void Update() override {
        // This line in the log is the evidence that the game ran: one test looks for "frame 3",
        // another checks that "frame 1" is absent.
        Debug::Log("frame " + std::to_string(Time::frameCount()));
        if (--frames == 0) App::Quit();
    }
};
// Registration is what lets a scene name the type and set "frames" from its JSON fields.
FF_REGISTER(QuitAfter) {
    t.FF_FIELD(frames);
}

// Writes a preference every frame.
class RunnerPrefWriter : public Behaviour {
    FF_CLASS(RunnerPrefWriter, Behaviour)
public:
    // The value changes with the frame number but the key stays the same, so a run leaves one
    // changed preference however many frames it had.
    void Update() override { world().prefs().SetInt("Frame", Time::frameCount()); }
};
// The body is empty because there are no fields to expose; the registration is still needed for
// the scene to create the component by name.
FF_REGISTER(RunnerPrefWriter) {}

// Asks for a one-frame line every frame.
class RunnerLineDrawer : public Behaviour {
    FF_CLASS(RunnerLineDrawer, Behaviour)
public:
    // No lifetime is given, so the line is meant to last for the current frame only.
    void Update() override { world().GetSystem<DebugDraw>().AddLine({}, {1, 0, 0}, Color::red); }
};
FF_REGISTER(RunnerLineDrawer) {}

// A throwaway asset folder for one test: the constructor fills it and the destructor deletes it
// with whatever the run saved inside. Tests put their data directory under root so that it goes
// too.
struct TempAssets {
    fs::path root;
    TempAssets() {
        // The process id and the test's name keep tests that run in parallel processes out of each
        // other's folders. The name comes from the running test, so this can be constructed only
        // inside one.
        root = fs::temp_directory_path() / ("ff-runner-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left after a crash.
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        // The first entry is the scene a run starts with when no --scene is given. Broken is
        // listed as well, so that asking for it gets past the build list and fails in loading.
        Write("build.json", R"({"scenes": ["Main", "Broken"]})");
        Write(
            "scenes/Main.json",
            R"({"objects": [{"name": "Bot", "components": [{"type": "QuitAfter", "fields": {"frames": 3}}]}]})");
        Write("scenes/Broken.json",
              R"({"objects": [{"name": "Bad", "components": [{"type": "NoSuchType"}]}]})");
    }
    ~TempAssets() { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // run reads it. An existing file is replaced, and the folder must exist already.
    void Write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
};

// Does what the program's main path would do, with both streams captured. Options that end the
// program early, such as --help or a mistake, give their code from ParseOptions; otherwise the
// code comes from the headless run. The argv pointers refer to the strings in args, which outlive
// the call.
int RunProgram(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::vector<const char*> argv{"fangforge"};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream o, e;
    app::Options options;
    int code;
    if (auto stop = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, o, e)) {
        code = *stop;
    } else {
        // The run writes its log and errors to the same stream as normal output, so messages from
        // after parsing are found in out, not in err.
        code = app::RunHeadless(options, o);
    }
    out = o.str();
    err = e.str();
    return code;
}

// Neither --scene nor --seconds is given: the run takes Main from the build list and ends only
// because the Bot counts 3, 2, 1 and quits on its third Update.
TEST(Runner, RunsTheFirstSceneUntilTheGameQuitsAndPrintsTheLog) {
    TempAssets assets;
    std::string out, err;
    int code = RunProgram(
        {"--headless", "--assets", assets.root.string(), "--data-dir", (assets.root / "data").string()}, out,
        err);
    EXPECT_EQ(code, app::kExitOk) << out;
    EXPECT_NE(out.find("[info] frame 3"), std::string::npos) << out;
    EXPECT_NE(out.find("3 frames"), std::string::npos) << out;
    EXPECT_NE(out.find("quit by the game"), std::string::npos) << out;
    // The save file must be there after the run, in the data directory that was asked for.
    EXPECT_TRUE(fs::exists(assets.root / "data" / "prefs.db"));
}

TEST(Runner, StopsAfterTheGivenSeconds) {
    TempAssets assets;
    // Nothing in this scene quits, so only --seconds can end the run: 2 s in steps of 0.1 s makes
    // 20 frames.
    assets.Write("scenes/Main.json", R"({"objects": [{"name": "Idle"}]})");
    std::string out, err;
    int code = RunProgram({"--headless", "--assets", assets.root.string(), "--data-dir",
                           (assets.root / "d").string(), "--seconds", "2", "--step", "0.1"},
                          out, err);
    EXPECT_EQ(code, app::kExitOk);
    EXPECT_NE(out.find("20 frames (2 s) in scene 'Main'"), std::string::npos) << out;
}

// "Start" is not in the scene list, only among the aliases. The final line must name the real
// scene, which shows that the alias was resolved and not just accepted.
TEST(Runner, AnOldSceneNameStartsTheSceneItNames) {
    TempAssets assets;
    assets.Write("build.json", R"({"scenes": ["Main", "Broken"], "aliases": {"Start": "Main"}})");
    assets.Write("scenes/Main.json", R"({"objects": [{"name": "Idle"}]})");
    std::string out, err;
    int code =
        RunProgram({"--headless", "--assets", assets.root.string(), "--data-dir",
                    (assets.root / "d").string(), "--scene", "Start", "--seconds", "0.5", "--step", "0.1"},
                   out, err);
    EXPECT_EQ(code, app::kExitOk) << out;
    EXPECT_NE(out.find("in scene 'Main'"), std::string::npos) << out;
}

// The scene is valid JSON and in the build list, but names a component type that is not
// registered. The output must give both the file and the type, so the mistake can be found.
TEST(Runner, ASceneWithErrorsExitsNonZeroWithTheErrorsListed) {
    TempAssets assets;
    std::string out, err;
    int code = RunProgram({"--headless", "--scene", "Broken", "--assets", assets.root.string(), "--data-dir",
                           (assets.root / "d").string()},
                          out, err);
    EXPECT_EQ(code, app::kExitSceneFailed);
    EXPECT_NE(out.find("scenes/Broken.json"), std::string::npos) << out;
    EXPECT_NE(out.find("NoSuchType"), std::string::npos) << out;
    EXPECT_NE(out.find("did not load"), std::string::npos) << out;
}

TEST(Runner, CommandLineMistakesAreRefusedInOneLine) {
    TempAssets assets;
    const fs::path fifo = assets.root / "events.fifo";
    // Opening a FIFO for reading blocks until a writer comes, and none does here. The option check
    // must therefore recognise it from its file type, or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path tooLarge = assets.root / "large.input";
    std::ofstream(tooLarge).close();
    // One byte over the limit; the next test takes a file of exactly the limit.
    fs::resize_file(tooLarge, app::kMaxInputScriptBytes + 1);  // sparse: nothing is written
    // A command line, the exit code it must give, and a piece of text the message must contain.
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, app::kExitUsage, "--bogus"},
        {{"--headless", "--seconds", "soon"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seconds", "-1"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seed", "x"}, app::kExitUsage, "--seed"},
        {{"--ads", "sometimes"}, app::kExitUsage, "--ads"},
        {{"--size", "540"}, app::kExitUsage, "WIDTHxHEIGHT"},
        {{"--size", "540x0"}, app::kExitUsage, "1 to 16384"},
        {{"--size", "540x960x2"}, app::kExitUsage, "WIDTHxHEIGHT"},
        {{"--screenshot", "shot.png"}, app::kExitUsage, "FILE@SECONDS"},
        {{"--screenshot", "shot.png@-1"}, app::kExitUsage, "from 0 to 1000000"},
        {{"--screenshot", "shot.png@2s"}, app::kExitUsage, "FILE@SECONDS"},
        {{"--input", (assets.root / "none.txt").string()}, app::kExitUsage, "--input"},
        // Numbers: only plain decimals within bounds.
        {{"--headless", "--seconds", "nan"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seconds", "inf"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seconds", "1e308"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seconds", "1000000.5"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seconds", "0x10"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seconds", "+2"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--seconds", " 2"}, app::kExitUsage, "--seconds"},
        {{"--headless", "--step", "nan"}, app::kExitUsage, "--step"},
        {{"--headless", "--step", "0"}, app::kExitUsage, "--step"},
        {{"--headless", "--step", "1.5"}, app::kExitUsage, "--step"},
        {{"--headless", "--seed", "0x10"}, app::kExitUsage, "--seed"},
        {{"--headless", "--seed", "-1"}, app::kExitUsage, "--seed"},
        {{"--headless", "--seed", "18446744073709551616"}, app::kExitUsage, "--seed"},
        {{"--screenshot", "shot.png@inf"}, app::kExitUsage, "FILE@SECONDS"},
        {{"--screenshot", "shot.png@0x1p1"}, app::kExitUsage, "FILE@SECONDS"},
        // An empty name would silently mean the default.
        {{"--data-dir", ""}, app::kExitUsage, "--data-dir"},
        {{"--assets", ""}, app::kExitUsage, "--assets"},
        {{"--scene", ""}, app::kExitUsage, "--scene"},
        // Only a regular file of at most 16 MB is read as a script.
        {{"--input", "/dev/null"}, app::kExitUsage, "device"},
        {{"--input", fifo.string()}, app::kExitUsage, "FIFO"},
        {{"--input", assets.root.string()}, app::kExitUsage, "folder"},
        {{"--input", tooLarge.string()}, app::kExitUsage, "larger than 16 MB"},
        {{"--screenshot", (assets.root / "no" / "shot.png").string() + "@1"},
         app::kExitUsage,
         "does not exist"},
        {{"--seconds", "2", "--screenshot", "shot.png@2.5"}, app::kExitUsage, "after the run's --seconds"},
        {{"--headless", "--scene", "Elsewhere", "--assets", assets.root.string(), "--data-dir",
          (assets.root / "d").string()},
         app::kExitUsage,
         "not in the build list"},
    };
    // Many cases leave out --headless, yet no window can open: RunProgram knows only the headless
    // run, and a usage error stops it before that.
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(RunProgram(c.args, out, err), c.code) << c.args[0];
        // Mistakes found while parsing are said in err. The scene that is not in the build list is
        // found only after the assets are read, so its message is in out.
        std::string said = err.empty() ? out : err;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        if (!err.empty()) {
            // One newline means one line. Output in out is not counted, as it may hold other log
            // lines as well.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
}

// The accepting side of the table above: the largest --seconds, the longest script, a small step,
// and an exponent in a screenshot time. It stops after parsing, so nothing is played or drawn.
TEST(Runner, NumbersAndFilesAtTheirBoundsAreTaken) {
    TempAssets assets;
    const fs::path script = assets.root / "full.input";
    std::ofstream(script).close();
    // Exactly at the limit, and reached through a symbolic link, so the check must look at the
    // file the link points to.
    fs::resize_file(script, app::kMaxInputScriptBytes);
    const fs::path link = assets.root / "link.input";
    fs::create_symlink(script, link);
    const char* argv[] = {"fangforge", "--headless", "--seconds", "1000000", "--step", "0.0001", "--seed",
                          "010", "--input", link.c_str(), "--screenshot", "a.png@1e3"};
    app::Options o;
    std::ostringstream out, err;
    // An empty result means that parsing found no reason to stop and the run may go on.
    EXPECT_FALSE(app::ParseOptions(static_cast<int>(std::size(argv)), argv, o, out, err)) << err.str();
    EXPECT_EQ(o.seconds, 1e6);
    EXPECT_EQ(o.step, 0.0001);
    EXPECT_EQ(o.seed, 10u) << "decimal, not octal";
    // The path is kept as it was typed; the link is not replaced by its target.
    EXPECT_EQ(o.inputScript, link.string());
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].at, 1000.0);
}

TEST(Runner, HelpSaysAHeadlessRunWithoutSecondsLastsUntilTheGameQuits) {
    const char* argv[] = {"fangforge", "--help"};
    app::Options o;
    std::ostringstream out, err;
    // The optional is compared with 0 directly, so an empty one, meaning "go on and run", would
    // fail here too.
    EXPECT_EQ(app::ParseOptions(2, argv, o, out, err), 0);
    EXPECT_NE(out.str().find("without --seconds it runs until the game quits"), std::string::npos) << out.str();
}

// Progress that could not be saved is said in one line at the end, and the run fails.
TEST(Runner, ChangesThatCouldNotBeSavedFailTheRunInOneLine) {
    // The Bot writes the same key in three frames, then quits. The report must say 1 change, not
    // 3, since what counts is the preference that stayed unsaved.
    TempAssets assets;
    assets.Write("scenes/Main.json",
                 R"({"objects": [{"name": "Bot", "components": [{"type": "QuitAfter", "fields": {"frames": 3}},)"
                 R"( {"type": "RunnerPrefWriter"}]}]})");
    const fs::path data = assets.root / "data";
    fs::create_directories(data / "prefs.db");  // a folder where the save should be
    std::string out, err;
    int code = RunProgram({"--headless", "--assets", assets.root.string(), "--data-dir", data.string()}, out, err);
    // The game itself quit normally, which the last check confirms, so the failing code can come
    // only from the save.
    EXPECT_EQ(code, app::kExitFailed) << out;
    EXPECT_NE(out.find("[error] 1 preference change could not be saved to '" + (data / "prefs.db").string()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("quit by the game"), std::string::npos) << out;
}

// A CI run that asked for a picture must not pass without it.
TEST(Runner, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempAssets assets;
    assets.Write("scenes/Main.json", R"({"objects": [{"name": "Idle"}]})");
    fs::create_directories(assets.root / "taken.png");  // a folder where the file should go
    std::string out, err;
    // The picture is due at 0.1 s, well inside the half second of the run, so it is attempted
    // before the end.
    int code = RunProgram(
        {"--headless", "--assets", assets.root.string(), "--data-dir", (assets.root / "d").string(),
         "--seconds", "0.5", "--screenshot", (assets.root / "taken.png").string() + "@0.1"},
        out, err);
    EXPECT_EQ(code, app::kExitSceneFailed) << out;
    // On a machine without off-screen OpenGL the run fails earlier with another message. The exit
    // code is the same in both cases, so only the text check is skipped.
    if (out.find("no off-screen OpenGL") == std::string::npos) {
        EXPECT_NE(out.find("[error] screenshot " + (assets.root / "taken.png").string() + " not written"),
                  std::string::npos)
            << out;
    }
}

// With nothing drawing them (headless, or a still window), a frame's lines still go when it ends.
TEST(Runner, DebugLinesDoNotPileUpInARunThatDrawsNothing) {
    // The session is stepped by hand, because the lines must be read from the living world and
    // RunProgram would give back only text.
    TempAssets assets;
    assets.Write("scenes/Main.json",
                 R"({"objects": [{"name": "Lines", "components": [{"type": "RunnerLineDrawer"}]}]})");
    app::Options o;
    o.assetDir = assets.root.string();
    o.dataDir = (assets.root / "d").string();
    std::ostringstream out;
    app::GameSession session(o, out);
    // Open gives an exit code when it fails and nothing when the session is ready to step.
    ASSERT_FALSE(session.Open(0.1).has_value()) << out.str();
    auto& debug = session.world().GetSystem<DebugDraw>();
    debug.SetEnabled(true);
    for (int i = 0; i < 5; ++i)
        session.Step(0.1);
    // One line is added in each of five frames; if ended frames kept theirs there would be 5 here.
    EXPECT_EQ(debug.lines().size(), 1u) << "only this frame's line";
}

// Gizmos come only with --gizmos: then each frame adds its markers' shapes, and they last
// that frame; without it nothing is collected.
TEST(Runner, GizmosAreDrawnOnlyWhenAskedFor) {
    // The same scene is played with the option off and on, each time in a fresh session, so the
    // two counts differ only through o.gizmos.
    TempAssets assets;
    assets.Write("scenes/Main.json",
                 R"({"objects": [{"name": "Goal", "components": [{"type": "DrawGizmos", "fields": {"Radius": 1}}]}]})");
    for (const bool gizmos : {false, true}) {
        // Names the loop value in a failure message, as both passes share the same checks.
        SCOPED_TRACE(gizmos);
        app::Options o;
        o.assetDir = assets.root.string();
        o.dataDir = (assets.root / "d").string();
        o.gizmos = gizmos;
        std::ostringstream out;
        app::GameSession session(o, out);
        ASSERT_FALSE(session.Open(0.1).has_value()) << out.str();
        for (int i = 0; i < 3; ++i)
            session.Step(0.1);
        // FindSystem can give null, unlike GetSystem used as a reference above. A world without
        // the system counts as having no lines.
        const DebugDraw* debug = session.world().FindSystem<DebugDraw>();
        const std::size_t lines = debug != nullptr ? debug->lines().size() : 0;
        // 3 circles times 24 segments is 72. Three frames were stepped, so shapes that outlived
        // their frame would give 216.
        EXPECT_EQ(lines, gizmos ? 72u : 0u);  // three circles of 24 segments, one frame's worth
    }
}

// --ads reaches the simulated networks; "offline" also takes the network away, as --offline does.
TEST(Runner, TheAdsProfileReachesTheNetworks) {
    TempAssets assets;
    assets.Write("scenes/Main.json", R"({"objects": [{"name": "Idle"}]})");
    for (const auto& [name, profile] : {std::pair{"nofill", ads::FillProfile::NoFill},
                                        std::pair{"offline", ads::FillProfile::Offline}}) {
        // The profile goes through the real parser, and only the folders are set on the options by
        // hand, so the whole way from the command line to the simulation is covered.
        std::vector<const char*> argv{"fangforge", "--ads", name};
        app::Options o;
        std::ostringstream out, err;
        ASSERT_FALSE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, out, err)) << err.str();
        o.assetDir = assets.root.string();
        o.dataDir = (assets.root / "d").string();
        app::GameSession session(o, out);
        ASSERT_FALSE(session.Open(0.1).has_value()) << out.str();
        EXPECT_EQ(ads::Simulation(session.world()).profile(), profile) << name;
        // Compares two conditions with each other, so it checks both ways: the network must be
        // gone for "offline" and still there for "nofill".
        EXPECT_EQ(session.world().app().internetReachability() == NetworkReachability::NotReachable,
                  profile == ads::FillProfile::Offline)
            << name;
    }
}

// Options with a value and plain switches are mixed, and --screenshot is given twice: its requests
// must add up in the order given, not replace each other.
TEST(Runner, WindowAndPictureOptionsAreRead) {
    std::vector<const char*> argv{"fangforge",    "--size",      "720x1280",     "--fullscreen", "--fps",
                                  "--gizmos",     "--screenshot", "a@b.png@2.5", "--screenshot", "first.png@0"};
    app::Options o;
    std::ostringstream out, err;
    ASSERT_FALSE(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, out, err)) << err.str();
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.showFps);
    EXPECT_TRUE(o.gizmos);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[0].path, "a@b.png");  // the last '@' splits
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 2.5);
    EXPECT_EQ(o.screenshots[1].path, "first.png");
}

TEST(Runner, ABadInputScriptIsRefusedBeforeTheRunWithItsLineNumbers) {
    TempAssets assets;
    assets.Write("input.txt", "1 click /Canvas/Pause\n2 wiggle\n");
    std::string out, err;
    int code = RunProgram({"--headless", "--assets", assets.root.string(), "--data-dir",
                           (assets.root / "d").string(), "--input", (assets.root / "input.txt").string()},
                          out, err);
    EXPECT_EQ(code, app::kExitUsage);
    EXPECT_NE(out.find("input.txt, line 2: unknown event 'wiggle'"), std::string::npos) << out;
    // The default scene logs "frame 1" in its first Update, so the missing text shows that no
    // frame was played.
    EXPECT_EQ(out.find("frame 1"), std::string::npos) << "the game ran: " << out;
}

// Help goes to out with code 0, as it is an answer and not a mistake. A new option should be added
// to this list together with its help text.
TEST(Runner, HelpListsEveryOption) {
    std::string out, err;
    EXPECT_EQ(RunProgram({"--help"}, out, err), 0);
    for (const char* option :
         {"--headless", "--scene", "--seconds", "--step", "--data-dir", "--assets", "--seed", "--offline", "--ads",
          "--verbose", "--size", "--fullscreen", "--fps", "--gizmos", "--input", "--screenshot"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace ff
