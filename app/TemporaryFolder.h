#pragma once
// A folder of the system's temporary directory that lives as long as a run needs it: removed with
// its files when the object goes, and also when the process is ended by SIGINT, SIGTERM, SIGHUP or
// SIGPIPE (the handler removes every live folder of the process, then lets the signal end it as it
// would have).
// SIGKILL cannot be caught: a folder it leaves behind carries the dead process's id in its name, and
// the next TemporaryFolder of the same prefix removes it.
//
// Folders are flat: the removal on a signal takes the files directly inside, then the folder.
#include <filesystem>
#include <string>

namespace quorvel {

class TemporaryFolder {
 public:
  // Makes "<temp>/<prefix>-<pid>-XXXXXX"; throws std::runtime_error when it cannot.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return Folder; }

 private:
  std::filesystem::path Folder;
  int Entry = -1;  // its entry in the table the signal handler empties
};

}  // namespace quorvel
