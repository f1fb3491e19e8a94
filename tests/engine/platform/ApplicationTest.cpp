/*
 * Checks Application's phone-like defaults, its quit, vibration and sleep requests, and the filter
 * that decides which URLs may leave the app. The fixture gives each test a fresh Log with a
 * capture attached, so a refused request is judged by its return value and by the warning it
 * leaves. OpenURL is driven through injected openers, which shows what is recorded and handed on
 * without starting a browser. The launch test goes further: it runs a real child process, found
 * through a temporary PATH entry, and reads back what that process received.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "TempDir.h"
#include "engine/platform/Log.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
protected:
    // Declared first because the capture and the application are both built from it; members are
    // destroyed in reverse order, so it also outlives them.
    Log log_;
    LogCapture capture_{log_};
    Application app_{log_};
};

TEST_F(ApplicationTest, DefaultsMatchAPhone) {
    EXPECT_EQ(app_.platform(), RuntimePlatform::Android);
    EXPECT_EQ(app_.identifier(), "com.fangforge.game");
    EXPECT_EQ(app_.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(app_.targetFrameRate(), -1);
    EXPECT_EQ(app_.sleepTimeout(), Application::kSleepSystemSetting);
    EXPECT_FALSE(app_.quitRequested());

    app_.Quit();
    app_.Quit();
    app_.Vibrate();
    app_.SetSleepTimeout(Application::kSleepNeverSleep);
    app_.SetSleepTimeout(-7);  // meaningless: ignored with a warning
    EXPECT_TRUE(app_.quitRequested());
    // Quit requests are counted, not merged: two calls give 2, while quitRequested simply stays
    // true.
    EXPECT_EQ(app_.quitCount(), 2);
    EXPECT_EQ(app_.vibrationCount(), 1);
    EXPECT_EQ(app_.sleepTimeout(), Application::kSleepNeverSleep);
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 1u);
}

TEST_F(ApplicationTest, OpensOnlyWebAndStoreUrls) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://fangforge.example/news", true},
        {"http://x", true},
        {"HTTP://x", true},
        {"HtTpS://example.org/a?b=c&d=%20", true},
        {"market://details?id=com.fangforge.game", true},
        {"http://", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {"mailto:someone@example.org", false},
        {"httpx://example.org", false},
        {"http:/example.org", false},
        {"  https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nInjected log line", false},
        {"https://example.org/\t", false},
        {std::string("https://example.org/\0hidden", 27), false},
        {"", false},
        {"https://example.org/" + std::string(10000, 'a'), false},
    };
    std::vector<std::string> handed;
    app_.SetUrlOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    std::vector<std::string> expected;
    // Clearing the capture for each case makes the warning count belong to that URL alone: 0 when
    // accepted, exactly 1 when refused. Only accepted URLs join the expected list, so the
    // comparisons after the loop also prove that refused ones were neither recorded nor handed
    // over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        capture_.Clear();
        EXPECT_EQ(app_.OpenURL(c.url), c.accepted);
        EXPECT_EQ(capture_.Count(LogLevel::Warning), c.accepted ? 0u : 1u);
        if (c.accepted) expected.push_back(c.url);
        for (const LogEntry& entry : capture_.entries())
            EXPECT_EQ(entry.message.find('\n'), std::string::npos) << "control bytes reach the log";
    }
    EXPECT_EQ(app_.openedUrls(), expected);
    EXPECT_EQ(handed, expected);

    capture_.Clear();
    app_.OpenURL("file:///etc/passwd");
    EXPECT_TRUE(capture_.Contains("file:///etc/passwd"));
}

TEST_F(ApplicationTest, OpenerDecidesTheResultAndItsFailuresAreContained) {
    EXPECT_TRUE(app_.OpenURL("https://a.example"));  // no opener: recorded only
    app_.SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(app_.OpenURL("https://b.example"));
    app_.SetUrlOpener([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    EXPECT_FALSE(app_.OpenURL("https://c.example"));
    EXPECT_TRUE(capture_.Contains("no browser"));
    // All three URLs passed the filter, so each is recorded whether the opener was absent,
    // returned false or threw.
    EXPECT_EQ(app_.openedUrls().size(), 3u);
}

// A stand-in xdg-open on PATH records the argument it got; the URL carries shell syntax that
// would run a command if it ever went through a shell.
TEST(ApplicationLaunchTest, XdgOpenGetsTheUrlAsOneArgumentWithoutAShell) {
    test::TempDir dir;
    const fs::path record = dir / "argument";
    const fs::path marker = dir / "pwned";
    {
        // The inner scope closes the stream before the script is run, so its text is flushed and
        // the file is no longer open for writing.
        std::ofstream script(dir / "xdg-open");
        // The script writes to a .tmp name and then renames it, so the wait loop below can't see a
        // half-written record.
        script << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > '" << record.string() << ".tmp'\nmv '"
               << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);

    const char* oldPath = std::getenv("PATH");
    // Copied into a string, because the setenv that follows may invalidate the pointer getenv
    // returned.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);
    // ${IFS} stands in for a space, since a URL with a real space is refused before any launch.
    const std::string url = "https://example.org/$(touch${IFS}" + marker.string() + ")`id`;x|y&z";
    EXPECT_TRUE(Application::LaunchWithXdgOpen(url));
    EXPECT_FALSE(Application::LaunchWithXdgOpen("file:///etc/passwd"));
    EXPECT_FALSE(Application::LaunchWithXdgOpen("https://example.org/ --version"));
    ::setenv("PATH", savedPath.c_str(), 1);

    // The launch may return before the script has finished, so this polls for up to 500 x 10 ms =
    // 5 s.
    for (int i = 0; i < 500 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The part after the bar is the script's argument count, so "|1" proves the URL was not split.
    EXPECT_EQ(got, url + "|1");
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
}  // namespace ff
