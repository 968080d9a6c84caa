#pragma once
// The pixels of a screen that move by themselves (a clock, a blinking cursor, an animation),
// left out when two pictures are compared: two pictures show the same screen when they agree
// on every pixel no mask covers. A mask covers part of the phone's 101 x 80 picture; it is
// saved as boxes, each [left, top, width, height].

#include <array>
#include <vector>

#include "screenshot/picture.h"

struct MaskBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const MaskBox&, const MaskBox&) = default;
};

class ScreenMask {
 public:
  static constexpr int kWidth = Picture::kScreenWidth;
  static constexpr int kHeight = Picture::kScreenHeight;

  // Coordinates off the screen are left out.
  void Cover(int x, int y);
  void CoverBox(const MaskBox& box);
  void CoverRows(int top, int bottom);  // both included
  void Add(const ScreenMask& other);

  bool Covers(int x, int y) const;
  bool Empty() const;
  int CoveredPixels() const;

  // The covered pixels as boxes, runs of a row merged with the same run of the rows below.
  std::vector<MaskBox> Boxes() const;
  static ScreenMask FromBoxes(const std::vector<MaskBox>& boxes);

  friend bool operator==(const ScreenMask&, const ScreenMask&) = default;

 private:
  std::array<bool, kWidth * kHeight> covered_{};
};

// Pixels on which `a` and `b` differ outside `ignore`; pictures of different sizes differ on
// every pixel of the larger one.
int DifferingPixels(const Picture& a, const Picture& b, const ScreenMask& ignore);

// The pixels on which `a` and `b` differ.
ScreenMask ChangedPixels(const Picture& a, const Picture& b);
