/*
 * Writes each served frame to its own numbered file and remembers the first failure for
 * FirstError(), which may run on another thread.
 */
#include "phone/frame_dumps.h"

#include <cstdio>
#include <fstream>

namespace phone {

void FrameDumps::Write(const std::vector<ServedFrame>& frames) {
  if (prefix_.empty()) return;
  for (const ServedFrame& frame : frames) {
    std::string error;
    if (WriteDump(frame.display, FrameDumpPath(prefix_, frame.number), &error)) continue;
    // Locked only to store the text, so FirstError() never waits for a file to be written.
    std::lock_guard lock(mutex_);
    if (firstError_.empty()) firstError_ = error;
  }
}

std::string FrameDumps::FirstError() const {
  std::lock_guard lock(mutex_);
  return firstError_;
}

std::string FrameDumpPath(const std::string& prefix, unsigned number) {
  char digits[16];
  // Six digits is a minimum: 42 gives 000042, and longer numbers are not cut.
  std::snprintf(digits, sizeof digits, "%06u", number);
  return prefix + digits + ".bin";
}

bool WriteDump(const std::vector<std::uint8_t>& bytes, const std::string& path,
               std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream, so a late write error shows in the check below, as does a failed
  // open.
  file.close();
  if (!file) {
    if (error) *error = "cannot write the dump " + path;
    return false;
  }
  return true;
}

}  // namespace phone
