/*
 * Looks rows up in the fixed speed table by linear search and hands out pointers and references
 * into it, which stay valid for the whole run and can be compared by address.
 */
#include "bfb/line_speeds.h"

#include <algorithm>
#include <vector>

std::vector<const LineSpeed*> OfferedHighSpeeds() {
  std::vector<const LineSpeed*> rows;
  for (const LineSpeed& row : kLineSpeeds)
    if (!row.speedFrame.empty()) rows.push_back(&row);
  // The table lists the fastest first; sorting gives 115200, 230400, 460800.
  std::sort(rows.begin(), rows.end(),
            [](const LineSpeed* a, const LineSpeed* b) { return a->baud < b->baud; });
  return rows;
}

std::span<const LineSpeed> LineSpeeds() { return kLineSpeeds; }

const LineSpeed* LineSpeedFor(std::int32_t baud) {
  for (const LineSpeed& row : kLineSpeeds)
    if (row.baud == baud) return &row;
  return nullptr;
}

const LineSpeed& LineSpeedOf(LineSpeedRole role) {
  // The first match wins, so kFastLine, which has two rows, gives 460800.
  for (const LineSpeed& row : kLineSpeeds)
    if (row.role == role) return row;
  return kLineSpeeds[0];
}

std::string SpeedList(std::span<const LineSpeed* const> speeds, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < speeds.size(); ++i) {
    // Appended piece by piece: GCC 12 at -O3 takes " " + a temporary for an overlapping copy.
    if (i + 1 == speeds.size() && i > 0) {
      text += ' ';
      text += last;
      text += ' ';
    } else if (i > 0) {
      text += ", ";
    }
    text += std::to_string(speeds[i]->baud);
  }
  return text;
}
