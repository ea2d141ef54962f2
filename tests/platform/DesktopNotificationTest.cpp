/*
 * Checks how a desktop notification is handed to the notify-send program. The backend looks for
 * the program along the PATH that its lookup function gives, and Show starts it with title and
 * text as separate arguments. A fake script in a temporary folder stands in for the program and
 * writes down what it received, which the test waits for and compares. Without a program, Show
 * must simply return.
 */
#include "engine/platform/sdl/DesktopNotificationBackend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/prefs/TempFolder.h"

namespace {

using engine::DesktopNotificationBackend;
using engine::ScheduledNotification;

void WriteProgram(const std::filesystem::path& file, const std::string& text, mode_t mode = 0755) {
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // mode is set.
  std::ofstream(file) << text;
  chmod(file.c_str(), mode);
}

// The NUL-separated arguments a fake program wrote to `file`, waiting up to two seconds for it.
std::optional<std::vector<std::string>> ReadArguments(const std::filesystem::path& file) {
  for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // If the file never appeared, opening it fails and the caller gets none instead of an empty
  // list.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> out;
  size_t start = 0;
  // Every argument ends in a NUL, so empty ones survive: "a", NUL, NUL gives "a" and "".
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
    out.push_back(bytes.substr(start, end - start));
  return out;
}

}  // namespace

TEST(DesktopNotifications, NotifySendGetsTheTextsAsArgumentsThatNoShellReads) {
  quorvel_test::TempFolder bin;
  const auto out = bin / "arguments";
  // The stand-in writes its arguments, then renames the file, so it appears complete.
  WriteProgram(bin / "notify-send", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + out.string() + ".part' && mv '" +
                                        out.string() + ".part' '" + out.string() + "'\n");
  // The search has to pass over a folder that doesn't exist and an empty entry before it reaches
  // the right one.
  const std::string path = (bin / "missing").string() + "::" + bin.Path().string();
  DesktopNotificationBackend backend([&](std::string_view name) -> std::optional<std::string> {
    return name == "PATH" ? std::optional<std::string>(path) : std::nullopt;
  });
  ASSERT_EQ(backend.Program(), bin / "notify-send");

  ScheduledNotification n;
  n.Id = 4;
  // This title looks like an option; the "--" expected before it makes it plain text.
  n.Notification.Title = "--urgency=critical";
  // Had a shell read this text, the touch would have left a file behind, which the last check
  // looks for.
  n.Notification.Text = "$(touch " + (bin / "pwned").string() + "); `id` & 'quotes' \"and\" ; rm -rf ~";
  backend.Show(n);
  const auto arguments = ReadArguments(out);
  ASSERT_TRUE(arguments);
  EXPECT_EQ(*arguments,
            (std::vector<std::string>{"--app-name=Quorvel", "--", n.Notification.Title, n.Notification.Text}));
  EXPECT_FALSE(std::filesystem::exists(bin / "pwned"));
}

TEST(DesktopNotifications, WithoutNotifySendTheyAreOnlyRecorded) {
  quorvel_test::TempFolder bin;
  WriteProgram(bin / "notify-send", "#!/bin/sh\n", 0644);  // not executable
  struct Case {
    std::optional<std::string> path;
  };
  // In turn: PATH unset, empty, leading to a file that can't be run, and leading nowhere.
  for (const Case& c : {Case{std::nullopt}, Case{""}, Case{bin.Path().string()}, Case{"/nonexistent:/also/not"}}) {
    DesktopNotificationBackend backend([&](std::string_view) { return c.path; });
    EXPECT_FALSE(backend.Program()) << c.path.value_or("(unset)");
    backend.Show(ScheduledNotification{});
    backend.Show(ScheduledNotification{});
  }
}
