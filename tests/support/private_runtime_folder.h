#pragma once
// PrivateRuntimeFolder: a fresh folder under the system's temporary folder that is the user's
// runtime folder (XDG_RUNTIME_DIR) while it lives. Virtual phones announce themselves there,
// so a test sees neither the phones the user or other tests run nor leaves its own to them.
// When it goes, the old runtime folder comes back and the folder is removed with its content.

#include <optional>
#include <string>

#include "scoped_env.h"
#include "scratch_folder.h"

namespace testing_support {

class PrivateRuntimeFolder {
 public:
  // A folder that cannot be made is a test failure; Path() is empty then and the runtime
  // folder is left as it was.
  PrivateRuntimeFolder();

  std::string Path() const { return folder_.Path().string(); }

 private:
  ScratchFolder folder_;
  std::optional<ScopedEnv> runtime_;  // gone before the folder
};

}  // namespace testing_support
