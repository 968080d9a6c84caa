#pragma once
// ScriptedHost: the program's end of the cable, played by a test with plain termios calls on
// the phone's device (no TCommPort: the phone is the thing under test here). Every wait is
// bounded by a guard time that only keeps a broken test from hanging; reads return as soon
// as the awaited bytes are there.

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "hex_text.h"
#include "phone/virtual_phone.h"

namespace phone_test {

using namespace std::chrono_literals;
using testing_support::FromHex;
using testing_support::Hex;

constexpr std::chrono::milliseconds kGuard = 3000ms;

class ScriptedHost {
 public:
  // Opens `device` in raw mode at `speed` (a termios constant such as B57600).
  explicit ScriptedHost(const std::string& device, speed_t speed = B57600);
  ~ScriptedHost();
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;

  void SetSpeed(speed_t speed);
  speed_t Speed() const { return speed_; }
  // The speed the device is at, in bits per second, read back from the tty.
  unsigned Baud() const;

  void Send(const std::string& bytes);
  // Bytes written since the host was made, over every reopen.
  std::uint64_t BytesSent() const { return sent_; }
  void SendHex(const std::string& hex) { Send(FromHex(hex)); }
  // Until `count` bytes arrived or `guard` passed.
  std::string Read(std::size_t count, std::chrono::milliseconds guard = kGuard);
  // Until the bytes end with `terminator` or `guard` passed.
  std::string ReadUntil(const std::string& terminator, std::chrono::milliseconds guard = kGuard);
  // Whatever has arrived, without waiting.
  std::string ReadAvailable();
  // Waits until the line reports a hang-up (the phone closed its end).
  bool WaitForHangUp(std::chrono::milliseconds guard = kGuard);

  void Close();
  void Reopen();

 private:
  void Open();

  std::string device_;
  speed_t speed_;
  int fd_ = -1;
  std::uint64_t sent_ = 0;
};

// Waits until the phone has acted on every byte the host sent, then has the phone send a
// marker and reads up to it: returns whatever arrived before the marker. Empty when the phone
// sent nothing beyond what the test has read already. No guessed sleep anywhere: the line
// keeps its order, so once the marker is here, nothing sent before it is still under way.
std::string Settle(phone::VirtualPhone& phone, ScriptedHost& host);

}  // namespace phone_test
