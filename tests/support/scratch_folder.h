#pragma once
// ScratchFolder: a fresh, empty folder under the system's temporary folder, removed with its
// content when it goes.

#include <filesystem>
#include <string>

namespace testing_support {

class ScratchFolder {
 public:
  // `prefix` starts the folder's name. A folder that cannot be made is a test failure; Path()
  // is empty then.
  explicit ScratchFolder(const std::string& prefix = "tarnvik-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
