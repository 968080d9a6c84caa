/*
 * Turns each transfer into one text line and appends it to a file held open from Open to the
 * destructor. Written and Read differ only in the tag they hand to Add, which takes the time, has
 * WireTraceLine build the text and flushes it.
 */
#include "platform/wire_trace.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::string WireTraceLine(std::chrono::steady_clock::time_point when, std::string_view direction,
                          std::uint32_t baud, std::string_view bytes) {
  // Seconds and the remaining microseconds are printed as separate integers, the second padded to
  // six digits: 12000345 us gives 12.000345.
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch());
  char head[64];
  std::snprintf(head, sizeof head, "%lld.%06lld ", static_cast<long long>(us.count() / 1000000),
                static_cast<long long>(us.count() % 1000000));
  std::string line = head;
  line += direction;
  line += ' ' + std::to_string(baud) + ' ';
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    // A plain char may be negative and would index before the digits; as unsigned, 0xA5 gives
    // digits 10 and 5, "A5".
    const auto b = static_cast<unsigned char>(c);
    line += kDigits[b >> 4];
    line += kDigits[b & 15];
  }
  return line;
}

std::unique_ptr<WireTrace> WireTrace::Open(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "we");
  if (file == nullptr) {
    if (error) *error = "cannot write the trace file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<WireTrace>(new WireTrace(file));
}

WireTrace::~WireTrace() { std::fclose(file_); }

void WireTrace::Written(std::uint32_t baud, const void* bytes, std::size_t count) {
  Add("TX", baud, bytes, count);
}

void WireTrace::Read(std::uint32_t baud, const void* bytes, std::size_t count) {
  Add("RX", baud, bytes, count);
}

void WireTrace::Add(std::string_view direction, std::uint32_t baud, const void* bytes,
                    std::size_t count) {
  // An empty transfer leaves no line.
  if (count == 0) return;
  const std::string line = WireTraceLine(std::chrono::steady_clock::now(), direction, baud,
                                         std::string_view(static_cast<const char*>(bytes), count));
  std::fprintf(file_, "%s\n", line.c_str());
  std::fflush(file_);
}

}  // namespace platform
