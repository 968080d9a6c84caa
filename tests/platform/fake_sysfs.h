#pragma once
// A sysfs tree for the port registry's tests, laid out as the kernel lays out /sys.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Builds a sysfs tree: devices under devices/, drivers under bus/, and the tty class folder
// with a link per tty, as /sys has them.
class FakeSysfs {
 public:
  explicit FakeSysfs(std::filesystem::path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_ / "class" / "tty");
  }
  const std::filesystem::path& Root() const { return root_; }

  // A device folder (relative to devices/) with attribute files.
  std::filesystem::path Device(
      const std::string& relative,
      const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
    const std::filesystem::path dir = root_ / "devices" / relative;
    std::filesystem::create_directories(dir);
    for (const auto& [name, value] : attributes) WriteFile(dir / name, value + "\n");
    return dir;
  }
  // Binds `device` to `driver` of `bus`, with the subsystem link the kernel adds.
  void Bind(const std::filesystem::path& device, const std::string& bus,
            const std::string& driver) {
    const std::filesystem::path busDir = root_ / "bus" / bus;
    std::filesystem::create_directories(busDir / "drivers" / driver);
    std::filesystem::create_symlink(busDir / "drivers" / driver, device / "driver");
    std::filesystem::create_symlink(busDir, device / "subsystem");
  }
  // A tty below `device` (no device at all for a virtual one), listed in class/tty.
  std::filesystem::path Tty(
      const std::string& name, const std::filesystem::path& device,
      const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
    const std::filesystem::path parent = device.empty() ? root_ / "devices" / "virtual" : device;
    const std::filesystem::path dir = parent / "tty" / name;
    std::filesystem::create_directories(dir);
    for (const auto& [attr, value] : attributes) WriteFile(dir / attr, value + "\n");
    if (!device.empty()) std::filesystem::create_symlink(device, dir / "device");
    std::filesystem::create_symlink(dir, root_ / "class" / "tty" / name);
    return dir;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testing_support
