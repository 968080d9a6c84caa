#pragma once
// The phone's trace: one line per command or frame received, per reply sent, per run of
// noise and per key pressed, "<seconds on the monotonic clock, 6 decimals>
// <RX|TX|NOISE|KEY> <baud> <HEX>". Kept in
// memory for tests and, when a file is given, appended to it and flushed line by line, so a
// trace survives a phone that is killed. Safe to use from several threads.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "phone/phone_engine.h"

namespace phone {

class PhoneTrace {
 public:
  PhoneTrace() = default;
  ~PhoneTrace();
  PhoneTrace(const PhoneTrace&) = delete;
  PhoneTrace& operator=(const PhoneTrace&) = delete;

  // Lines are kept in memory unless told otherwise (they still go to the file).
  void KeepLines(bool keep) { keep_ = keep; }
  // Opens `path` for appending. False with `error` set when it cannot.
  bool OpenFile(const std::string& path, std::string* error);
  void CloseFile();

  void Add(const TraceEvent& event, Clock::time_point when);
  std::vector<std::string> Lines() const;
  bool WaitFor(const std::string& needle, std::chrono::milliseconds timeout) const;

  static std::string Format(const TraceEvent& event, Clock::time_point when);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::vector<std::string> lines_;
  std::FILE* file_ = nullptr;
  bool keep_ = true;
};

}  // namespace phone
