// The browser build's system steps: none. The page's port is one that Web Serial granted; there
// is no device file, no /proc and no /sys to look at, and the browser words its own failures
// to open it.
#include "diagnosis/system_steps.h"

bool RunSystemSteps(const std::string&, const platform::PortRegistry*, StepReport&,
                    SystemFindings&) {
  return true;
}
