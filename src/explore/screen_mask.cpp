/*
 * Keeps one flag for each screen pixel, row by row, and compares pictures with the flagged pixels
 * left out. Changes go through Cover, or through Add for a union, so coordinates off the screen
 * are dropped in one place. Boxes and FromBoxes turn the flags into rectangles for saving and back
 * into the same mask.
 */
#include "explore/screen_mask.h"

#include <algorithm>

void ScreenMask::Cover(int x, int y) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) covered_[y * kWidth + x] = true;
}

void ScreenMask::CoverBox(const MaskBox& box) {
  for (int y = box.top; y < box.top + box.height; ++y)
    for (int x = box.left; x < box.left + box.width; ++x) Cover(x, y);
}

// Rows 2 to 9 make a box of height 8; a bottom above the top covers nothing.
void ScreenMask::CoverRows(int top, int bottom) { CoverBox({0, top, kWidth, bottom - top + 1}); }

void ScreenMask::Add(const ScreenMask& other) {
  for (std::size_t i = 0; i < covered_.size(); ++i) covered_[i] = covered_[i] || other.covered_[i];
}

bool ScreenMask::Covers(int x, int y) const {
  // The bounds come before the index. Pixels off the screen count as uncovered, so larger pictures
  // are compared there too.
  return x >= 0 && x < kWidth && y >= 0 && y < kHeight && covered_[y * kWidth + x];
}

bool ScreenMask::Empty() const { return CoveredPixels() == 0; }

int ScreenMask::CoveredPixels() const {
  return static_cast<int>(std::count(covered_.begin(), covered_.end(), true));
}

std::vector<MaskBox> ScreenMask::Boxes() const {
  std::vector<MaskBox> boxes;
  // These are indexes, not pointers, because push_back may move the boxes.
  std::vector<std::size_t> open;  // boxes that end on the row above
  for (int y = 0; y < kHeight; ++y) {
    std::vector<std::size_t> nowOpen;
    for (int x = 0; x < kWidth;) {
      if (!Covers(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < kWidth && Covers(end, y)) ++end;
      const MaskBox run{x, y, end - x, 1};
      // Only a run with the same left edge and width extends a box: columns 10 to 14 on rows 2 and
      // 3 give {10, 2, 5, 2}, while a wider run on row 4 starts a new one.
      const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
        return boxes[i].left == run.left && boxes[i].width == run.width;
      });
      if (above != open.end()) {
        ++boxes[*above].height;
        nowOpen.push_back(*above);
      } else {
        boxes.push_back(run);
        nowOpen.push_back(boxes.size() - 1);
      }
      x = end;
    }
    // A box not extended on this row drops out, so a gap ends it.
    open = std::move(nowOpen);
  }
  return boxes;
}

ScreenMask ScreenMask::FromBoxes(const std::vector<MaskBox>& boxes) {
  ScreenMask mask;
  for (const MaskBox& box : boxes) mask.CoverBox(box);
  return mask;
}

int DifferingPixels(const Picture& a, const Picture& b, const ScreenMask& ignore) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return std::max(a.Width() * a.Height(), b.Width() * b.Height());
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!ignore.Covers(x, y) && !(a.Pixel(x, y) == b.Pixel(x, y))) ++differing;
  return differing;
}

ScreenMask ChangedPixels(const Picture& a, const Picture& b) {
  ScreenMask changed;
  // Only the area both pictures have is compared, and Cover drops what lies off the screen.
  for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
    for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y))) changed.Cover(x, y);
  return changed;
}
