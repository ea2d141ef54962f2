/*
 * Drives the kit by hand, without waiting for real time: Advance moves its clock, raises the
 * initialised signal once the delay has passed and sets the time stamped on later reports. Each
 * report is kept in memory and, when the kit has a usable folder, appended to analytics.jsonl
 * there as one JSON object per line. Tests of bad steps and unwritable files capture stderr and
 * count its lines, since a repeated fault is to be reported once.
 */
#include "engine/platform/PublisherKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../prefs/TempFolder.h"

namespace {

using engine::AnalyticsEvent;
using engine::PublisherKit;

TEST(PublisherKit, SignalsStartUpOnceWhenTheDelayHasPassed) {
  PublisherKit kit(std::nullopt);
  int calls = 0;
  kit.SubscribeInitialized([&] {
    EXPECT_TRUE(kit.IsInitialized()) << "handlers see the kit initialised";
    ++calls;
  });
  // Thirty frames at 60 Hz make the default half second.
  for (int frame = 1; frame < 30; ++frame) {
    kit.Advance(1.0f / 60.0f);
  }
  // Twenty-nine steps make about 0.483 s; the next one reaches 0.5 s.
  EXPECT_FALSE(kit.IsInitialized());
  EXPECT_EQ(calls, 0);
  kit.Advance(1.0f / 60.0f);
  EXPECT_TRUE(kit.IsInitialized());
  EXPECT_EQ(calls, 1);
  kit.Advance(10.0f);
  EXPECT_EQ(calls, 1);
}

TEST(PublisherKit, DelayCanBeChosenAndZeroSignalsOnTheFirstAdvance) {
  PublisherKit slow(std::nullopt, 2.0f);
  slow.Advance(1.5f);
  EXPECT_FALSE(slow.IsInitialized());
  slow.Advance(0.5f);
  EXPECT_TRUE(slow.IsInitialized());

  PublisherKit instant(std::nullopt, 0.0f);
  EXPECT_FALSE(instant.IsInitialized()) << "nothing happens before the game advances the kit";
  instant.Advance(0.0f);
  EXPECT_TRUE(instant.IsInitialized());
}

TEST(PublisherKit, HandlerSubscribedAfterInitialisationIsNotCalled) {
  PublisherKit kit(std::nullopt);
  kit.Advance(1.0f);
  ASSERT_TRUE(kit.IsInitialized());
  bool called = false;
  const auto id = kit.SubscribeInitialized([&] { called = true; });
  // A late subscriber still gets a valid id, yet nothing is kept under it, so unsubscribing below
  // answers false.
  EXPECT_NE(id, 0u);
  kit.Advance(1.0f);
  EXPECT_FALSE(called);
  EXPECT_FALSE(kit.UnsubscribeInitialized(id));
}

TEST(PublisherKit, HandlersMayUnsubscribeAndSubscribeWhileTheSignalRuns) {
  PublisherKit kit(std::nullopt);
  std::vector<std::string> calls;
  // Declared before the handlers, which capture them by reference: the ids are known only after
  // subscribing.
  PublisherKit::HandlerId self = 0;
  PublisherKit::HandlerId later = 0;
  self = kit.SubscribeInitialized([&] {
    calls.push_back("self");
    EXPECT_TRUE(kit.UnsubscribeInitialized(self));
    EXPECT_TRUE(kit.UnsubscribeInitialized(later));
    kit.SubscribeInitialized([&] { calls.push_back("added during the signal"); });
  });
  later = kit.SubscribeInitialized([&] { calls.push_back("later"); });
  const auto removedBefore = kit.SubscribeInitialized([&] { calls.push_back("removed before"); });
  kit.SubscribeInitialized([&] { calls.push_back("last"); });
  EXPECT_TRUE(kit.UnsubscribeInitialized(removedBefore));
  EXPECT_FALSE(kit.UnsubscribeInitialized(removedBefore));
  EXPECT_FALSE(kit.UnsubscribeInitialized(12345));

  // Order of subscription is self, later, removed before, last. The first handler removes itself
  // and "later" and adds a new one, so the signal must skip handlers removed while it runs and
  // leave out those added meanwhile.
  kit.Advance(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
}

TEST(PublisherKit, TimeStepsThatAreNotTimesAreIgnoredAndReportedOnce) {
  PublisherKit kit(std::nullopt);
  testing::internal::CaptureStderr();
  // NaN compares false with everything, so a test for negative steps alone would let it through,
  // and the clock would stay NaN from then on.
  kit.Advance(std::nanf(""));
  kit.Advance(-1.0f);
  kit.Advance(INFINITY);
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
  EXPECT_EQ(kit.Time(), 0.0);
  EXPECT_FALSE(kit.IsInitialized());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(PublisherKit, ReportsLandInTheFileAsJsonLinesAsTheyHappen) {
  quorvel_test::TempFolder folder;
  PublisherKit kit(folder.Path());
  ASSERT_EQ(kit.FilePath(), folder / "analytics.jsonl");
  kit.Advance(12.5f);
  kit.ReportLevelStarted(3);
  // Flushed per line: readable while the kit is still alive.
  EXPECT_EQ(quorvel_test::ReadFile(folder / "analytics.jsonl"),
            "{\"event\":\"level_started\",\"level\":3,\"t\":12.5}\n");

  // 12.5 and 12.75 are exact in binary, so the times can be compared as text.
  kit.Advance(0.25f);
  kit.ReportLevelCompleted();
  kit.ReportLevelFailed();
  kit.ReportMainMenuLoaded();
  // Needs every kind of escaping: a quote, a backslash, a line break, a control character, letters
  // outside ASCII and two bytes that are not valid UTF-8.
  const std::string awkwardName = "quote\" back\\slash\nnew line \x01 ünï \xff\xfe";
  kit.ReportDesignEvent("upgrade_FIGHTER_2", 0.1f);
  kit.ReportDesignEvent(awkwardName, std::nanf(""));

  const auto lines = Lines(quorvel_test::ReadFile(folder / "analytics.jsonl"));
  // The line break inside the last name must be escaped, or it would make a seventh line.
  ASSERT_EQ(lines.size(), 6u);
  std::vector<nlohmann::json> parsed;
  for (const std::string& line : lines) {
    ASSERT_TRUE(nlohmann::json::accept(line)) << line;
    parsed.push_back(nlohmann::json::parse(line));
  }
  EXPECT_EQ(parsed[1], nlohmann::json::parse(R"({"event":"level_completed","t":12.75})"));
  EXPECT_EQ(parsed[2]["event"], "level_failed");
  EXPECT_EQ(parsed[3]["event"], "main_menu_loaded");
  // Compared as text, not parsed, to fix the order of the fields and the number: 0.1f widened to
  // double would print as 0.10000000149.
  EXPECT_EQ(lines[4], R"({"event":"design_event","name":"upgrade_FIGHTER_2","value":0.1,"t":12.75})");
  // The first 32 bytes end before the invalid ones at 35 and 36, so the test does not settle what
  // those become.
  EXPECT_EQ(parsed[5]["name"].get<std::string>().substr(0, 32), awkwardName.substr(0, 32));
  // JSON has no NaN, so null stands in for it.
  EXPECT_TRUE(parsed[5]["value"].is_null());

  const auto reports = kit.Reports();
  ASSERT_EQ(reports.size(), 6u);
  EXPECT_EQ(reports[0].Event, AnalyticsEvent::LevelStarted);
  EXPECT_EQ(reports[0].Level, 3);
  EXPECT_DOUBLE_EQ(reports[0].Time, 12.5);
  EXPECT_EQ(reports[5].Event, AnalyticsEvent::Design);
  EXPECT_EQ(reports[5].Name, awkwardName) << "memory keeps the name exactly as given";
}

TEST(PublisherKit, AppendsToTheFileOfAnEarlierRun) {
  quorvel_test::TempFolder folder;
  // Each temporary kit is destroyed at the end of its statement, so the second opens a file the
  // first has closed.
  PublisherKit(folder.Path()).ReportMainMenuLoaded();
  PublisherKit(folder.Path()).ReportMainMenuLoaded();
  EXPECT_EQ(Lines(quorvel_test::ReadFile(folder / "analytics.jsonl")).size(), 2u);
}

TEST(PublisherKit, FileThatCannotBeWrittenIsReportedOnceAndTheKitGoesOn) {
  quorvel_test::TempFolder folder;
  quorvel_test::WriteFile(folder / "not-a-folder", "x");
  // The path given as folder is a plain file, so nothing can be created below it.
  PublisherKit kit(folder / "not-a-folder");
  testing::internal::CaptureStderr();
  kit.ReportLevelStarted(1);
  kit.ReportLevelFailed();
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
  EXPECT_NE(messages.find("analytics.jsonl"), std::string::npos) << messages;
  EXPECT_EQ(kit.Reports().size(), 2u);
}

}  // namespace
