#include "screenshot/screen_painter.h"

#include <algorithm>

#include "screenshot/decoders.h"
#include "screenshot/dump_text.h"

namespace {

constexpr std::size_t kScreenPixels =
    static_cast<std::size_t>(Picture::kScreenWidth) * Picture::kScreenHeight;
constexpr std::size_t kMonoStride = MonoRowBits(Picture::kScreenWidth);

}  // namespace

void ScreenPainter::Reset() {
  painted_ = false;
  text_.clear();
  picture_ = nullptr;
  bitCount_ = 0;
}

bool ScreenPainter::BuildsOnLastPass(std::string_view dumpText, const Picture& picture,
                                     bool useClearDisplay) const {
  if (!painted_ || picture_ != &picture) return false;
  if (picture.Width() != pictureWidth_ || picture.Height() != pictureHeight_) return false;
  if (FollowsClearDisplay(depth_.format) && useClearDisplay != useClearDisplay_) return false;
  return dumpText.size() >= text_.size() && dumpText.substr(0, text_.size()) == text_;
}

void ScreenPainter::Paint(std::string_view dumpText, Picture& picture, bool useClearDisplay) {
  if (BuildsOnLastPass(dumpText, picture, useClearDisplay)) {
    const std::size_t oldLength = text_.size();
    if (BitWise())
      PaintMonoBits(dumpText.substr(oldLength), picture);
    else
      PaintChangedBytes(dumpText, oldLength, picture, useClearDisplay);
    text_.append(dumpText.substr(oldLength));
  } else {
    StartOver(dumpText, picture, useClearDisplay);
  }
  pictureWidth_ = picture.Width();
  pictureHeight_ = picture.Height();
}

void ScreenPainter::StartOver(std::string_view dumpText, Picture& picture, bool useClearDisplay) {
  bitCount_ = 0;
  if (paintOver_ && picture.Width() == Picture::kScreenWidth &&
      picture.Height() == Picture::kScreenHeight) {
    if (BitWise())
      PaintMonoBits(dumpText, picture);  // counts the bits as it goes
    else
      PaintChangedBytes(dumpText, 0, picture, useClearDisplay);
  } else {
    PaintDumpText(depth_.format, dumpText, picture, useClearDisplay);
    if (BitWise())
      for (char c : dumpText) bitCount_ += HexDigitValue(c) < 0 ? 0 : 4;
  }
  text_.assign(dumpText);
  painted_ = true;
  picture_ = &picture;
  useClearDisplay_ = useClearDisplay;
}

// A full pass painted every bit past the old bit text white, as a missing bit: only the set
// bits that arrive now change a pixel. Painting over, the clear bits are painted too.
void ScreenPainter::PaintMonoBits(std::string_view newText, Picture& picture) {
  constexpr std::size_t shownBits = kMonoStride * Picture::kScreenHeight;
  for (char c : newText) {
    if (bitCount_ >= shownBits) return;
    const int value = HexDigitValue(c);
    if (value < 0) continue;
    for (int bit = 0; bit < 4; ++bit) {
      const bool set = (value >> (3 - bit) & 1) != 0;
      if (!set && !paintOver_) continue;
      const std::size_t r = bitCount_ + static_cast<std::size_t>(bit);
      const auto x = static_cast<int>(r % kMonoStride);
      const auto y = static_cast<int>(r / kMonoStride);
      if (x < Picture::kScreenWidth) picture.SetPixel(x, y, set ? kBlack : kWhite);
    }
    bitCount_ += 4;
  }
}

// A byte is two characters (a 4096-colour pixel four), so the pixels to repaint are those
// whose characters reach into the new text; the first of them may have had only part of its
// characters before.
void ScreenPainter::PaintChangedBytes(std::string_view dumpText, std::size_t oldLength,
                                      Picture& picture, bool useClearDisplay) const {
  const auto charsPerPixel = static_cast<std::size_t>(depth_.bitsPerPixel / 4);
  const std::size_t first = oldLength / charsPerPixel;
  const std::size_t end =
      std::min((dumpText.size() + charsPerPixel - 1) / charsPerPixel, kScreenPixels);
  for (std::size_t k = first; k < end; ++k) {
    const auto x = static_cast<int>(k % Picture::kScreenWidth);
    const auto y = static_cast<int>(k / Picture::kScreenWidth);
    picture.SetPixel(x, y, DumpPixel(depth_.format, dumpText, k, useClearDisplay));
  }
}
