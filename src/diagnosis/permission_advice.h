#pragma once
// What the doctor says about a device this user may not open: why, and the one thing that
// fixes it for this device's mode and owner. Joining the device's group helps only when the
// group may read and write it and is no system group such as root.

#include <string>

#include "diagnosis/port_examination.h"

struct PermissionAdvice {
  std::string problem;  // "denied (crw------- root:root); ..."
  std::string advice;   // what to do; never "join the group root"
};

// For a node that ExamineDeviceNode found not readable and writable.
PermissionAdvice AdviseOnPermission(const DeviceNode& node);
