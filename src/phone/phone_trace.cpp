#include "phone/phone_trace.h"

#include <cerrno>
#include <cstring>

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
  file_ = nullptr;
}

std::string PhoneTrace::Format(const TraceEvent& event, Clock::time_point when) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch());
  char head[64];
  std::snprintf(head, sizeof head, "%lld.%06lld %s %u ",
                static_cast<long long>(us.count() / 1000000),
                static_cast<long long>(us.count() % 1000000), KindName(event.kind), event.baud);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = head;
  for (std::uint8_t b : event.bytes) {
    line += kDigits[b >> 4];
    line += kDigits[b & 15];
  }
  return line;
}

void PhoneTrace::Add(const TraceEvent& event, Clock::time_point when) {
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
  return added_.wait_for(lock, timeout, [&] { return Contains(lines_, needle); });
}

}  // namespace phone
