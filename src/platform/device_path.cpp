// DevicePathForName: the one rule that turns a port name into a device path, shared by every
// serial device implementation.
#include "platform/serial_device.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

bool IsComNumber(const std::string& digits) {
  if (digits.empty() || digits.size() > 9) return false;
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string DevicePathForName(const std::string& name) {
  std::string path = name;
  if (!path.empty() && path.back() == ':') path.pop_back();
  if (path.size() > 3 && (path[0] == 'C' || path[0] == 'c') && (path[1] == 'O' || path[1] == 'o') &&
      (path[2] == 'M' || path[2] == 'm') && IsComNumber(path.substr(3))) {
    const long number = std::stol(path.substr(3));
    if (number >= 1) return "/dev/ttyS" + std::to_string(number - 1);
  }
  return path;
}

}  // namespace platform
