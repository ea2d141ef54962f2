#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace testing_support {

// Runs a shell command line and answers what it printed (as redirected by the command) and its
// exit code (-1 when it did not exit normally).
inline std::pair<std::string, int> RunCommand(const std::string& command) {
  FILE* out = popen(command.c_str(), "r");
  if (!out) return {"", -1};
  std::string text;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  const int status = pclose(out);
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace testing_support
