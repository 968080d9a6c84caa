/*
 * Redirects XDG_RUNTIME_DIR into the scratch folder, but only if that folder exists.
 */
#include "private_runtime_folder.h"

namespace testing_support {

PrivateRuntimeFolder::PrivateRuntimeFolder() : folder_("tarnvik-runtime") {
  if (!folder_.Path().empty()) runtime_.emplace("XDG_RUNTIME_DIR", folder_.Path().c_str());
}

}  // namespace testing_support
