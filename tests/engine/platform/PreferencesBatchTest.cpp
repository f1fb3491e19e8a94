#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogCapture.h"
#include "engine/platform/Preferences.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

class PreferencesBatchTest : public ::testing::Test {
protected:
    std::unique_ptr<Preferences> Open() { return Preferences::OpenFile(file_, log_); }

    // A saved balance of 100 and no item 3, as a purchase finds them.
    void SaveStartingBalance() {
        auto prefs = Open();
        ASSERT_TRUE(prefs->persistent());
        prefs->SetInt("Cash", 100);
        prefs->Commit();
    }

    // What a fresh start of the program reads back.
    std::pair<int, bool> Reopened() {
        auto prefs = Open();
        return {prefs->GetInt("Cash"), prefs->HasKey("BuyItem_3")};
    }

    test::TempDir dir_;
    fs::path file_ = dir_ / Preferences::kFileName;
    Log log_;
    LogCapture capture_{log_};
};

// Everything written inside a batch, an inner batch included, is saved when the outermost one
// closes and not before, even when something asks for a commit in between.
TEST_F(PreferencesBatchTest, ABatchIsSavedWholeWhenTheOutermostCloses) {
    SaveStartingBalance();
    auto prefs = Open();
    {
        Preferences::Batch purchase(*prefs);
        prefs->SetInt("Cash", 40);
        prefs->Commit();  // the frame's end, or the app sent to the background
        {
            Preferences::Batch inner(*prefs);
            prefs->SetInt("BuyItem_3", 1);
        }
        EXPECT_EQ(prefs->pendingWrites(), 2u);
        EXPECT_EQ(Reopened(), std::make_pair(100, false));
        EXPECT_EQ(prefs->GetInt("Cash"), 40);  // reads see the batch at once
    }
    EXPECT_EQ(prefs->pendingWrites(), 0u);
    EXPECT_EQ(Reopened(), std::make_pair(40, true));
    EXPECT_EQ(capture_.Count(LogLevel::Error), 0u);
}

// The program dies between a purchase's two writes, right after a commit point. Inside a batch
// the next start finds both keys as they were; without one it would find coins gone and no item.
TEST_F(PreferencesBatchTest, ACrashBetweenTwoWritesOfABatchLeavesBothOld) {
    const struct {
        bool batch;
        std::pair<int, bool> found;
    } cases[] = {{true, {100, false}}, {false, {40, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch ? "in a batch" : "without a batch");
        SaveStartingBalance();
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto prefs = Open();
            std::unique_ptr<Preferences::Batch> purchase;
            if (c.batch) purchase = std::make_unique<Preferences::Batch>(*prefs);
            prefs->SetInt("Cash", 40);
            prefs->Commit();
            _exit(0);  // no destructor runs: the batch never closes
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(Reopened(), c.found);
    }
}

// A batch abandoned, or left by an exception, takes back what it wrote, in memory too: a key
// it created is absent again, a key written twice has its value from before, and a write
// still pending from before the batch is saved as it was.
TEST_F(PreferencesBatchTest, AnAbandonedOrThrownBatchTakesItsWritesBack) {
    for (const bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "thrown" : "abandoned");
        SaveStartingBalance();
        auto prefs = Open();
        prefs->SetInt("Cash", 90);  // pending when the batch opens
        try {
            Preferences::Batch purchase(*prefs);
            prefs->SetInt("Cash", 30);
            prefs->SetInt("Cash", 20);
            prefs->SetFloat("Speed", 7.5f);
            {
                Preferences::Batch inner(*prefs);
                prefs->SetInt("BuyItem_3", 1);
            }
            if (thrown) throw std::runtime_error("the purchase failed half-way");
            purchase.Abandon();
            EXPECT_EQ(prefs->GetInt("Cash"), 90);
            prefs->SetInt("BuyItem_4", 1);  // after the abandon: also taken back at the close
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(prefs->GetInt("Cash"), 90);
        EXPECT_FALSE(prefs->HasKey("Speed"));
        EXPECT_FALSE(prefs->HasKey("BuyItem_3"));
        EXPECT_FALSE(prefs->HasKey("BuyItem_4"));
        EXPECT_EQ(prefs->pendingWrites(), 0u);
        EXPECT_EQ(Reopened(), std::make_pair(90, false));
    }
}

// An inner batch abandoned takes back only its own writes; the outer one still saves its own.
TEST_F(PreferencesBatchTest, AnAbandonedInnerBatchKeepsTheOuterOnesWrites) {
    auto prefs = Open();
    {
        Preferences::Batch outer(*prefs);
        prefs->SetInt("Cash", 40);
        Preferences::Batch inner(*prefs);
        prefs->SetInt("BuyItem_3", 1);
        inner.Abandon();
    }
    EXPECT_EQ(Reopened(), std::make_pair(40, false));
}

}  // namespace
}  // namespace ff
