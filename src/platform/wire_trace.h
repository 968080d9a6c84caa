#pragma once
// The wire trace: one line per transfer on the serial line, for reading afterwards what went
// over a real cable. The line format is the virtual phone's (--trace), so one tool reads both:
//   "<seconds on the monotonic clock, 6 decimals> <direction> <baud> <bytes in upper-case hex>"
// The host writes TX for bytes it wrote and RX for bytes it read; the phone adds NOISE. Both
// take the time from std::chrono::steady_clock (CLOCK_MONOTONIC), so the traces of the host
// and of a virtual phone on the same machine interleave by their times.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

std::string WireTraceLine(std::chrono::steady_clock::time_point when, std::string_view direction,
                          std::uint32_t baud, std::string_view bytes);

// A trace file, written line by line and flushed after each line, so that the trace of a run
// that is killed is whole up to its last transfer.
class WireTrace {
 public:
  // Creates or empties `path`. Null with `error` set (naming the file and the reason) on
  // failure.
  static std::unique_ptr<WireTrace> Open(const std::string& path, std::string* error);
  ~WireTrace();
  WireTrace(const WireTrace&) = delete;
  WireTrace& operator=(const WireTrace&) = delete;

  void Written(std::uint32_t baud, const void* bytes, std::size_t count);
  void Read(std::uint32_t baud, const void* bytes, std::size_t count);

 private:
  explicit WireTrace(std::FILE* file) : file_(file) {}
  void Add(std::string_view direction, std::uint32_t baud, const void* bytes, std::size_t count);

  std::FILE* file_;
};

}  // namespace platform
