// The animated phone: consecutive frames differ in every depth, a frame begins only at a new
// read of the buffer's first block, and the frame dumps hold exactly the bytes served.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "phone/display_animation.h"
#include "phone/display_encoder.h"
#include "phone/test_card.h"
#include "phone/virtual_phone.h"
#include "scratch_folder.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

using phone::ColorDepth;
using phone::PhoneOptions;
using phone::VirtualPhone;

// Checks the animation first as plain computed frames, then as a host sees it through the phone's
// serial device. Those later tests start the phone, open its device and send memory reads at once,
// with no mode change before them. ReadFrame splits a whole buffer into ReadMemory calls, each of
// which sends one ReadRequest and strips the head of the reply. The phone counts and dumps frames
// by the reads it gets, so the order of reads in a test is part of what it checks.
constexpr std::uint32_t kAddress = 0x0A1B2C;  // the phone's default buffer address
constexpr std::uint32_t kReadSize = 200;      // bytes per read: one reply stays under 255

// The request as hex text: a fixed start, then the address in four bytes and the count in two,
// each lowest byte first. Address 0x0A1B2C with count 200 gives 02070502, 2C1B0A00, C800. The
// count must stay below 65536, as its high part is not masked and would print more than two
// digits.
std::string ReadRequest(std::uint32_t address, std::uint32_t count) {
  char frame[32];
  std::snprintf(frame, sizeof frame, "02070502%02X%02X%02X%02X%02X%02X", address & 0xFF,
                (address >> 8) & 0xFF, (address >> 16) & 0xFF, address >> 24, count & 0xFF,
                count >> 8);
  return frame;
}

// Reads `count` bytes at `address` and returns the data of the reply.
std::string ReadMemory(ScriptedHost& host, std::uint32_t address, std::uint32_t count) {
  host.SendHex(ReadRequest(address, count));
  // Four bytes come before the data in a reply, so 200 bytes of data make 204 to read.
  const std::string reply = host.Read(4 + count);
  EXPECT_EQ(reply.size(), 4 + count) << "read at " << std::hex << address;
  // A short reply has already failed the check above, but the test goes on; without the size test,
  // substr would throw on a reply of fewer than four bytes.
  return reply.size() > 4 ? reply.substr(4) : std::string();
}

// The whole buffer as a download reads it: from the first block on.
std::string ReadFrame(ScriptedHost& host, std::size_t size) {
  std::string bytes;
  // The last block is cut to what is left: a buffer of 8080 bytes takes 40 reads of 200 and one of
  // 80 at offset 8000.
  for (std::uint32_t offset = 0; offset < size; offset += kReadSize)
    bytes +=
        ReadMemory(host, kAddress + offset,
                   std::min<std::uint32_t>(kReadSize, static_cast<std::uint32_t>(size) - offset));
  return bytes;
}

struct DepthCase {
  const char* name;
  ColorDepth depth;
  bool clear;
};
// 256 colours appear twice because the same depth is encoded and decoded differently with the
// clear flag.
const DepthCase kDepths[] = {{"black and white", ColorDepth::kBlackWhite, false},
                             {"256 tinted", ColorDepth::k256, false},
                             {"256 clear", ColorDepth::k256, true},
                             {"4096", ColorDepth::k4096, false}};

TEST(DisplayAnimation, ConsecutiveFramesDifferAndTheBarMoves) {
  const Picture card = phone::MakeTestCard();
  for (const auto& c : kDepths) {
    const phone::DisplayAnimation animation(card, c.depth, c.clear);
    // The expected colour comes through the same decoder as the pixels compared with it, so the
    // comparison can be exact in every depth.
    const Rgb ink = phone::DecodeDisplay(animation.Frame(1), c.depth, c.clear).Pixel(1, 1);
    std::vector<std::uint8_t> previous = animation.Frame(1);
    // Past one full turn of the bar, so that its wrap at the right edge is crossed.
    for (unsigned n = 2; n <= 60; ++n) {
      const std::vector<std::uint8_t> frame = animation.Frame(n);
      // Stops the test before a buffer of the wrong size reaches the decoder.
      ASSERT_EQ(frame.size(), phone::DisplayBufferSize(c.depth));
      EXPECT_NE(frame, previous) << c.name << " frame " << n;
      // The bar covers its columns below the counter's box, wrapping at the right edge.
      const Picture shown = phone::DecodeDisplay(frame, c.depth, c.clear);
      // The bar moves three columns a frame on a display 101 wide: frame 1 starts at column 0,
      // frame 34 at 99 and frame 35 at 102 % 101 = 1. Row 79 is the bottom row.
      const int left = static_cast<int>((3 * (n - 1)) % 101);
      for (int dx = 0; dx < phone::DisplayAnimation::kBarWidth; ++dx)
        EXPECT_EQ(shown.Pixel((left + dx) % 101, 79), ink) << c.name << " frame " << n;
      previous = frame;
    }
    EXPECT_EQ(animation.Frame(7), animation.Frame(7)) << c.name << ": frames are not repeatable";
  }
}

TEST(AnimatedPhone, ServesANewFrameOnEachDownloadAndDumpsWhatItServed) {
  for (const auto& c : kDepths) {
    testing_support::ScratchFolder folder;
    PhoneOptions options;
    options.startBfb = true;
    options.animate = true;
    options.depth = c.depth;
    options.clearDisplay = c.clear;
    options.dumpFramesPrefix = folder / "frame-";
    VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    ScriptedHost host(phone.DevicePath(), B57600);
    // Taken before the first read, since that read begins frame 1.
    const std::vector<std::uint8_t> before = phone.DisplayBuffer();
    const std::size_t size = phone::DisplayBufferSize(c.depth);

    std::vector<std::string> served;
    for (int n = 1; n <= 3; ++n) served.push_back(ReadFrame(host, size));
    EXPECT_EQ(served[0], std::string(before.begin(), before.end()))
        << c.name << ": frame 1 is not what the display showed from the start";
    EXPECT_NE(served[1], served[0]) << c.name;
    EXPECT_NE(served[2], served[1]) << c.name;
    EXPECT_EQ(phone.FramesServed(), 3u) << c.name;
    // Dumps are numbered from 1, the vector from 0.
    for (unsigned n = 1; n <= 3; ++n) {
      const std::string path = phone::FrameDumpPath(options.dumpFramesPrefix, n);
      EXPECT_EQ(testing_support::ReadFileBytes(path), served[n - 1]) << c.name << " " << path;
    }
    // No fourth download was begun, so there must be no fourth dump.
    EXPECT_FALSE(std::filesystem::exists(phone::FrameDumpPath(options.dumpFramesPrefix, 4)));
    EXPECT_EQ(phone.FrameDumpError(), "");
  }
}

TEST(AnimatedPhone, OnlyANewReadOfTheFirstBlockBeginsAFrame) {
  PhoneOptions options;
  options.startBfb = true;
  options.animate = true;
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);

  struct Step {
    const char* name;
    std::uint32_t address;
    unsigned framesAfter;
  };
  // The steps run in order on one phone and framesAfter is a running total, so a new step can
  // change the numbers after it. Address 0 stands for no read at all. What tells a retry from a
  // new frame is the read just before: the first block twice in a row stays in frame 1, while any
  // other read in between makes the next one begin a frame.
  const Step steps[] = {
      {"no frame before the first read", 0, 0},
      {"the first block begins frame 1", kAddress, 1},
      {"the first block asked again right away: a retry, same frame", kAddress, 1},
      {"a later block", kAddress + 31, 1},
      {"the first block after another read begins frame 2", kAddress, 2},
      {"the open check", 4, 2},
      {"the first block after the open check begins frame 3", kAddress, 3},
      {"a read past the buffer", kAddress + 20000, 3},
      {"a read just after the first byte is not the first block", kAddress + 1, 3},
      {"the first block again begins frame 4", kAddress, 4},
  };
  std::string firstBlock;
  for (const auto& s : steps) {
    if (s.address != 0) {
      const std::string data = ReadMemory(host, s.address, 31);
      // A retried first block is served from the same frame, byte for byte.
      if (s.address == kAddress && s.framesAfter == 1 && !firstBlock.empty()) {
        // Reached only by the retry step: at the first read there is nothing to compare with yet,
        // and the later first blocks belong to frames 2 to 4.
        EXPECT_EQ(data, firstBlock) << s.name;
      }
      if (s.address == kAddress) firstBlock = data;
    }
    // Outside the address test, so that the opening step checks the count before any read.
    EXPECT_EQ(phone.FramesServed(), s.framesAfter) << s.name;
  }
}

TEST(AnimatedPhone, WithoutAnimationEveryFrameIsTheSamePicture) {
  testing_support::ScratchFolder folder;
  PhoneOptions options;
  options.startBfb = true;
  options.depth = ColorDepth::k256;
  options.dumpFramesPrefix = folder / "still-";
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);
  // 8080 is 101 x 80 pixels at one byte each.
  const std::string first = ReadFrame(host, 8080);
  EXPECT_EQ(ReadFrame(host, 8080), first);
  EXPECT_EQ(phone.FramesServed(), 2u);
  // The name is written out here instead of built with FrameDumpPath, which pins its form: six
  // digits and .bin.
  EXPECT_EQ(testing_support::ReadFileBytes(folder / "still-000002.bin"), first);
}

TEST(AnimatedPhone, AFrameDumpThatCannotBeWrittenIsReported) {
  testing_support::ScratchFolder folder;
  PhoneOptions options;
  options.startBfb = true;
  options.animate = true;
  options.dumpFramesPrefix = folder / "no-such-folder/frame-";
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath(), B57600);
  // ReadMemory itself checks that the reply has its full length, so a failed dump must not cost
  // the host its answer.
  ReadMemory(host, kAddress, 31);  // still answered
  EXPECT_NE(phone.FrameDumpError().find("no-such-folder/frame-000001.bin"), std::string::npos)
      << phone.FrameDumpError();
}

}  // namespace
}  // namespace phone_test
