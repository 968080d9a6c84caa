#pragma once
// Reads and writes of a test on its end of a line (a pty master, or a tty device the test
// opened itself), on a non-blocking descriptor. Every wait is bounded by a guard time that is
// only a safety net against a hanging test: a wait returns as soon as the awaited bytes are
// there, and a read ends early when the line is hung up.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// What poll() should wait, in milliseconds, to end at `deadline` (0 once it has passed).
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline);

// Writes every byte on `fd`, waiting while the line is full. A write error, or a line still
// full after `guard`, is a test failure. Returns how many bytes went out.
std::size_t WriteAll(int fd, std::string_view bytes, std::chrono::milliseconds guard);
// Reads until `count` bytes have arrived or the guard time passed.
std::string ReadExactly(int fd, std::size_t count, std::chrono::milliseconds guard);
// Reads until the text ends with `terminator` or the guard time passed; never reads past the
// terminator.
std::string ReadUntil(int fd, std::string_view terminator, std::chrono::milliseconds guard);
// Whatever can be read right now, without waiting.
std::string ReadAvailable(int fd);
// Waits until `fd` has bytes to read; false after the guard time. Reads nothing.
bool WaitForInput(int fd, std::chrono::milliseconds guard);

}  // namespace testing_support
