// Each fault switch does what it says, and nothing else: one table, one script per fault.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "phone/virtual_phone.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

using phone::PhoneOptions;
using phone::VirtualPhone;

// One move of a script. The bytes are raw, already decoded from hex, and stay empty for the two
// kinds that expect silence or a hang-up.
struct Step {
  enum Kind { kSend, kExpect, kExpectNothing, kExpectLate, kExpectHangUp } kind;
  std::string bytes;
};

Step Send(const std::string& text) { return {Step::kSend, text}; }
Step SendHex(const std::string& hex) { return {Step::kSend, FromHex(hex)}; }
Step Expect(const std::string& text) { return {Step::kExpect, text}; }
Step ExpectHex(const std::string& hex) { return {Step::kExpect, FromHex(hex)}; }
Step ExpectNothing() { return {Step::kExpectNothing, {}}; }
Step ExpectLateHex(const std::string& hex) { return {Step::kExpectLate, FromHex(hex)}; }
Step ExpectHangUp() { return {Step::kExpectHangUp, {}}; }

// These frames stay in hex so that the scripts can join them, as in the ping answer followed by
// 7E, before they are decoded. The third byte of a frame is the XOR of the first two: 02 ^ 01 =
// 03.
const std::string kPing = "02010314";
const std::string kPingAnswer = "02020014AA";
// This is an ordinary memory read of one byte at address 4, which is why it counts towards the
// read limits below.
const std::string kOpenCheck = "02070502040000000100";
// Address and length are sent low byte first: 31 bytes from 0x000A1B2C.
const std::string kFirstBlock = "020705022C1B0A001F00";
constexpr int kLateMs = 150;

struct FaultCase {
  const char* name;
  std::function<void(PhoneOptions&)> set;
  std::vector<Step> script;
};

std::vector<FaultCase> Cases() {
  return {
      {"echo off: answers without the echo",
       [](PhoneOptions& o) { o.faults.echoOff = true; },
       {Send("AT\r"), Expect("\r\nOK\r\n"), ExpectNothing(), Send("AT+CGMM\r"),
        Expect("\r\nSL55\r\n\r\nOK\r\n"), ExpectNothing()}},
      {"refuse BFB: ERROR, and no frames answered",
       [](PhoneOptions& o) { o.faults.refuseBfb = true; },
       {Send("at^sbfb=1\r"), Expect("at^sbfb=1\r\r\nERROR\r\n"), SendHex(kPing), ExpectNothing(),
        Send("AT\r"), Expect("AT\r\r\nOK\r\n")}},
      {"unpatched: open check answers 00, reads give zeros",
       [](PhoneOptions& o) {
         // Starting in BFB mode lets a script open with a frame, without the AT switch; the test's
         // host is already at 57600.
         o.startBfb = true;
         // The read of three bytes still gets a well-formed answer: length 04 is the service byte
         // and three zeros, and 02 ^ 04 gives the check byte 06.
         o.patched = false;
       },
       {SendHex(kOpenCheck), ExpectHex("0202000200"), SendHex("020705022C1B0A000300"),
        ExpectHex("02040602000000"), SendHex(kPing), ExpectHex(kPingAnswer)}},
      {"garbled every 2nd reply: payload inverted",
       [](PhoneOptions& o) {
         o.startBfb = true;
         // Replies 1 and 3 stay whole. In reply 2 the header 02 02 00 is kept and the payload 14
         // AA is inverted to EB 55.
         o.faults.garbleEvery = 2;
       },
       {SendHex(kPing), ExpectHex(kPingAnswer), SendHex(kPing), ExpectHex("020200EB55"),
        SendHex(kPing), ExpectHex(kPingAnswer)}},
      {"garbled every 3rd reply counts every kind of reply",
       [](PhoneOptions& o) {
         o.startBfb = true;
         // Ping, display type and buffer address are replies 1, 2 and 3, so the address answer is
         // the garbled one: 07 2C 1B 0A 00 becomes F8 D3 E4 F5 FF.
         o.faults.garbleEvery = 3;
       },
       {SendHex(kPing), ExpectHex(kPingAnswer), SendHex("05010414"), ExpectHex("0502071422"),
        SendHex("05010407"), ExpectHex("050500F8D3E4F5FF")}},
      {"short every 2nd reply: last byte missing",
       [](PhoneOptions& o) {
         o.startBfb = true;
         // The header of the short reply still promises two payload bytes although one comes, so a
         // host cannot tell from the length byte.
         o.faults.shortEvery = 2;
       },
       {SendHex(kPing), ExpectHex(kPingAnswer), SendHex(kPing), ExpectHex("02020014"),
        ExpectNothing()}},
      {"late every reply: after the read window",
       [](PhoneOptions& o) {
         o.startBfb = true;
         o.faults.lateEvery = 1;
         o.faults.lateMs = kLateMs;
       },
       {SendHex(kPing), ExpectLateHex(kPingAnswer)}},
      {"doubled every reply",
       [](PhoneOptions& o) {
         o.startBfb = true;
         o.faults.doubleEvery = 1;
       },
       {SendHex(kPing), ExpectHex(kPingAnswer + kPingAnswer), ExpectNothing()}},
      {"stray byte after every reply",
       [](PhoneOptions& o) {
         o.startBfb = true;
         o.faults.strayEvery = 1;
       },
       {SendHex(kPing), ExpectHex(kPingAnswer + "7E"), ExpectNothing()}},
      {"silence after 2 memory reads, the open check among them",
       [](PhoneOptions& o) {
         o.startBfb = true;
         // Two reads are answered and the third is not. From then on the phone is silent
         // altogether: the ping, which is no memory read, gets nothing either.
         o.faults.silenceAfterReads = 2;
       },
       {SendHex(kOpenCheck), ExpectHex("02020002FA"), SendHex("020705022C1B0A000100"),
        ExpectHex("0202000200"), SendHex(kFirstBlock), ExpectNothing(), SendHex(kPing),
        ExpectNothing()}},
      {"hang-up after 1 memory read",
       [](PhoneOptions& o) {
         o.startBfb = true;
         // The ping does not use up the limit. The open check does, and is still answered; the
         // read after it brings the hang-up.
         o.faults.hangUpAfterReads = 1;
       },
       {SendHex(kPing), ExpectHex(kPingAnswer), SendHex(kOpenCheck), ExpectHex("02020002FA"),
        SendHex(kFirstBlock), ExpectHangUp()}},
      {"hang-up after 0 memory reads: at the first",
       [](PhoneOptions& o) {
         o.startBfb = true;
         // Zero is a limit like the others and does not switch the fault off.
         o.faults.hangUpAfterReads = 0;
       },
       {SendHex(kFirstBlock), ExpectHangUp()}},
  };
}

// Every case gets a new phone and host, so reply and read counters start from nothing and no fault
// reaches the next case.
TEST(Faults, EachSwitchDoesWhatItSays) {
  for (const FaultCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    PhoneOptions options;
    c.set(options);
    VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    ScriptedHost host(phone.DevicePath(), B57600);
    auto sent = std::chrono::steady_clock::now();
    for (const Step& step : c.script) {
      switch (step.kind) {
        case Step::kSend:
          // The time is taken before the write, so the phone cannot have begun its delay earlier
          // than this.
          sent = std::chrono::steady_clock::now();
          host.Send(step.bytes);
          break;
        case Step::kExpect:
          EXPECT_EQ(Hex(host.Read(step.bytes.size())), Hex(step.bytes));
          break;
        case Step::kExpectNothing:
          EXPECT_EQ(Hex(Settle(phone, host)), "");
          break;
        case Step::kExpectLate: {
          EXPECT_EQ(Hex(host.Read(step.bytes.size())), Hex(step.bytes));
          // Only the lower bound is checked, which a slow machine cannot break.
          EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(kLateMs));
          break;
        }
        case Step::kExpectHangUp:
          EXPECT_TRUE(host.WaitForHangUp());
          // The host has seen the hang-up by now, so the phone's own flag is read after the event.
          EXPECT_TRUE(phone.HungUp());
          break;
      }
    }
  }
}

}  // namespace
}  // namespace phone_test
