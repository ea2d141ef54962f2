#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// Content that cannot be used: a file that does not parse, an unknown field, a reference to a
// missing object, a resource path that leaves assets/. Says where (file and field) and why.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, std::string reason);
  const std::string File;
  const std::string Field;
  const std::string Reason;
};

// A library's message about `file` as a refusal gives it: library messages start with the file's
// full path, ours name the content path instead (the refusal says it).
std::string WithoutFilePrefix(const std::string& message, const std::filesystem::path& file);

}  // namespace engine
