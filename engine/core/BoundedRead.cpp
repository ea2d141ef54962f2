#include "engine/core/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int Fd = -1;
  ~Descriptor() {
    if (Fd >= 0) close(Fd);
  }
};

}  // namespace

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                                           std::string& error) {
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for ever. The kind is then taken
  // from the open descriptor, so a file swapped between a check and the open cannot slip through.
  Descriptor d{open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (d.Fd < 0) {
    error = std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(d.Fd, &info) != 0) {
    error = std::string("cannot be examined: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = KindOf(info.st_mode);
    return std::nullopt;
  }
  const std::string tooLarge = "holds more than " + std::to_string(maxBytes) + " bytes, the most that is read";
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(d.Fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot be read: ") + std::strerror(errno);
      return std::nullopt;
    }
    // A file that grows while it is read (a log being written) stops at the cap too.
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      error = tooLarge;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace engine
