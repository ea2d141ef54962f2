#include "TemporaryFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// The live folders, in a form a signal handler may read: fixed slots of plain characters, each
// published by an atomic flag after its path is written.
struct Slot {
  std::atomic<bool> Live{false};
  pid_t Owner = 0;  // a forked child inherits the table, not the folders of its parent
  char Path[PATH_MAX] = {};
};
constexpr int SLOTS = 64;
std::array<Slot, SLOTS> slots;
std::mutex slotsMutex;  // taking and giving back slots (never in the handler)

// Removes the files directly inside `folder`, then the folder, with calls a signal handler may make:
// the entries are read with the getdents64 system call itself, since opendir and readdir allocate
// (and a signal may land while the run holds the allocator's lock).
void RemoveFlatFolder(const char* folder) {
  const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) static char entries[8192];
    for (long n; (n = syscall(SYS_getdents64, dir, entries, sizeof entries)) > 0;) {
      for (long at = 0; at < n;) {
        // struct linux_dirent64: inode (8 bytes), offset (8), record length (2), type (1), name.
        unsigned short length = 0;
        std::memcpy(&length, entries + at + 16, sizeof length);
        const char* name = entries + at + 19;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(dir, name, 0);
        at += length;
      }
    }
    close(dir);
  }
  rmdir(folder);
}

void OnTerminationSignal(int signal) {
  const pid_t self = getpid();
  for (Slot& s : slots)
    if (s.Owner == self && s.Live.exchange(false)) RemoveFlatFolder(s.Path);
  // Ended as the signal ends a process, so that whoever started the run sees why.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void InstallHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    // SIGPIPE too: a run whose reader has gone (a parent of parallel runs, a closed pipe) dies of it.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      struct sigaction action {};
      action.sa_handler = OnTerminationSignal;
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
    }
  });
}

// Folders "<prefix>-<pid>-XXXXXX" whose process is gone were left by a run that could not clean up.
void RemoveLeftovers(const std::string& prefix) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path(ec), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix + "-", 0) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size() + 1, &end, 10);
    if (pid <= 0 || *end != '-' || pid == getpid()) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  InstallHandlers();
  RemoveLeftovers(prefix);
  std::string pattern = (fs::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
  Folder = pattern;
  std::lock_guard lock(slotsMutex);
  for (int i = 0; i < SLOTS && Entry < 0; ++i)
    if ((!slots[static_cast<size_t>(i)].Live.load() || slots[static_cast<size_t>(i)].Owner != getpid()) &&
        pattern.size() < PATH_MAX) {
      Slot& s = slots[static_cast<size_t>(i)];
      std::memcpy(s.Path, pattern.c_str(), pattern.size() + 1);
      s.Owner = getpid();
      s.Live.store(true);
      Entry = i;
    }
}

TemporaryFolder::~TemporaryFolder() {
  if (Entry >= 0) {
    std::lock_guard lock(slotsMutex);
    slots[static_cast<size_t>(Entry)].Live.store(false);
  }
  std::error_code ec;
  fs::remove_all(Folder, ec);
}

}  // namespace quorvel
