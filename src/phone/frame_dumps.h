#pragma once
// Frame dumps: the display buffer of every frame the phone begins, each in a file of its own
// (FrameDumpPath), written on the phone's thread before the reply to the read that began the
// frame goes out, so a host holding that reply finds the file. The first file that could not
// be written is kept as an error text; the phone goes on serving. The file names and the
// writing itself (FrameDumpPath, WriteDump) are declared in virtual_phone.h.

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "phone/phone_engine.h"

namespace phone {

class FrameDumps {
 public:
  // `prefix` empty: no dumps.
  explicit FrameDumps(std::string prefix) : prefix_(std::move(prefix)) {}

  void Write(const std::vector<ServedFrame>& frames);
  // The first dump that could not be written; empty while all were. Any thread.
  std::string FirstError() const;

 private:
  std::string prefix_;
  mutable std::mutex mutex_;  // guards firstError_
  std::string firstError_;
};

}  // namespace phone
