// The frame codec on a real pseudo-terminal: what SendHexFrame puts on the wire, what
// CaptureReply takes off it, and how BytesToHex renders it.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bfb/hex_frame.h"
#include "pty_pair.h"
#include "recording_front_end.h"
#include "serial/tat_command.h"

namespace {

using testing_support::PtyPair;

// A port on the slave side of a pty with the exchange time-outs (reads wait up to 100 ms), as
// after the first SendAndWait of a run.
struct PortOnPty {
  PortOnPty() {
    port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);
    EXPECT_TRUE(port.OpenPort());
  }
  PtyPair pty;
  RecordingFrontEnd ui;
  TATCommand port{&ui};
};

std::string Bytes(std::initializer_list<unsigned char> list) {
  return std::string(list.begin(), list.end());
}

TEST(SendHexFrame, PutsTheBytesOfTheTextOnTheWire) {
  struct Case {
    const char* text;
    std::string wire;
  };
  const Case cases[] = {
      {"02010314", Bytes({0x02, 0x01, 0x03, 0x14})},
      {"0201031", Bytes({0x02, 0x01, 0x03})},  // the odd last character is ignored
      {"ff", Bytes({0xFF})},                   // lower case is hexadecimal too
      {"0g", Bytes({0x00})},                   // not a hexadecimal pair
      {"-1 1x77F", Bytes({0x00, 0x00, 0x00, 0x7F})},
      {"060A0C61745E737177653D320D0A",  // length byte 0A, yet all 14 bytes go out
       Bytes({0x06, 0x0A, 0x0C, 0x61, 0x74, 0x5E, 0x73, 0x71, 0x77, 0x65, 0x3D, 0x32, 0x0D, 0x0A})},
  };
  PortOnPty line;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SendHexFrame(line.port, c.text);
    EXPECT_EQ(BytesToHex(line.pty.ReadExactly(c.wire.size())), BytesToHex(c.wire));
  }
  // Nothing beyond the expected bytes was written.
  EXPECT_EQ(line.pty.ReadAvailable(), "");
  EXPECT_EQ(line.ui.AllMessages(), std::vector<std::string>{});
}

TEST(SendHexFrame, EmptyTextWritesNothingButOpensTheConfiguredPort) {
  PtyPair pty;
  RecordingFrontEnd ui;
  TATCommand port{&ui};
  port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);
  ASSERT_FALSE(port.IsOpen());
  SendHexFrame(port, "");
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(pty.ReadAvailable(), "");
  EXPECT_EQ(ui.AllMessages(), std::vector<std::string>{});
}

TEST(SendHexFrame, TextOfMoreThanAThousandBytesGoesOutWhole) {
  PortOnPty line;
  std::string text;
  for (int i = 0; i < 1001; ++i) text += "A5";
  text += "5A";
  SendHexFrame(line.port, text);
  const std::string wire = line.pty.ReadExactly(1002);
  ASSERT_EQ(wire.size(), 1002u);
  EXPECT_EQ(wire.find_first_not_of('\xA5'), 1001u);
  EXPECT_EQ(wire.back(), '\x5A');
}

TEST(BytesToHex, RendersEveryByteAsTwoUpperCaseDigits) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  const Case cases[] = {
      {"", ""},
      {Bytes({0x02, 0x02, 0x00, 0x14, 0xAA}), "02020014AA"},  // the zero byte stays
      {Bytes({0x00}), "00"},
      {Bytes({0x0F, 0xF0, 0xAB, 0xff}), "0FF0ABFF"},
      {"\r\r\nOK\r\n", "0D0D0A4F4B0D0A"},
  };
  for (const Case& c : cases) EXPECT_EQ(BytesToHex(c.bytes), c.text) << c.text;
}

TEST(CaptureReply, TakesOneReadOfWhatTheLineDelivers) {
  PortOnPty line;

  EXPECT_EQ(CaptureReply(line.port), "") << "no answer is the empty reply";

  line.pty.Write(Bytes({0x02, 0x02, 0x00, 0x14, 0xAA}));
  EXPECT_EQ(BytesToHex(CaptureReply(line.port)), "02020014AA");

  // At most 1024 bytes per capture; the rest waits in the input queue for the next read.
  line.pty.Write(std::string(1500, '\x11'));
  const std::string first = CaptureReply(line.port);
  const std::string rest = CaptureReply(line.port);
  EXPECT_EQ(first.size(), 1024u);
  EXPECT_EQ(rest.size(), 476u);
  EXPECT_EQ((first + rest).find_first_not_of('\x11'), std::string::npos);
  EXPECT_EQ(line.ui.messages, std::vector<std::string>{});
}

// Replies read as they come: a capture ends once the frame is whole by its length byte, takes
// what already waits behind it (a reply sent twice stays visible), and leaves what comes later
// to the next capture; a short frame or silence ends at the 100 ms time-out as before.
TEST(CaptureReply, ReadAsItComesEndsWithTheWholeFrame) {
  using namespace std::chrono_literals;
  struct Piece {
    std::string bytes;
    std::chrono::milliseconds after;  // after the piece before
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::vector<std::string> captures;  // hex, one capture after the other
  };
  const Case cases[] = {
      {"whole at once", {{Bytes({0x02, 0x02, 0x00, 0x14, 0xAA}), 0ms}}, {"02020014AA"}},
      {"in two pieces",
       {{Bytes({0x02, 0x02}), 0ms}, {Bytes({0x00, 0x14, 0xAA}), 30ms}},
       {"02020014AA"}},
      {"sent twice at once",
       {{Bytes({0x02, 0x02, 0x00, 0x14, 0xAA, 0x02, 0x02, 0x00, 0x14, 0xAA}), 0ms}},
       {"02020014AA02020014AA"}},
      {"a late byte is the next capture's",
       {{Bytes({0x02, 0x02, 0x00, 0x14, 0xAA}), 0ms}, {Bytes({0xEE}), 300ms}},
       {"02020014AA", "EE"}},
      {"short: what came by the time-out", {{Bytes({0x02, 0x02, 0x00}), 0ms}}, {"020200", ""}},
      {"nothing", {}, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortOnPty line;
    line.port.SetReplyDriven(true);
    std::thread phone([&] {
      for (const Piece& piece : c.pieces) {
        std::this_thread::sleep_for(piece.after);
        line.pty.Write(piece.bytes);
      }
    });
    std::vector<std::string> captured;
    for (std::size_t n = 0; n < c.captures.size(); ++n) {
      // A later capture that is to find something waits for the phone to send it.
      if (n > 0 && !c.captures[n].empty()) {
        ASSERT_TRUE(line.pty.WaitForInputAtSlave());
      }
      captured.push_back(BytesToHex(CaptureReply(line.port)));
    }
    phone.join();
    EXPECT_EQ(captured, c.captures);
    EXPECT_EQ(line.port.Timeouts(), kExchangeTimeouts);
  }
}

}  // namespace
