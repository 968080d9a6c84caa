#include "private_runtime_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace testing_support {

PrivateRuntimeFolder::PrivateRuntimeFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tarnvik-runtime-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a runtime folder from " << pattern;
    return;
  }
  path_ = pattern;
  runtime_.emplace("XDG_RUNTIME_DIR", path_.c_str());
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
  runtime_.reset();
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
