/*
 * Builds the one-line message of a content error from its parts and strips a file prefix from a
 * library's message.
 */
#include "engine/assets/ContentError.h"

namespace engine {
namespace {
std::string Compose(const std::string& file, const std::string& field, const std::string& reason) {
  std::string s = file.empty() ? std::string("content") : file;
  if (!field.empty()) s += ": " + field;
  return s + ": " + reason;
}
}  // namespace

// The base is initialised first, so Compose reads the three strings before the members move them
// away.
ContentError::ContentError(std::string f, std::string fld, std::string why)
    : std::runtime_error(Compose(f, fld, why)), File(std::move(f)), Field(std::move(fld)), Reason(std::move(why)) {}

std::string WithoutFilePrefix(const std::string& message, const std::filesystem::path& file) {
  const std::string prefix = file.string() + ": ";
  return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

}  // namespace engine
