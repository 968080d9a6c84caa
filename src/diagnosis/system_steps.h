#pragma once
// The steps of a diagnosis that ask the system, not the phone, about the device: the node,
// what the system uses the port for, the permission, other programs holding it, ModemManager
// and the USB adapter. They read /dev, /proc and /sys and open nothing. The browser build has
// none of them (web/system_steps.cpp): its port is Web Serial's, granted by the page.

#include <string>

#include "diagnosis/step_report.h"

namespace platform {
class PortRegistry;
}

// What the system steps found that the phone steps word their advice by.
struct SystemFindings {
  std::string holders;    // "<name> (pid <n>), ..." of the other programs; empty for none
  long servingPhone = 0;  // the virtual phone serving the port, when it is one
};

// Runs the steps in order; false when one failed that the later ones depend on (the device is
// missing or may not be opened). `ports` (may be null: nothing listed) knows the system's
// ports: a console, a login's terminal, a virtual phone's port.
bool RunSystemSteps(const std::string& device, const platform::PortRegistry* ports,
                    StepReport& report, SystemFindings& found);
