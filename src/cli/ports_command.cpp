#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "serial/tcomm_port.h"

int RunPorts(const CliRequest&, const CliContext&) {
  std::vector<std::string> entries;
  TCommPort().EnumeratePorts(entries);
  for (const std::string& entry : entries) std::printf("%s\n", entry.c_str());
  return kExitOk;
}
