// DownloadScreen against the virtual phone in BFB mode: the requests it sends (read back from
// the phone's trace), the progress bar, the event pumps, and the picture, pixel by pixel.

#include "screenshot/download_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "bfb/hex_frame.h"
#include "capture_rig.h"
#include "picture_checks.h"
#include "screenshot/pixel_format.h"

namespace capture_testing {
namespace {

constexpr std::uint32_t kStart = 0x0A1B2C;

// One request per block and each reply kept as it came: shows what the line itself did.
constexpr DownloadPolicy kBareExchange{.checkReplies = false, .lateReplyWaitMs = 0};

const ColorDepth& Depth(int colours) { return *ColorDepthForColours(colours); }

phone::PhoneOptions BfbPhone(phone::ColorDepth depth) {
  phone::PhoneOptions options;
  options.depth = depth;
  options.startBfb = true;
  return options;
}

// The picture a full decode of the first `bytes` bytes of the dump text gives.
Picture PartialPicture(const CaptureRig& rig, int dumpSize, std::size_t bytes) {
  Picture picture;
  PaintDumpText(DepthOfDumpSize(static_cast<std::size_t>(dumpSize))->format,
                rig.ExpectedDumpText(dumpSize).substr(0, bytes * 2), picture, false);
  return picture;
}

// The memory-read frame of a block below 16 MiB, spelled out independently of the program.
std::string BlockFrame(std::uint32_t address) {
  char text[32];
  std::snprintf(text, sizeof text, "02070502%02X%02X%02X001F00", address & 0xFF,
                (address >> 8) & 0xFF, (address >> 16) & 0xFF);
  return text;
}

bool HasSeveralColours(const Picture& picture) {
  for (const Rgb& colour : picture.Pixels())
    if (!(colour == picture.Pixels().front())) return true;
  return false;
}

struct DepthCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
  phone::ColorDepth depth;
  bool clearDisplay;
  std::uint32_t start;
  int dumpSize;
  std::size_t blocks;
  int lastPosition;
  const char* firstFrame;
  const char* lastFrame;
};

class DownloadPerDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(DownloadPerDepth, RequestsProgressAndPicture) {
  const DepthCase& c = GetParam();
  phone::PhoneOptions options = BfbPhone(c.depth);
  options.clearDisplay = c.clearDisplay;
  options.bufferAddress = c.start;
  CaptureRig rig(options);
  ASSERT_TRUE(rig.Started());
  rig.ui.useClearDisplay = c.clearDisplay;

  Picture picture;
  const DownloadResult result =
      DownloadScreen(rig.port, rig.ui, rig.ui, picture, c.start, *DepthOfDumpSize(c.dumpSize));

  EXPECT_EQ(result.end, DownloadResult::End::kDone);
  EXPECT_EQ(result.blocks, c.blocks);
  EXPECT_EQ(result.fullReplies, c.blocks);
  EXPECT_TRUE(result.Complete());

  // One frame per block, block n at start + 31 n, the first and last spelled out.
  const std::vector<std::uint32_t> reads = rig.BlockReads(c.lastFrame);
  ASSERT_EQ(reads.size(), c.blocks);
  for (std::size_t n = 0; n < reads.size(); ++n)
    EXPECT_EQ(reads[n], c.start + 31 * n) << "block " << n;
  const std::vector<std::string> frames = rig.BlockFrames();
  EXPECT_EQ(frames.front(), c.firstFrame);
  EXPECT_EQ(frames.back(), c.lastFrame);

  // Progress: shown with the dump size as maximum, one position per block, hidden at the end.
  EXPECT_EQ(rig.ui.progressMaximum, c.dumpSize);
  ASSERT_EQ(rig.ui.progressPositions.size(), c.blocks);
  EXPECT_EQ(rig.ui.progressPositions[1], 31);
  EXPECT_EQ(rig.ui.progressPositions.back(), c.lastPosition);
  EXPECT_TRUE(rig.ui.HasEvent("SetProgressVisible: true"));
  EXPECT_FALSE(rig.ui.progressVisible);
  EXPECT_EQ(rig.ui.processMessagesCalls, static_cast<int>(c.blocks));
  EXPECT_EQ(rig.ui.picturesPainted, static_cast<int>(c.blocks) + 1);

  // The bytes and the picture are the phone's, exactly.
  ASSERT_EQ(result.dumpText.size(), c.blocks * 62);
  EXPECT_EQ(result.dumpText.substr(0, static_cast<std::size_t>(c.dumpSize) * 2),
            rig.ExpectedDumpText(c.dumpSize));
  const Picture expected = rig.ExpectedPicture(c.dumpSize, c.clearDisplay);
  ASSERT_TRUE(HasSeveralColours(expected)) << "the phone shows a blank screen: nothing to compare";
  EXPECT_TRUE(SamePicture(picture, expected));
  EXPECT_TRUE(SamePicture(rig.ui.lastPicture, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Depths, DownloadPerDepth,
    testing::Values(
        DepthCase{"BlackWhite", phone::ColorDepth::kBlackWhite, false, kStart, 1040, 34, 1023,
                  "020705022C1B0A001F00", "020705022B1F0A001F00"},
        DepthCase{"Colors256", phone::ColorDepth::k256, false, kStart, 8080, 261, 8060,
                  "020705022C1B0A001F00", "02070502A83A0A001F00"},
        DepthCase{"Colors256Clear", phone::ColorDepth::k256, true, kStart, 8080, 261, 8060,
                  "020705022C1B0A001F00", "02070502A83A0A001F00"},
        DepthCase{"Colors4096", phone::ColorDepth::k4096, false, kStart, 16160, 522, 16151,
                  "020705022C1B0A001F00", "02070502435A0A001F00"},
        // The buffer runs past 16 MiB: the blocks there carry 01 as their fourth address byte.
        DepthCase{"Colors4096Below16MiB", phone::ColorDepth::k4096, false, 0xFFF000, 16160, 522,
                  16151, "0207050200F0FF001F00", "02070502172F00011F00"}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// "Use Clear Display" is read at every pass: ticking it half way repaints the whole picture
// with the clear map, and the final picture is the clear one.
TEST(DownloadScreen, ClearDisplayTakesEffectAtTheNextPass) {
  CaptureRig rig(BfbPhone(phone::ColorDepth::k256));
  ASSERT_TRUE(rig.Started());
  rig.ui.onProcessMessages = [&] {
    if (rig.ui.processMessagesCalls == 100) rig.ui.useClearDisplay = true;
  };
  Picture picture;
  DownloadScreen(rig.port, rig.ui, rig.ui, picture, kStart, Depth(256));
  const Picture clear = rig.ExpectedPicture(8080, true);
  ASSERT_FALSE(SamePicture(clear, rig.ExpectedPicture(8080, false)));
  EXPECT_TRUE(SamePicture(picture, clear));
}

struct SizeCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
  int dumpSize;
  std::size_t blocks;
  std::vector<int> positions;
};

class DownloadOfOtherSizes : public testing::TestWithParam<SizeCase> {};

// Bytes read with no colour depth are downloaded as asked and paint nothing; a negative count
// sends nothing at all.
TEST_P(DownloadOfOtherSizes, PaintNothing) {
  const SizeCase& c = GetParam();
  CaptureRig rig(BfbPhone(phone::ColorDepth::kBlackWhite));
  ASSERT_TRUE(rig.Started());
  Picture picture;
  const DownloadResult result =
      DownloadMemory(rig.port, rig.ui, rig.ui, picture, kStart, c.dumpSize);
  EXPECT_EQ(result.blocks, c.blocks);
  EXPECT_FALSE(result.painted);
  EXPECT_FALSE(result.Complete());
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(rig.ui.picturesPainted, 0);
  EXPECT_EQ(rig.ui.progressPositions, c.positions);
  EXPECT_EQ(rig.phone.MemoryReads(), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DownloadOfOtherSizes,
                         testing::Values(SizeCase{"Hundred", 100, 4, {0, 31, 62, 93}},
                                         SizeCase{"Zero", 0, 1, {0}},
                                         SizeCase{"Negative", -1, 0, {}}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                           return std::string(info.param.name);
                         });

// Taken as it came, a short reply leaves in the receive buffer what the block before put
// there, and zero bytes before the first block; the download goes on, but is not complete.
// Read from memory outside the display buffer, where neighbouring bytes and blocks differ.
TEST(DownloadScreen, ShortReplyKeepsWhatTheBufferHeld) {
  constexpr std::uint32_t kOutside = 0x100;
  std::string memory;
  for (std::uint32_t i = 0; i < 34 * 31; ++i)
    memory += static_cast<char>(phone::PatternByte(kOutside + i));
  {
    phone::PhoneOptions options = BfbPhone(phone::ColorDepth::kBlackWhite);
    options.faults.shortEvery = 20;  // block 19 lacks its last byte
    CaptureRig rig(options);
    ASSERT_TRUE(rig.Started());
    Picture picture;
    const DownloadResult result =
        DownloadScreen(rig.port, rig.ui, rig.ui, picture, kOutside, Depth(2), kBareExchange);
    EXPECT_EQ(result.blocks, 34u);
    EXPECT_EQ(result.fullReplies, 33u);
    EXPECT_FALSE(result.Complete());

    std::string expected = memory;
    ASSERT_NE(expected[19 * 31 + 30], expected[18 * 31 + 30]);
    expected[19 * 31 + 30] = expected[18 * 31 + 30];
    EXPECT_EQ(result.dumpText, BytesToHex(expected));
  }
  {
    phone::PhoneOptions options = BfbPhone(phone::ColorDepth::kBlackWhite);
    options.faults.shortEvery = 1;
    CaptureRig rig(options);
    ASSERT_TRUE(rig.Started());
    ASSERT_NE(memory[30], 0);
    Picture picture;
    const DownloadResult result =
        DownloadMemory(rig.port, rig.ui, rig.ui, picture, kOutside, 0, kBareExchange);
    EXPECT_EQ(result.dumpText, BytesToHex(memory.substr(0, 30) + std::string(1, '\0')));
  }
}

// The cable pulled: the read that finds the device gone shows its message once, and the
// download ends there as a cancel would, instead of failing block after block.
TEST(DownloadScreen, HangUpEndsItAfterOneMessage) {
  phone::PhoneOptions options = BfbPhone(phone::ColorDepth::k4096);
  options.faults.hangUpAfterReads = 10;
  CaptureRig rig(options);
  ASSERT_TRUE(rig.Started());
  Picture picture;
  const DownloadResult result =
      DownloadScreen(rig.port, rig.ui, rig.ui, picture, kStart, Depth(4096));
  EXPECT_EQ(result.end, DownloadResult::End::kHungUp);
  EXPECT_EQ(result.blocks, 11u);
  EXPECT_TRUE(rig.phone.HungUp());
  // The phone closes the line while the request's drain is still waiting on it, or just
  // after: the write may fail first, then the read says so once.
  const std::vector<std::string> readOnly{"can't read from COM Port"};
  const std::vector<std::string> writeThenRead{"Error sending commands to COM Port",
                                               "can't read from COM Port"};
  EXPECT_THAT(rig.ui.AllMessages(), testing::AnyOf(readOnly, writeThenRead));
  EXPECT_EQ(rig.ui.progressPositions.size(), 10u);
  EXPECT_TRUE(SamePicture(picture, PartialPicture(rig, 16160, 10 * 31)));
}

struct TrailingCase {
  const char* name;
  phone::PhoneFaults faults;
  std::size_t bytesAfterLastReply;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const TrailingCase& c, std::ostream* os) { *os << c.name; }
};

phone::PhoneFaults LastReply(unsigned phone::PhoneFaults::*fault) {
  phone::PhoneFaults faults;
  faults.*fault = 34;  // the 34th reply: the last block of a black-and-white download
  return faults;
}

class DownloadTrailingBytes : public testing::TestWithParam<TrailingCase> {};

// Bytes after the last reply show that the replies came out of step with their requests: they
// are counted, the download is not complete, and the port reads with its time-outs as before.
// (A policy that checks replies asks the last block again: see the troubled-line cases.)
TEST_P(DownloadTrailingBytes, AreCountedAndTheTimeoutsPutBack) {
  const TrailingCase& c = GetParam();
  phone::PhoneOptions options = BfbPhone(phone::ColorDepth::kBlackWhite);
  options.faults = c.faults;
  CaptureRig rig(options);
  ASSERT_TRUE(rig.Started());
  Picture picture;
  const DownloadResult result =
      DownloadScreen(rig.port, rig.ui, rig.ui, picture, kStart, Depth(2), kBareExchange);
  EXPECT_EQ(result.fullReplies, 34u);
  EXPECT_EQ(result.bytesAfterLastReply, c.bytesAfterLastReply);
  EXPECT_EQ(result.Complete(), c.bytesAfterLastReply == 0);
  EXPECT_EQ(rig.port.Timeouts(), kExchangeTimeouts);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadTrailingBytes,
    testing::Values(
        TrailingCase{"None", {}, 0},
        TrailingCase{"LastReplySentTwice", LastReply(&phone::PhoneFaults::doubleEvery), 35},
        TrailingCase{"StrayByteAfterTheLastReply", LastReply(&phone::PhoneFaults::strayEvery), 1}),
    [](const testing::TestParamInfo<TrailingCase>& info) { return std::string(info.param.name); });

// A start address of 0 is what the buffer-address query gives when it fails: downloaded as any
// other, but not counted as complete.
TEST(DownloadScreen, FromAddressZeroIsNotComplete) {
  CaptureRig rig(BfbPhone(phone::ColorDepth::kBlackWhite));
  ASSERT_TRUE(rig.Started());
  Picture picture;
  const DownloadResult result = DownloadScreen(rig.port, rig.ui, rig.ui, picture, 0, Depth(2));
  EXPECT_EQ(result.fullReplies, 34u);
  EXPECT_FALSE(result.usableAddress);
  EXPECT_FALSE(result.Complete());
}

struct CancelCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
  int cancelAtPump;  // 0: the request is already set when the download starts
};

class DownloadCancelled : public testing::TestWithParam<CancelCase> {};

// The cancel request is tested right after each read: the block just read is dropped, nothing
// more is requested, the picture shows the blocks before it, and the progress bar stays shown.
TEST_P(DownloadCancelled, AfterTheRead) {
  const CancelCase& c = GetParam();
  CaptureRig rig(BfbPhone(phone::ColorDepth::k4096));
  ASSERT_TRUE(rig.Started());
  rig.ui.cancelRequested = c.cancelAtPump == 0;
  rig.ui.onProcessMessages = [&] {
    if (rig.ui.processMessagesCalls == c.cancelAtPump) rig.ui.cancelRequested = true;
  };
  // A picture of an earlier capture: the first block repaints all of it.
  Picture picture(101, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 101; ++x) picture.SetPixel(x, y, {255, 255, 255});

  const DownloadResult result =
      DownloadScreen(rig.port, rig.ui, rig.ui, picture, kStart, Depth(4096));

  const auto kept = static_cast<std::size_t>(c.cancelAtPump);
  EXPECT_EQ(result.end, DownloadResult::End::kCancelled);
  EXPECT_EQ(result.blocks, kept + 1);
  const std::vector<std::uint32_t> reads =
      rig.BlockReads(BlockFrame(kStart + 31 * static_cast<std::uint32_t>(kept)));
  EXPECT_EQ(reads.size(), kept + 1);
  EXPECT_EQ(rig.ui.progressPositions.size(), kept);
  EXPECT_TRUE(rig.ui.progressVisible);
  EXPECT_EQ(rig.ui.picturesPainted, c.cancelAtPump);
  if (kept > 0) {
    EXPECT_TRUE(SamePicture(picture, PartialPicture(rig, 16160, kept * 31)));
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, DownloadCancelled,
                         testing::Values(CancelCase{"BeforeTheFirstBlock", 0},
                                         CancelCase{"AfterTheFirstBlock", 1},
                                         CancelCase{"AfterTheFifthBlock", 5}),
                         [](const testing::TestParamInfo<CancelCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace capture_testing

namespace capture_testing {
namespace {

struct PolicyCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const PolicyCase& c, std::ostream* os) { *os << c.name; }
  phone::PhoneFaults faults;
  DownloadResult::End end;
  bool complete;
  // Requests that asked a block again; unset where it hangs on the clock (a silent line, or a
  // reply whose copy may come before or after the next request on a loaded machine).
  std::optional<std::size_t> retries;
  int dumpSize = 1040;
};

phone::PhoneFaults Faults(unsigned phone::PhoneFaults::*fault, unsigned every) {
  phone::PhoneFaults faults;
  faults.*fault = every;
  return faults;
}

phone::PhoneFaults ShortRead(unsigned read) {
  phone::PhoneFaults faults;
  faults.shortRead = read;
  return faults;
}

phone::PhoneFaults LateRead(unsigned read, int ms) {
  phone::PhoneFaults faults;
  faults.lateRead = read;
  faults.lateMs = ms;
  return faults;
}

phone::PhoneFaults SilenceAfter(unsigned reads) {
  phone::PhoneFaults faults;
  faults.silenceAfterReads = reads;
  return faults;
}

// The two policies every front end downloads with: the window's (the default) and the command
// line's, which ends on a silent line and counts progress by the bytes that arrived.
struct PolicyUnderTest {
  const char* name;
  DownloadPolicy policy;
  friend void PrintTo(const PolicyUnderTest& p, std::ostream* os) { *os << p.name; }
};
const PolicyUnderTest kPolicies[] = {{"Window", DownloadPolicy{}},
                                     {"CommandLine", kLineTroublePolicy}};

class DownloadOnATroubledLine
    : public testing::TestWithParam<std::tuple<PolicyUnderTest, PolicyCase>> {};

// A reply that is short, garbled or followed by more is asked again after a purge until the
// picture is the phone's, byte for byte; a late reply is waited for, not asked again; a block
// that never comes whole is given up after three retries; a silent line ends the command line's
// download and not the window's. 34 blocks of black and white; the phone starts in BFB mode, so
// its n-th reply answers the n-th request.
TEST_P(DownloadOnATroubledLine, RetriesToAnExactPictureOrSaysWhy) {
  const auto& [tested, c] = GetParam();
  const DownloadPolicy& policy = tested.policy;
  phone::PhoneOptions options = BfbPhone(phone::ColorDepth::kBlackWhite);
  options.faults = c.faults;
  CaptureRig rig(options);
  ASSERT_TRUE(rig.Started());

  Picture picture;
  // A size of no depth (0: one block) is read as bare memory.
  const ColorDepth* depth = DepthOfDumpSize(static_cast<std::size_t>(c.dumpSize));
  const DownloadResult result =
      depth ? DownloadScreen(rig.port, rig.ui, rig.ui, picture, kStart, *depth, policy)
            : DownloadMemory(rig.port, rig.ui, rig.ui, picture, kStart, c.dumpSize, policy);

  const bool endsSilent = c.end == DownloadResult::End::kSilent;
  EXPECT_EQ(result.end,
            endsSilent && policy.silenceLimitMs == 0 ? DownloadResult::End::kDone : c.end);
  EXPECT_EQ(result.Complete(), c.complete);
  if (c.retries) {
    EXPECT_EQ(result.retries, *c.retries);
  }
  // What did arrive whole is the phone's.
  const std::size_t whole = std::min<std::size_t>(result.fullReplies * 62, 2080);
  EXPECT_EQ(result.dumpText.substr(0, whole), rig.ExpectedDumpText(1040).substr(0, whole));
  EXPECT_EQ(rig.port.Timeouts(), kExchangeTimeouts);
  // Progress goes back only when the download starts again.
  if (result.restarts == 0) {
    for (std::size_t n = 1; n < rig.ui.progressPositions.size(); ++n)
      EXPECT_GE(rig.ui.progressPositions[n], rig.ui.progressPositions[n - 1]) << n;
  }
  if (c.complete) {
    EXPECT_EQ(result.blocks, 34u);
    EXPECT_EQ(result.dumpText.substr(0, 2080), rig.ExpectedDumpText(1040));
    EXPECT_TRUE(SamePicture(picture, rig.ExpectedPicture(1040, false)));
    // By bytes: all of them; by address: the last block's.
    EXPECT_EQ(rig.ui.progressPositions.back(), policy.progressByBytes ? 1040 : 33 * 31);
  }
  // A late reply costs its lateness, not a request: one memory read per block.
  if (c.faults.lateEvery != 0 && c.retries == std::optional<std::size_t>{0}) {
    EXPECT_EQ(rig.phone.MemoryReads(), 34u);
  }
}

phone::PhoneFaults Late(unsigned every, int ms) {
  phone::PhoneFaults faults;
  faults.lateEvery = every;
  faults.lateMs = ms;
  return faults;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadOnATroubledLine,
    testing::Combine(
        testing::ValuesIn(kPolicies),
        testing::Values(
            PolicyCase{"None", {}, DownloadResult::End::kDone, true, 0},
            PolicyCase{"OneShortBlock", ShortRead(5), DownloadResult::End::kDone, true, 1},
            // Replies 20 and 40: the retry of block 19 is reply 21, block 38 does not exist.
            PolicyCase{"EveryTwentiethShort", Faults(&phone::PhoneFaults::shortEvery, 20),
                       DownloadResult::End::kDone, true, 1},
            PolicyCase{"Garbled", Faults(&phone::PhoneFaults::garbleEvery, 20),
                       DownloadResult::End::kDone, true, 1},
            PolicyCase{"SentTwice",
                       Faults(&phone::PhoneFaults::doubleEvery, 20),
                       DownloadResult::End::kDone,
                       true,
                       {}},
            PolicyCase{"StrayByte",
                       Faults(&phone::PhoneFaults::strayEvery, 20),
                       DownloadResult::End::kDone,
                       true,
                       {}},
            PolicyCase{"LastReplySentTwice",
                       Faults(&phone::PhoneFaults::doubleEvery, 34),
                       DownloadResult::End::kDone,
                       true,
                       {}},
            // Late past the 100 ms read: waited for, and taken when it comes.
            PolicyCase{"EveryTwentiethLateBy250ms", Late(20, 250), DownloadResult::End::kDone, true,
                       0},
            PolicyCase{"EverySeventhLateBy300ms", Late(7, 300), DownloadResult::End::kDone, true,
                       0},
            // Late past the wait: asked again; the late reply comes in the wait of the request
            // that asked again, and the reply to that one after it, where none should be.
            PolicyCase{"OneLateBy1500ms", LateRead(20, 1500), DownloadResult::End::kDone, true, {}},
            // Every reply short: the one block is asked three more times, then kept as it came.
            PolicyCase{"EveryReplyShort", Faults(&phone::PhoneFaults::shortEvery, 1),
                       DownloadResult::End::kDone, false, 3, 0},
            // Ten blocks answered, then nothing: the command line's ends after a second
            // without a byte; the window's goes on through the blocks that never come.
            PolicyCase{"Silent", SilenceAfter(10), DownloadResult::End::kSilent, false, {}})),
    [](const testing::TestParamInfo<std::tuple<PolicyUnderTest, PolicyCase>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// Each bound of a policy counts one kind of trouble only: a short reply is asked again within
// blockRetries, a copy of the last reply is told apart within lastBlockChecks, and taking either
// bound away spoils only the download that needs it.
TEST(DownloadPolicyBounds, EachBoundsItsOwnTrouble) {
  const struct {
    const char* fault;
    phone::PhoneFaults faults;
    int DownloadPolicy::*bound;
    bool complete;
  } cases[] = {
      {"one short reply", ShortRead(5), &DownloadPolicy::blockRetries, false},
      {"one short reply", ShortRead(5), &DownloadPolicy::downloadRestarts, true},
      {"one short reply", ShortRead(5), &DownloadPolicy::lastBlockChecks, true},
      {"last reply sent twice", Faults(&phone::PhoneFaults::doubleEvery, 34),
       &DownloadPolicy::lastBlockChecks, false},
      {"last reply sent twice", Faults(&phone::PhoneFaults::doubleEvery, 34),
       &DownloadPolicy::blockRetries, true},
      {"last reply sent twice", Faults(&phone::PhoneFaults::doubleEvery, 34),
       &DownloadPolicy::downloadRestarts, true},
  };
  for (const auto& c : cases) {
    phone::PhoneOptions options = BfbPhone(phone::ColorDepth::kBlackWhite);
    options.faults = c.faults;
    CaptureRig rig(options);
    ASSERT_TRUE(rig.Started());
    DownloadPolicy policy;
    policy.*c.bound = 0;
    Picture picture;
    const DownloadResult result =
        DownloadScreen(rig.port, rig.ui, rig.ui, picture, kStart, *DepthOfDumpSize(1040), policy);
    const bool blockRetriesTaken = c.bound == &DownloadPolicy::blockRetries;
    const bool checksTaken = c.bound == &DownloadPolicy::lastBlockChecks;
    SCOPED_TRACE(std::string(c.fault) + (blockRetriesTaken ? ", no block retries"
                                         : checksTaken     ? ", no last-block checks"
                                                           : ", no restarts"));
    EXPECT_EQ(result.Complete(), c.complete);
    if (c.complete) {
      EXPECT_EQ(result.dumpText.substr(0, 2080), rig.ExpectedDumpText(1040));
    }
  }
}

}  // namespace
}  // namespace capture_testing
