#pragma once
// The system and the port as a report of a diagnosis names them, for whoever reads it far from
// the machine: the operating system and its kernel, and the port's kind, driver, USB ids and
// who may open it. POSIX: uname, /etc/os-release, /dev and /sys, opening nothing; the browser
// build (web/system_facts.cpp) knows only that Web Serial granted the port.

#include <string>
#include <vector>

#include "diagnosis/system_steps.h"

struct SystemFacts {
  std::string system;             // "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))"
  std::vector<std::string> port;  // "kind: ...", "driver: ...", "USB ids: ...", "access: ..."
};

// `device` the port's device file; `found` what the system steps found (the virtual phone
// serving it).
SystemFacts ExamineSystem(const std::string& device, const SystemFindings& found);
