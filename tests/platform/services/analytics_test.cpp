/*
 * Sends progression and design events through an analytics hub and checks what its registered
 * sinks hold, either in memory or as one JSON line per event in a file. The hub forwards each
 * event during the sending call, so the tests can look at a sink straight after it. Sending before
 * Initialize is allowed but is noted once in the log. Sinks are registered by pointer, and a sink
 * removed from the hub gets nothing sent later.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sinks.hpp"

namespace {

using Platform::Analytics;
using Platform::AnalyticsEventKind;
using Platform::ProgressionStatus;

std::vector<std::string> ReadLines(const std::string& path) {
    // A file that cannot be opened gives an empty vector, the same result as a file with no lines.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string TempPath(const char* name) {
    // The process id keeps test processes that run at the same time from writing to one another's
    // file.
    return (std::filesystem::temp_directory_path() /
            (std::string("ratshot_") + name + "_" + std::to_string(::getpid()) + ".jsonl"))
        .string();
}

TEST(Analytics, SinksReceiveEventsInOrder) {
    Analytics analytics;
    analytics.Initialize();
    Platform::AnalyticsMemorySink first, second;
    analytics.AddSink(&first);
    analytics.AddSink(&second);

    analytics.ProgressionEvent(ProgressionStatus::Start, "Level_3", "", -1);
    analytics.DesignEvent("Rewarded_WinPanelClaim", 0.0f);
    // Taken out between the second and third event, so this sink must end with 2 events while the
    // first one ends with 3.
    analytics.RemoveSink(&second);
    analytics.DesignEvent("Rewarded_MissionClaimx2");

    const auto& events = first.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, AnalyticsEventKind::Progression);
    EXPECT_EQ(events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(events[0].level, "Level_3");
    EXPECT_EQ(events[0].score, -1);
    // The value is optional: a zero that was passed is kept as 0.0, while the next event passed
    // none and must hold none. Consumers can thus tell "zero" from "not given".
    EXPECT_EQ(events[1].value, 0.0f);
    EXPECT_FALSE(events[2].value.has_value());
    EXPECT_EQ(first.DesignNames(),
              (std::vector<std::string>{"Rewarded_WinPanelClaim", "Rewarded_MissionClaimx2"}));
    EXPECT_EQ(second.Events().size(), 2u);
}

TEST(Analytics, JsonLineForms) {
    Platform::AnalyticsEvent progression;
    progression.kind = AnalyticsEventKind::Progression;
    progression.status = ProgressionStatus::Complete;
    progression.level = "Level_12";
    progression.score = 61;
    EXPECT_EQ(Platform::ToJsonLine(progression),
              R"({"event":"progression","status":"complete","level":"Level_12","subLevel":"","score":61})");

    Platform::AnalyticsEvent design;
    // Kind is left at its default, which the expected text shows to be design. With no value set,
    // the "value" key is left out altogether rather than written as null.
    design.name = "NightVision_on_Level:3";
    EXPECT_EQ(Platform::ToJsonLine(design), R"({"event":"design","name":"NightVision_on_Level:3"})");
    design.value = 0.1f;
    // The float must come out in its short form, 0.1, not as the longer digits it gets when
    // widened to double.
    EXPECT_EQ(Platform::ToJsonLine(design),
              R"({"event":"design","name":"NightVision_on_Level:3","value":0.1})");
}

TEST(Analytics, EventsBeforeInitializeAreKeptWithOneWarning) {
    Platform::MemorySink log;
    // Sends log output to the memory sink for the length of the test, so warnings can be counted.
    Platform::ScopedLogSink scope(log);
    Analytics analytics;
    Platform::AnalyticsMemorySink sink;
    analytics.AddSink(&sink);

    analytics.DesignEvent("Early");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level_1", "", 4);
    EXPECT_EQ(sink.Events().size(), 2u);
    // Two events were early but only the first warns, and the warning carries that event's name.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "analytics: event sent before Initialize: Early"));

    analytics.Initialize();
    analytics.DesignEvent("Late");
    EXPECT_EQ(sink.CountDesign("Late"), 1);
    // Counts entries of every level, so neither Initialize nor the late event may log anything.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(Analytics, JsonLinesFileHoldsEveryEventAsSoonAsItIsSent) {
    const std::string path = TempPath("analytics");
    Analytics analytics;
    analytics.Initialize();
    {
        Platform::AnalyticsJsonLinesSink file(path);
        analytics.AddSink(&file);
        analytics.ProgressionEvent(ProgressionStatus::Start, "Level_1", "", -1);
        analytics.DesignEvent("Claim_Level:1", 0.0f);
        // Read while the sink is still open: nothing waits in a buffer.
        EXPECT_EQ(
            ReadLines(path),
            (std::vector<std::string>{
                R"({"event":"progression","status":"start","level":"Level_1","subLevel":"","score":-1})",
                R"({"event":"design","name":"Claim_Level:1","value":0.0})"}));
        // The hub holds a pointer to this local sink, so it has to be removed before the scope
        // ends and destroys it.
        analytics.RemoveSink(&file);
    }
    {
        // Append mode keeps the two lines already there, which makes three with the next event.
        Platform::AnalyticsJsonLinesSink appended(path, /*append=*/true);
        analytics.AddSink(&appended);
        analytics.DesignEvent("Again");
        analytics.RemoveSink(&appended);
    }
    EXPECT_EQ(ReadLines(path).size(), 3u);
    { Platform::AnalyticsJsonLinesSink truncated(path); }
    // Opening without the append flag empties the file even when no event is ever sent.
    EXPECT_TRUE(ReadLines(path).empty());
    std::filesystem::remove(path);

    const std::string missing = "/nonexistent-dir/events.jsonl";
    try {
        Platform::AnalyticsJsonLinesSink sink(missing);
        FAIL() << "expected an error";
    } catch (const Platform::Error& e) {
        // rfind with position 0 is a "starts with" test: the path and reason are fixed, and text
        // after them is left open.
        EXPECT_EQ(std::string(e.what()).rfind(missing + ": cannot open the analytics file for writing", 0),
                  0u)
            << e.what();
    }
}

}  // namespace
