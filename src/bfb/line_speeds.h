#pragma once
// Every line speed the phone is talked to at on the way into, through and out of BFB mode, one
// row a speed: the speed frame that asks the phone for it (where there is one) with the
// phone's two answers, its part in BFB mode, and where the search for a phone a killed run
// left in BFB mode tries it. Everything that changes the line's speed or names these speeds
// reads this table, so that another speed is a row.
//
// A speed frame is type 01, length 0A, check 0B, then C0 and the speed's six ASCII digits and
// three closing bytes, all fixed. The phone answers with the same frame carrying CC in place
// of C0 when it takes the speed (and then listens at it), CF when it refuses it. The closing
// bytes follow no rule that holds for all three frames, so the frames are kept whole.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class LineSpeedRole {
  kFastLine,   // asked for after the memory check when a request names it
  kHighSpeed,  // the speed frame of every capture after the memory check, and the fallback
  kBfbEntry,   // where the phone listens after "at^sbfb=1"
  kOldPhone,   // an old phone's speed, in AT mode and in BFB mode
};

struct LineSpeed {
  std::int32_t baud;
  LineSpeedRole role;
  std::string_view speedFrame;  // empty: the phone is never asked for it by frame
  std::string_view accepted;    // the phone's answer when it takes the speed
  std::string_view refused;     // and when it does not
  // The place in the search for a phone left in BFB mode: 1 first. The usual search tries
  // the rows with a place; a fast line is tried, before them, only after a run asked for it.
  int strandedPlace;
};

inline constexpr LineSpeed kLineSpeeds[] = {
    {460800, LineSpeedRole::kFastLine, "010A0BC03436303030304A902B", "010A0BCC3436303030304A902B",
     "010A0BCF3436303030304A902B", 0},
    {230400, LineSpeedRole::kFastLine, "010A0BC03233303030300F902B", "010A0BCC3233303030300F902B",
     "010A0BCF3233303030300F902B", 0},
    {115200, LineSpeedRole::kHighSpeed, "010A0BC03131353230300DD22B", "010A0BCC3131353230300DD22B",
     "010A0BCF3131353230300DD22B", 1},
    {57600, LineSpeedRole::kBfbEntry, "", "", "", 2},
    {19200, LineSpeedRole::kOldPhone, "", "", "", 3},
};

std::span<const LineSpeed> LineSpeeds();

// The row of `baud`, nullptr when the table has none.
const LineSpeed* LineSpeedFor(std::int32_t baud);

// The one row of a role (kHighSpeed, kBfbEntry, kOldPhone).
const LineSpeed& LineSpeedOf(LineSpeedRole role);

// The speeds a request may ask BFB mode for after the memory check: the rows with a speed
// frame, slowest first.
std::vector<const LineSpeed*> OfferedHighSpeeds();

// Speeds as a sentence names them: "115200, 57600 or 19200" (`last` is the word before the
// last one).
std::string SpeedList(std::span<const LineSpeed* const> speeds, std::string_view last);
