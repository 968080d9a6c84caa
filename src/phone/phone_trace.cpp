/*
 * Turns the phone's events into text lines and passes them to a file, to memory or to both. One
 * mutex guards the file and the lines, so the phone's thread can add while a test reads or waits;
 * each line kept in memory wakes the waiters in WaitFor().
 */
#include "phone/phone_trace.h"

#include <cerrno>
#include <cstring>

#include "platform/wire_trace.h"

namespace phone {
namespace {

const char* KindName(TraceKind kind) {
  switch (kind) {
    case TraceKind::kReceived:
      return "RX";
    case TraceKind::kSent:
      return "TX";
    case TraceKind::kNoise:
      return "NOISE";
    case TraceKind::kKey:
      return "KEY";
  }
  return "?";
}

bool Contains(const std::vector<std::string>& lines, const std::string& needle) {
  for (const auto& line : lines)
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace

PhoneTrace::~PhoneTrace() { CloseFile(); }

bool PhoneTrace::OpenFile(const std::string& path, std::string* error) {
  std::lock_guard lock(mutex_);
  file_ = std::fopen(path.c_str(), "ae");
  if (file_ == nullptr && error)
    *error = "cannot open the trace file " + path + ": " + std::strerror(errno);
  return file_ != nullptr;
}

void PhoneTrace::CloseFile() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  // Null again, so a later Add() skips the file and the destructor closes nothing twice.
  file_ = nullptr;
}

std::string PhoneTrace::Format(const TraceEvent& event, Clock::time_point when) {
  return platform::WireTraceLine(
      when, KindName(event.kind), event.baud,
      std::string_view(reinterpret_cast<const char*>(event.bytes.data()), event.bytes.size()));
}

void PhoneTrace::Add(const TraceEvent& event, Clock::time_point when) {
  // Formatted before the lock is taken, so other threads wait only for the writing.
  std::string line = Format(event, when);
  std::lock_guard lock(mutex_);
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
  }
  if (!keep_) return;
  lines_.push_back(std::move(line));
  added_.notify_all();
}

std::vector<std::string> PhoneTrace::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool PhoneTrace::WaitFor(const std::string& needle, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Lines already kept count too, so a match from before the call returns at once; when no lines
  // are kept it can only time out.
  return added_.wait_for(lock, timeout, [&] { return Contains(lines_, needle); });
}

}  // namespace phone
