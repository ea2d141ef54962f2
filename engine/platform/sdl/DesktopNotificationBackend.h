#pragma once
// Shows notifications through the desktop's notification service, by running `notify-send` (found on
// PATH) with an argument vector: no shell ever sees the texts. Without the program the notification is
// only recorded, which is reported once on stderr; the game never fails for it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Environment.h"
#include "engine/platform/NotificationBackend.h"

namespace engine {

class DesktopNotificationBackend : public NotificationBackend {
 public:
  static constexpr const char* PROGRAM = "notify-send";
  static constexpr const char* AppName = "Quorvel";

  // `environment` gives PATH, searched now.
  explicit DesktopNotificationBackend(const EnvironmentLookup& environment = Environment::Process());

  // Starts the program and returns without waiting for it.
  void Show(const ScheduledNotification& notification) override;

  // The program found on PATH, or none.
  const std::optional<std::filesystem::path>& Program() const { return ProgramPath; }
  // The arguments after the program's name: the texts come after "--", so a text that starts with a
  // dash is shown, not read as an option.
  static std::vector<std::string> Arguments(const ScheduledNotification& notification);

 private:
  std::optional<std::filesystem::path> ProgramPath;
  bool MissingReported = false;
};

// The first executable regular file named `name` in the folders of `path` (separated by ':'). Empty
// entries, which would mean the current folder, are skipped.
std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view path);

// Runs `program` with `arguments` (argv[0] first) in a detached process whose output goes nowhere; the
// caller does not wait for it. False when the process could not be started.
bool LaunchDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace engine
