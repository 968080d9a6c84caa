#pragma once
// The drawing the keypad screens share: filled and framed boxes, and a screen's chrome (a
// white body, the title bar on top and the soft key labels at the bottom), 101 x 80.

#include <string>

#include "screenshot/picture.h"

namespace phone {

inline constexpr int kScreenTitleHeight = 9;
inline constexpr int kSoftKeyTop = 72;

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kGrey{192, 192, 192};

void Fill(Picture& picture, int x, int y, int w, int h, Rgb colour);
void Frame(Picture& picture, int x, int y, int w, int h, Rgb colour);
Picture Chrome(const std::string& title, const std::string& left, const std::string& right);

}  // namespace phone
