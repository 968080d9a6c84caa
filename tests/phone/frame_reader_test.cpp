// Cutting frames out of what the host sends: garbage, pieces and lying lengths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/bfb_frame_reader.h"
#include "scripted_host.h"

namespace phone {
namespace {

using phone_test::FromHex;
using phone_test::Hex;

Bytes B(const std::string& hex) {
  const std::string raw = FromHex(hex);
  return Bytes(raw.begin(), raw.end());
}

std::string H(const Bytes& bytes) { return Hex(std::string(bytes.begin(), bytes.end())); }

struct ReaderCase {
  const char* name;
  std::vector<std::string> pieces;  // appended one after another
  std::vector<std::string> frames;  // what comes out, in order
  std::string junk;                 // what was skipped
  std::string left;                 // what stays waiting
};

TEST(BfbFrameReader, FindsFramesInWhateverArrives) {
  const ReaderCase cases[] = {
      {"one ping", {"02010314"}, {"02010314"}, "", ""},
      {"two frames in one read", {"0201031405010414"}, {"02010314", "05010414"}, "", ""},
      {"a frame in three pieces", {"02", "0103", "14"}, {"02010314"}, "", ""},
      {"garbage before", {"FF00130201031402"}, {"02010314"}, "FF0013", "02"},
      {"wrong check byte skipped", {"0201FF02010314"}, {"02010314"}, "0201FF", ""},
      {"unknown type skipped", {"0701061402010314"}, {"02010314"}, "07010614", ""},
      {"leave frame takes its extra line feed",
       {"060A0C61745E737177653D320D0A02010314"},
       {"060A0C61745E737177653D320D0A", "02010314"},
       "",
       ""},
      {"a line feed that has not come yet is not waited for",
       {"060A0C61745E737177653D320D"},
       {"060A0C61745E737177653D320D"},
       "",
       ""},
      {"a partial frame waits", {"020705022C1B"}, {}, "", "020705022C1B"},
      {"zero length never begins a frame", {"02000202010314"}, {"02010314"}, "020002", ""},
  };
  const auto now = Clock::now();
  for (const auto& c : cases) {
    BfbFrameReader reader;
    Bytes junk;
    std::vector<std::string> frames;
    for (const auto& piece : c.pieces) {
      const Bytes bytes = B(piece);
      reader.Append(bytes.data(), bytes.size(), now);
      while (auto frame = reader.Next(&junk)) frames.push_back(H(*frame));
    }
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(H(junk), c.junk) << c.name;
    EXPECT_EQ(H(reader.TakeRest()), c.left) << c.name;
  }
}

// A header that promises more than comes: once it has waited the idle time, its first byte
// goes, and a real frame that was swallowed by the promise is found after all.
TEST(BfbFrameReader, ALyingLengthCostsOnlyTheIdleTime) {
  BfbFrameReader reader;
  const auto start = Clock::now();
  const Bytes bytes = B("02070502010314");  // a memory-read header, then a whole ping
  reader.Append(bytes.data(), bytes.size(), start);
  Bytes junk;
  EXPECT_FALSE(reader.Next(&junk));
  const auto idle = std::chrono::milliseconds(50);
  ASSERT_EQ(reader.StaleAt(idle), start + idle);
  EXPECT_FALSE(reader.DropStale(start + idle - std::chrono::milliseconds(1), idle));

  std::vector<std::string> frames;
  Bytes dropped;
  while (auto byte = reader.DropStale(start + idle, idle)) {
    dropped.push_back(*byte);
    while (auto frame = reader.Next(&dropped)) frames.push_back(H(*frame));
  }
  EXPECT_EQ(frames, std::vector<std::string>{"02010314"});
  EXPECT_EQ(H(dropped), "020705");
  EXPECT_FALSE(reader.StaleAt(idle));
}

}  // namespace
}  // namespace phone
