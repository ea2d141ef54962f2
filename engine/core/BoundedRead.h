#pragma once
// Reading a file that comes from outside the program (an input script, content under a folder the
// user names) without trusting it: only a regular file is read, never a directory, a FIFO that may
// have no writer, or a device such as /dev/zero; and never more than a cap, so that an endless or
// huge source is refused with a reason instead of growing memory until the program dies.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Content files (scenes, templates, models, clips, settings) are a few kilobytes; this leaves room for
// far larger ones and still stops a runaway file long before memory does.
inline constexpr std::size_t CONTENT_FILE_CAP = 64u << 20;

// The whole of `file` when it is a regular file of at most `maxBytes` bytes. Otherwise none, with the
// reason in `error` (without the path, which the caller names): "is a directory, not a file",
// "is a FIFO, not a regular file", "holds more than 16777216 bytes", "cannot be opened: ...". A file
// that grows past the cap while it is read is refused the same way. Never blocks on a FIFO.
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);

}  // namespace engine
