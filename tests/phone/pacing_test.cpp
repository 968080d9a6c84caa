// --pace: bytes take their line time at 10 bits a byte, plus the latency per request, kept
// with deadlines. A correctness check of the pacing with a tolerance, at a low speed so that
// it stays short: no request is ever answered sooner than its line time allows, and the
// fastest of them takes its line time within 2 %. (The fastest, because a busy machine can
// only ever delay a request; a fault of the pacing itself, such as a wrong byte time, lost
// latency or oversleeping that adds up, shows in every request.)

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "phone/virtual_phone.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

TEST(Pacing, ARunOfMemoryReadsTakesItsLineTime) {
  phone::PhoneOptions options;
  options.startBfb = true;
  options.pace = true;
  options.latencyMs = 5;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);

  // Down to 9600 baud with the speed frame for 9600 (acknowledged at 57600).
  host.SendHex("010809C0393630300DD22B");
  ASSERT_EQ(Hex(host.Read(11)), "010809CC393630300DD22B");
  host.SetSpeed(B9600);

  constexpr int kRequests = 8;
  // Each request: 10 bytes in, 35 bytes out, 10 bits a byte at 9600 baud, and 5 ms.
  const double lineTime = 45 * 10 / 9600.0 + 0.005;
  std::vector<double> took;
  for (int i = 0; i < kRequests; ++i) {
    const auto start = std::chrono::steady_clock::now();
    host.SendHex("020705022C1B0A001F00");
    ASSERT_EQ(host.Read(35).size(), 35u) << "request " << i;
    took.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    EXPECT_GE(took.back(), lineTime) << "request " << i << " was answered too soon";
  }
  EXPECT_NEAR(*std::min_element(took.begin(), took.end()), lineTime, 0.02 * lineTime);
}

TEST(Pacing, WithoutPaceRepliesDoNotWaitForTheLine) {
  phone::PhoneOptions options;
  options.startBfb = true;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);
  const auto start = std::chrono::steady_clock::now();
  // 45 bytes at 57600 would take 7.8 ms a request, 78 ms for ten.
  for (int i = 0; i < 10; ++i) {
    host.SendHex("020705022C1B0A001F00");
    ASSERT_EQ(host.Read(35).size(), 35u);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(78));
}

}  // namespace
}  // namespace phone_test
