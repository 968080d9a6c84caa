#pragma once
// The virtual phone a benchmark runs against.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "phone/virtual_phone.h"

// The phone started with `options`; null, with the reason on standard error, when it would not
// start.
std::unique_ptr<phone::VirtualPhone> StartBenchPhone(const phone::PhoneOptions& options);

// A folder of our own under the system's temporary folder, removed at the end.
struct ScratchFolder {
  std::filesystem::path path;
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "tarnvik-bench-XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};
