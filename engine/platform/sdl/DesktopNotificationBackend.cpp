/*
 * Shows notifications by starting an outside program. The constructor searches PATH once and keeps
 * the result, so later changes to PATH are not noticed. Show builds the argument vector and passes
 * it to LaunchDetached, which forks twice to let the program run on its own. A missing program or
 * a failed launch is reported and does not stop the game.
 */
#include "engine/platform/sdl/DesktopNotificationBackend.h"

#include "engine/base/Report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

std::optional<std::filesystem::path> FindOnPath(std::string_view name, std::string_view path) {
  while (!path.empty()) {
    const size_t end = path.find(':');
    const std::string_view folder = path.substr(0, end);
    // "/usr/bin::/bin" yields "/usr/bin", an empty entry and "/bin"; the last has no ':', so the
    // rest becomes empty and the loop ends.
    path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    struct stat info {};
    // Folders can carry the execute bit too, hence the check for a regular file. stat follows
    // symbolic links, so a link to a program counts.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

bool LaunchDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  // Everything the child needs is made before fork: after it only async-signal-safe calls are made.
  std::vector<char*> argv;
  // The pointers refer to the strings in `arguments`, which must stay unchanged until the fork.
  // execv needs the closing null.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string file = program.string();

  // The child starts a grandchild and exits at once, so the program is not ours to wait for and
  // leaves no zombie behind, whatever it does.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      const int devNull = open("/dev/null", O_RDWR);
      if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
      }
      close_range(3, ~0U, 0);  // the game's files and sockets stay the game's
      execv(file.c_str(), argv.data());
      // Reached only when execv fails. _exit skips exit handlers and the flushing of stdio buffers
      // copied from the game.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated so the child is still collected.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The status covers the second fork only; the outcome of execv is not known here.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DesktopNotificationBackend::DesktopNotificationBackend(const EnvironmentLookup& environment) {
  // An empty lookup function counts as having no PATH.
  const std::optional<std::string> path = environment ? environment("PATH") : std::nullopt;
  if (path) ProgramPath = FindOnPath(PROGRAM, *path);
}

std::vector<std::string> DesktopNotificationBackend::Arguments(const ScheduledNotification& n) {
  return {std::string("--app-name=") + AppName, "--", n.Notification.Title, n.Notification.Text};
}

void DesktopNotificationBackend::Show(const ScheduledNotification& notification) {
  if (!ProgramPath) {
    if (!MissingReported) {
      ReportLine() << "notifications: " << PROGRAM
                   << " is not on PATH; notifications are recorded but not shown on the desktop";
      MissingReported = true;
    }
    return;
  }
  // argv[0] is the program's name, which Arguments() leaves out.
  std::vector<std::string> arguments{PROGRAM};
  for (std::string& a : Arguments(notification)) arguments.push_back(std::move(a));
  if (!LaunchDetached(*ProgramPath, arguments))
    ReportLine() << "notifications: " << ProgramPath->string() << " could not be started; notification "
                 << notification.Id << " is recorded only";
}

}  // namespace engine
