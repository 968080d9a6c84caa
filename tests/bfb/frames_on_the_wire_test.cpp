// Every BFB operation and developer button against the virtual phone: the frames that reach
// the phone (read off its trace), the messages shown and the BFB mode label. One row each.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bfb/bfb_mode.h"
#include "bfb/developer_steps.h"
#include "bfb/display_services.h"
#include "phone_line.h"
#include "screenshot/color_depth.h"

namespace {

using protocol_testing::Hex;
using protocol_testing::PhoneLine;
using Lines = std::vector<std::string>;

// The state the phone is put in before a row's action. The test body turns it into phone options:
// both kBfbMode values set startBfb, kBfbModeUnpatched alone clears patched, and kAtModeEchoOff
// alone sets echoOff.
enum class Start { kAtMode, kBfbMode, kBfbModeUnpatched, kAtModeEchoOff };

// One operation with everything it should cause. Empty `messages` or `labels` assert that none
// were seen, so {} and {""} differ: the second expects one message with no text, as
// RedirectDisplayNoAnswer does.
struct Row {
  const char* name;
  Start start;
  std::function<void(PhoneLine&)> action;
  // Needs at least one entry, since the test body takes back() of it to know how far to read the
  // trace.
  Lines heard;     // what the phone heard, in order (see PhoneLine::HeardUpTo)
  Lines messages;  // every message shown, in order
  Lines labels;    // the BFB mode label's changes, in order
  // Kept last with a default so that only rows about the display type spell it out. The
  // QueryDisplayType row relies on it: its expected message contains this 22.
  std::uint8_t displayType = 0x22;
};

// Frames spelt out here on purpose: a typo in a constant of the program shows as a difference.
const std::string kPing = "02010314";
// Goes out only after an answered ping: OpenedNotInBfbMode ends at the ping. ShowBfbOpenState
// pings twice before it, IsBfbOpen called directly only once.
const std::string kOpenCheck = "02070502040000000100";
// Sent without a ping before it, by SwitchToHighSpeed and ForceHighSpeed alike.
const std::string kSpeed = "010A0BC03131353230300DD22B";
// LeaveBfbMode follows this with a ping, which a phone back in AT mode hears as noise; QuitBfbMode
// sends this frame alone.
const std::string kLeave = "060A0C61745E737177653D320D0A";
// QueryDisplayType sends this at once, while the ShowDisplayType step pings first and sends
// nothing more when no answer comes.
const std::string kDisplayType = "05010414";
const std::string kBufferAddress = "05010407";

// Builds the trace entry for a frame the phone took, Rx("02010314") giving "RX 02010314". kRows
// calls this with the strings above while globals are initialised, in order of definition, so
// those strings must stay above the table.
std::string Rx(const std::string& hex) { return "RX " + hex; }
std::string Noise(const std::string& hex) { return "NOISE " + hex; }

// Fits only steps that take a port and the front end's roles. The step is a template argument, so
// the lambda captures nothing; steps with other parameters need a wrapper of their own, like those
// below.
template <void (*Step)(TATCommand&, const FrontEnd&)>
std::function<void(PhoneLine&)> Click() {
  return [](PhoneLine& line) { Step(line.port, line.ui.Roles()); };
}

// "DisplayType?" in the words the window gives it, the colour-depth table's.
std::function<void(PhoneLine&)> ShowDisplayType() {
  return [](PhoneLine& line) {
    developer_steps::ShowDisplayType(line.port, line.ui.Roles(), DeveloperDisplayTypeText);
  };
}

// The steps that report what they found of BFB mode, as the window's label would show it.
std::function<void(PhoneLine&)> StartBfb() {
  return [](PhoneLine& line) {
    developer_steps::StartBfbMode(line.port, line.ui.Roles(), line.ui.BfbModeLabel());
  };
}
std::function<void(PhoneLine&)> QuitBfb() {
  return [](PhoneLine& line) {
    developer_steps::QuitBfbMode(line.port);
    // QuitBfbMode gets no label to set, so the change the QuitBfb row expects comes from this
    // call.
    line.ui.BfbModeLabel()(false);
  };
}

// Rows list the full traffic, so an extra frame before the last one fails too. StartBfbInAtMode,
// for example, expects two pings joined in one noise entry, then "AT", the start command and a
// ping that is answered; the label goes false first and true at the end. With echo off, "AT" is
// heard twice, the start command never, and the label stays false.
const Row kRows[] = {
    {"PingBfb",
     Start::kBfbMode,
     [](PhoneLine& l) { EXPECT_TRUE(PingBfb(l.port)); },
     {Rx(kPing)},
     {},
     {}},
    {"IsBfbOpen",
     Start::kBfbMode,
     [](PhoneLine& l) { EXPECT_TRUE(IsBfbOpen(l.port)); },
     {Rx(kPing), Rx(kOpenCheck)},
     {},
     {}},
    {"SwitchToHighSpeed",
     Start::kBfbMode,
     [](PhoneLine& l) { EXPECT_TRUE(SwitchToHighSpeed(l.port, l.ui, l.ui)); },
     {Rx(kSpeed)},
     {},
     {}},
    {"LeaveBfbMode",
     Start::kBfbMode,
     [](PhoneLine& l) { EXPECT_TRUE(LeaveBfbMode(l.port)); },
     {Rx(kLeave), Noise(kPing)},
     {},
     {}},
    {"QueryDisplayType",
     Start::kBfbMode,
     [](PhoneLine& l) { EXPECT_EQ(QueryDisplayType(l.port, l.ui, l.ui), -1); },
     {Rx(kDisplayType)},
     {"Unknown Display Typ: 22 add this value to INI File"},
     {}},
    {"QueryDisplayBufferAddress",
     Start::kBfbMode,
     [](PhoneLine& l) { EXPECT_EQ(QueryDisplayBufferAddress(l.port), 0x123456u); },
     {Rx(kBufferAddress)},
     {},
     {}},

    {"StartBfbInAtMode",
     Start::kAtMode,
     StartBfb(),
     {Noise(kPing + kPing), Rx(Hex("AT\r")), Rx(Hex("at^sbfb=1\r")), Rx(kPing)},
     {},
     {"SetBfbModeLabel: false", "SetBfbModeLabel: true"}},
    {"StartBfbInBfbMode", Start::kBfbMode, StartBfb(), {Rx(kPing)}, {}, {"SetBfbModeLabel: true"}},
    {"StartBfbEchoOff",
     Start::kAtModeEchoOff,
     StartBfb(),
     {Noise(kPing + kPing), Rx(Hex("AT\r")), Rx(Hex("AT\r"))},
     {"Error starting BFB"},
     {"SetBfbModeLabel: false"}},
    {"QuitBfb", Start::kBfbMode, QuitBfb(), {Rx(kLeave)}, {}, {"SetBfbModeLabel: false"}},
    {"PingOk", Start::kBfbMode, Click<developer_steps::ShowPingResult>(), {Rx(kPing)}, {"ok"}, {}},
    {"PingNotOk",
     Start::kAtMode,
     Click<developer_steps::ShowPingResult>(),
     {Noise(kPing)},
     {"not ok"},
     {}},
    {"OpenedNotInBfbMode",
     Start::kAtMode,
     Click<developer_steps::ShowBfbOpenState>(),
     {Noise(kPing)},
     {"Error: not in BFB mode"},
     {}},
    {"OpenedPatched",
     Start::kBfbMode,
     Click<developer_steps::ShowBfbOpenState>(),
     {Rx(kPing), Rx(kPing), Rx(kOpenCheck)},
     {"BFB mode opened, good :)"},
     {}},
    {"OpenedUnpatched",
     Start::kBfbModeUnpatched,
     Click<developer_steps::ShowBfbOpenState>(),
     {Rx(kPing), Rx(kPing), Rx(kOpenCheck)},
     {"BFB mode not opened, you need an patch for your phone."},
     {}},
    {"HighSpeed", Start::kBfbMode, Click<developer_steps::ForceHighSpeed>(), {Rx(kSpeed)}, {}, {}},
    {"DisplayTypeBw",
     Start::kBfbMode,
     ShowDisplayType(),
     {Rx(kPing), Rx(kDisplayType)},
     {"b / w"},
     {},
     0x12},
    {"DisplayType256",
     Start::kBfbMode,
     ShowDisplayType(),
     {Rx(kPing), Rx(kDisplayType)},
     {"256 Farben"},
     {},
     0x21},
    {"DisplayType4096",
     Start::kBfbMode,
     ShowDisplayType(),
     {Rx(kPing), Rx(kDisplayType)},
     {"4096 Farben"},
     {},
     0x22},
    {"DisplayTypeUnknown",
     Start::kBfbMode,
     ShowDisplayType(),
     {Rx(kPing), Rx(kDisplayType)},
     {"unknown display"},
     {},
     0x33},
    {"DisplayTypeNotInBfbMode", Start::kAtMode, ShowDisplayType(), {Noise(kPing)}, {}, {}},
    {"BufferAddress",
     Start::kBfbMode,
     Click<developer_steps::ShowDisplayBufferAddress>(),
     {Rx(kPing), Rx(kBufferAddress)},
     {"1193046"},
     {}},
    {"BufferAddressNotInBfbMode",
     Start::kAtMode,
     Click<developer_steps::ShowDisplayBufferAddress>(),
     {Noise(kPing)},
     {},
     {}},
    {"RedirectDisplay",
     Start::kBfbMode,
     Click<developer_steps::ShowRedirectDisplayReply>(),
     {Rx("0501040D")},
     {"0502070D00"},
     {}},
    {"RestoreDisplay",
     Start::kBfbMode,
     Click<developer_steps::ShowRestoreDisplayReply>(),
     {Rx("0501040E")},
     {"0502070E00"},
     {}},
    {"RedirectDisplayNoAnswer",
     Start::kAtMode,
     Click<developer_steps::ShowRedirectDisplayReply>(),
     {Noise("0501040D")},
     {""},
     {}},
};

// Failure reports name the row instead of dumping its bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class FramesOnTheWire : public ::testing::TestWithParam<Row> {};

// Runs once per row, each with a virtual phone and line of its own, so no mode or trace carries
// over from one row to the next.
TEST_P(FramesOnTheWire, AsTheProtocolSays) {
  const Row& row = GetParam();
  phone::PhoneOptions options;
  options.startBfb = row.start == Start::kBfbMode || row.start == Start::kBfbModeUnpatched;
  // True for the AT mode rows as well; only the OpenedUnpatched row differs, and there the frames
  // match OpenedPatched while the message does not.
  options.patched = row.start != Start::kBfbModeUnpatched;
  options.faults.echoOff = row.start == Start::kAtModeEchoOff;
  options.displayType = row.displayType;
  // BufferAddress expects this value in decimal, 0x123456 being 1193046.
  options.bufferAddress = 0x123456;
  PhoneLine line(options, 57600);
  ASSERT_TRUE(line.Started());

  // Expectations inside an action do not stop the test, so the trace, messages and labels are
  // still compared after one fails.
  row.action(line);

  const std::string& last = row.heard.back();
  // Cuts the "RX " or "NOISE " prefix off the last expected entry, "NOISE 02010314" giving
  // "02010314", because HeardUpTo takes bare hex and returns entries with their prefix.
  EXPECT_EQ(line.HeardUpTo(last.substr(last.find(' ') + 1)), row.heard);
  EXPECT_EQ(line.ui.AllMessages(), row.messages);
  Lines labels;
  // The front end records other events in the same list, so only label changes are picked out, in
  // their order.
  for (const std::string& event : line.ui.events) {
    if (event.starts_with("SetBfbModeLabel")) labels.push_back(event);
  }
  EXPECT_EQ(labels, row.labels);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Protocol, FramesOnTheWire, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
