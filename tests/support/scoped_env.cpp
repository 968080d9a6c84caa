/*
 * Remembers a variable's value, changes it for a while and restores it on destruction.
 */
#include "scoped_env.h"

#include <stdlib.h>

namespace testing_support {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Copied before the change, since setenv may invalidate getenv's pointer. An empty old_ means
  // the variable was unset, not blank.
  if (const char* old = getenv(name)) old_ = old;
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace testing_support
