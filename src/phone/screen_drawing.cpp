/*
 * Sets pixels one by one to paint solid rectangles, and composes outlines and the common screen
 * background from those rectangles with text drawn on top.
 */
#include "phone/screen_drawing.h"

#include "phone/small_font.h"

namespace phone {

void Fill(Picture& picture, int x, int y, int w, int h, Rgb colour) {
  for (int row = y; row < y + h; ++row)
    for (int column = x; column < x + w; ++column) picture.SetPixel(column, row, colour);
}

// The edges lie inside the box: with x = 10 and w = 5 the right one is column 14.
void Frame(Picture& picture, int x, int y, int w, int h, Rgb colour) {
  Fill(picture, x, y, w, 1, colour);
  Fill(picture, x, y + h - 1, w, 1, colour);
  Fill(picture, x, y, 1, h, colour);
  Fill(picture, x + w - 1, y, 1, h, colour);
}

Picture Chrome(const std::string& title, const std::string& left, const std::string& right) {
  constexpr int kWidth = Picture::kScreenWidth;
  constexpr int kHeight = Picture::kScreenHeight;
  Picture picture(kWidth, kHeight);
  Fill(picture, 0, 0, kWidth, kHeight, kWhite);
  Fill(picture, 0, 0, kWidth, kScreenTitleHeight, kNavy);
  DrawText(picture, 2, 2, title, kWhite);
  Fill(picture, 0, kSoftKeyTop, kWidth, kHeight - kSoftKeyTop, kGrey);
  DrawText(picture, 2, kSoftKeyTop + 2, left, kBlack);
  // Aligned to the right: a label 11 pixels wide starts at 101 - 2 - 11 = 88 and ends at column
  // 98.
  DrawText(picture, kWidth - 2 - TextWidth(right), kSoftKeyTop + 2, right, kBlack);
  return picture;
}

}  // namespace phone
