/*
 * Gives capture tests a settings file to run with and the answers to check a capture against. The
 * constructor writes that file and points the front end at it. Afterwards the trace methods parse
 * the phone's trace lines anew on each call and filter them, so they hold no state but see just
 * what has been traced by then; BlockReads is the one that waits first. The expected text and
 * picture are computed from the phone's own display buffer, not from what the program received.
 */
#include "capture_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string_view>
#include <utility>

#include "bfb/hex_frame.h"
#include "picture_checks.h"
#include "screenshot/color_depth.h"
#include "screenshot/pixel_format.h"
#include "trace_entry.h"

namespace capture_testing {

namespace {

using testing_support::ParseTraceLine;
using testing_support::TraceEntry;

// Memory reads of 31 bytes; the open check reads one byte at address 4.
constexpr std::string_view kBlockReadPrefix = "02070502";
constexpr std::string_view kBlockReadCount = "1F00";

// A block read is 20 hex digits: 8 of prefix, 8 of address, 4 of count. "02070502" "2C1B0A00"
// "1F00" passes; the open check fails on its count.
bool IsBlockRead(const TraceEntry& entry) {
  return entry.kind == "RX" && entry.hex.size() == 20 && entry.hex.starts_with(kBlockReadPrefix) &&
         entry.hex.ends_with(kBlockReadCount);
}

}  // namespace

std::string WriteDisplayTypeSettings(const testing_support::ScratchFolder& folder) {
  const std::string path = folder / "tarnvik.INI";
  std::ofstream file(path, std::ios::binary);
  file << "[Display Typ]\r\n";
  for (const ColorDepth& depth : ColorDepths())
    file << depth.displayType << '=' << depth.colours << "\r\n";
  return path;
}

CaptureRig::CaptureRig(phone::PhoneOptions options, std::int32_t baudRate, StartTimeouts timeouts)
    : PortOnPhone(std::move(options), baudRate, timeouts) {
  // Without a started phone the front end keeps its settings path and baud text as they were.
  if (!Started()) return;
  ui.settingsFilePath = WriteDisplayTypeSettings(folder);
  ui.baudRateText = std::to_string(baudRate);
}

std::vector<std::uint32_t> CaptureRig::BlockReads(const std::string& lastFrame) const {
  // A time-out is recorded as a test failure but does not stop here: the addresses traced so far
  // are still returned.
  EXPECT_TRUE(phone.WaitForTrace(lastFrame, std::chrono::seconds(5)))
      << "the phone never heard " << lastFrame;
  std::vector<std::uint32_t> addresses;
  for (const std::string& hex : BlockFrames()) {
    // The four address bytes, least significant first, follow the prefix.
    std::uint32_t address = 0;
    // Going from the last byte to the first turns "2C1B0A00" into 0x0A1B2C.
    for (int i = 3; i >= 0; --i)
      address = address * 256 + std::stoul(hex.substr(8 + 2 * i, 2), nullptr, 16);
    addresses.push_back(address);
  }
  return addresses;
}

std::vector<std::string> CaptureRig::BlockFrames() const {
  std::vector<std::string> frames;
  for (const std::string& line : phone.TraceLines()) {
    const TraceEntry entry = ParseTraceLine(line);
    if (IsBlockRead(entry)) frames.push_back(entry.hex);
  }
  return frames;
}

std::vector<unsigned> CaptureRig::HeardSpeeds() const {
  std::vector<unsigned> speeds;
  for (const std::string& line : phone.TraceLines()) {
    const TraceEntry entry = ParseTraceLine(line);
    if (entry.kind != "TX") speeds.push_back(entry.baud);
  }
  return speeds;
}

std::vector<unsigned> CaptureRig::SpeedsOf(const std::string& hex) const {
  std::vector<unsigned> speeds;
  for (const std::string& line : phone.TraceLines()) {
    const TraceEntry entry = ParseTraceLine(line);
    if (entry.kind == "RX" && entry.hex == hex) speeds.push_back(entry.baud);
  }
  return speeds;
}

std::vector<unsigned> CaptureRig::BlockReadSpeeds() const {
  std::vector<unsigned> speeds;
  for (const std::string& line : phone.TraceLines()) {
    const TraceEntry entry = ParseTraceLine(line);
    if (IsBlockRead(entry)) speeds.push_back(entry.baud);
  }
  return speeds;
}

std::string CaptureRig::ExpectedDumpText(int dumpSize) const {
  const std::vector<std::uint8_t> buffer = phone.DisplayBuffer();
  // A dump size beyond the buffer is cut to the buffer, so the text may be shorter than two digits
  // per requested byte.
  const std::size_t size = std::min(buffer.size(), static_cast<std::size_t>(dumpSize));
  return BytesToHex(std::string_view(reinterpret_cast<const char*>(buffer.data()), size));
}

Picture CaptureRig::ExpectedPicture(int dumpSize, bool useClearDisplay) const {
  Picture picture;
  const ColorDepth* depth = DepthOfDumpSize(static_cast<std::size_t>(dumpSize));
  // A size that matches no colour depth leaves the picture as constructed.
  if (depth) PaintDumpText(depth->format, ExpectedDumpText(dumpSize), picture, useClearDisplay);
  return picture;
}

}  // namespace capture_testing
