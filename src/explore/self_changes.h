#pragma once
// What a screen does by itself, learnt from pictures of it taken over a few seconds with no
// key pressed: the mask of the pixels that changed, and whether it never showed the same
// picture twice in a row (an animation). Three kinds of masks, each as wide as its cause:
//   the idle screen's: the whole rows its pixels changed in and two more on either side (a
//     clock's next minute changes other pixels), which every screen leaves out (a status row);
//     changes within a quarter of the screen's rows are a status row even when every picture
//     differs (a clock that ticks faster than the pictures come), never an animation;
//   another screen's: the 8 x 8 cells its pixels changed in (a blinking cursor);
//   an animation's: the box around every pixel it changed.

#include <vector>

#include "explore/screen_mask.h"

struct SelfChanges {
  ScreenMask mask;
  bool animated = false;
};

enum class MaskKind { kRows, kCells, kBox };

// `samples` in the order taken; `known` is left out of the comparison (the status rows).
SelfChanges LearnSelfChanges(const std::vector<Picture>& samples, const ScreenMask& known,
                             MaskKind kind);

// The rows `top` to `bottom` of a status row's changes, widened as the idle screen's are.
ScreenMask StatusRows(int top, int bottom);

// Whether the samples are still showing something new: the changed pixels of the last
// `settled` samples grew the mask of those before them.
bool StillChanging(const std::vector<Picture>& samples, const ScreenMask& known, int settled);
