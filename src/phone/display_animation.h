#pragma once
// DisplayAnimation: the changing display of an animated phone (--animate). Frame n (from 1) is
// the phone's picture with two things drawn over it, straight into the buffer's values:
//   - a bar, kBarWidth pixels wide and the display's height, in the colour nearest black; its
//     left edge is at x = kBarStep (n - 1) modulo 101 and it wraps around the right edge;
//   - the frame number, n modulo 1000000 as six decimal digits of 3 x 5 pixels, in the colour
//     nearest black on a box in the colour nearest white, 25 x 7 pixels in the top-left corner.
// Consecutive frames therefore always differ, in every colour depth.

#include <cstdint>
#include <vector>

#include "phone/virtual_phone.h"
#include "screenshot/picture.h"

namespace phone {

class DisplayAnimation {
 public:
  static constexpr int kBarWidth = 4;
  static constexpr int kBarStep = 3;

  DisplayAnimation(const Picture& picture, ColorDepth depth, bool clearDisplay);

  // The display buffer of frame `number` (number >= 1).
  std::vector<std::uint8_t> Frame(unsigned number) const;

 private:
  ColorDepth depth_;
  std::vector<std::uint8_t> base_;
  unsigned ink_;
  unsigned paper_;
};

}  // namespace phone
