#pragma once
// PrivateRuntimeFolder: a fresh folder under the system's temporary folder that is the user's
// runtime folder (XDG_RUNTIME_DIR) while it lives. Virtual phones announce themselves there,
// so a test sees neither the phones the user or other tests run nor leaves its own to them.
// When it goes, the old runtime folder comes back and the folder is removed with its content.

#include <optional>
#include <string>

#include "scoped_env.h"

namespace testing_support {

class PrivateRuntimeFolder {
 public:
  // A folder that cannot be made is a test failure; Path() is empty then and the runtime
  // folder is left as it was.
  PrivateRuntimeFolder();
  ~PrivateRuntimeFolder();
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::optional<ScopedEnv> runtime_;
};

}  // namespace testing_support
