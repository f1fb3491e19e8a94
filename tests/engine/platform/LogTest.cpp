/*
 * Tests how Log passes entries to its sinks and how LogCapture records them. Each message goes
 * through the minimum level first and then to the registered sinks, of which a capture is one. The
 * harder cases are sinks that change the log while it is writing: they may log, remove themselves
 * or throw, and the caller and the other sinks must not notice.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ff {
namespace {

TEST(LogTest, CaptureKeepsMessagesExactlyAndCounts) {
    Log log;
    LogCapture capture(log);
    log.Warning("Ammo low: 3 left");
    log.Error("Ammo low: 0 left");
    log.Info("  padded\ttext\n");

    ASSERT_EQ(capture.entries().size(), 3u);
    // The padding, tab and newline survive, so the log neither trims nor escapes a message.
    EXPECT_EQ(capture.entries()[2].message, "  padded\ttext\n");
    EXPECT_EQ(capture.entries()[1].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("0 left"));
    EXPECT_FALSE(capture.Contains("5 left"));
    EXPECT_EQ(capture.Count("Ammo low"), 2u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    capture.Clear();
    EXPECT_TRUE(capture.entries().empty());
}

TEST(LogTest, MinimumLevelDropsLowerEntriesForEverySink) {
    Log log;
    LogCapture capture(log);
    log.SetMinimumLevel(LogLevel::Warning);
    log.Debug("d");
    log.Info("i");
    log.Warning("w");
    log.Error("e");
    // Warning itself passes: the minimum is inclusive.
    ASSERT_EQ(capture.entries().size(), 2u);
    EXPECT_EQ(capture.entries()[0].message, "w");
}

TEST(LogTest, RemovedSinksStopReceivingAndCaptureDetachesOnDestruction) {
    Log log;
    int calls = 0;
    const int id = log.AddSink([&](const LogEntry&) { ++calls; });
    {
        LogCapture capture(log);
        log.Info("a");
    }
    log.Info("b");  // the capture is gone; writing must not touch it
    log.RemoveSink(id);
    // Removing an id twice, or one that was never given out, has no effect.
    log.RemoveSink(id);
    log.RemoveSink(12345);
    log.Info("c");
    // The sink saw "a" and "b" but not "c", which came after its removal.
    EXPECT_EQ(calls, 2);
    // An empty function is not registered, and 0 is returned in place of an id.
    EXPECT_EQ(log.AddSink(nullptr), 0);
}

TEST(LogTest, SinksMayLogOrRemoveThemselvesWithoutRecursingOrCrashing) {
    Log log;
    LogCapture capture(log);
    // Captured by reference because the id is known only once AddSink returns, after the lambda
    // has been built.
    int selfId = 0;
    int calls = 0;
    selfId = log.AddSink([&](const LogEntry&) {
        ++calls;
        log.Error("from inside a sink");  // dropped: would recurse forever
        log.RemoveSink(selfId);
    });
    log.AddSink([](const LogEntry&) { throw std::runtime_error("broken sink"); });
    log.Info("first");
    log.Info("second");
    EXPECT_EQ(calls, 1);
    // Just "first" and "second" arrive, and the exception doesn't reach the caller of Info.
    ASSERT_EQ(capture.entries().size(), 2u);
    EXPECT_FALSE(capture.Contains("inside"));
}

TEST(LogTest, ConsoleSinkPrintsLevelAndMessage) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    Log log;
    log.AddSink(Log::ConsoleSink(file));
    log.Warning("text");
    log.Error("Game over");
    // A stream open for both writing and reading has to be repositioned between the two, and this
    // also flushes the output.
    std::rewind(file);
    char buf[128] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, file);
    // The sink still holds this handle, so nothing may be logged from here on.
    std::fclose(file);
    EXPECT_EQ(std::string(buf, n), "[warning] text\n[error] Game over\n");
}

}  // namespace
}  // namespace ff
