#pragma once
// ScreenPainter: paints a dump text that grows block by block, doing only the work that the
// new text brings. After every Paint the picture is exactly what a full pass
// (PaintDumpText) over the same text would leave, but only the new characters are parsed and
// only the pixels whose bytes they change are written.
//
// A pass falls back to a full pass when the painter cannot build on the last one:
//   - the first pass, and the first after Reset;
//   - a text that does not begin with the text painted last (compared, never assumed);
//   - another picture than last time (told apart by address), or the picture's size changed;
//   - a depth whose colours follow "Use Clear Display" (256 colours): it differs from the last
//     pass.
// Between passes nothing else may paint the picture; a change that keeps its size is not
// noticed (call Reset after one). The painter keeps a copy of the text painted last.
//
// Painting over (SetPaintOver): where a full pass would be, a picture of the screen's size
// gets only the pixels the text covers, and keeps the rest as it was; the passes that build on
// it paint every pixel their new text covers. The live view paints each frame over the one
// before this way, so the picture changes where the new frame has arrived instead of going
// blank first. A picture of another size still gets a full pass.

#include <cstddef>
#include <string>
#include <string_view>

#include "screenshot/color_depth.h"
#include "screenshot/picture.h"

class ScreenPainter {
 public:
  explicit ScreenPainter(const ColorDepth& depth) : depth_(depth) {}

  const ColorDepth& Depth() const { return depth_; }

  void Paint(std::string_view dumpText, Picture& picture, bool useClearDisplay);

  // The next Paint is a full pass.
  void Reset();

  void SetPaintOver(bool paintOver) { paintOver_ = paintOver; }

 private:
  // One bit a pixel (black and white): painted bit by bit as the bits arrive.
  bool BitWise() const { return depth_.bitsPerPixel == 1; }
  bool BuildsOnLastPass(std::string_view dumpText, const Picture& picture,
                        bool useClearDisplay) const;
  void PaintMonoBits(std::string_view newText, Picture& picture);
  void StartOver(std::string_view dumpText, Picture& picture, bool useClearDisplay);
  void PaintChangedBytes(std::string_view dumpText, std::size_t oldLength, Picture& picture,
                         bool useClearDisplay) const;

  ColorDepth depth_;
  bool paintOver_ = false;
  bool painted_ = false;
  std::string text_;
  const Picture* picture_ = nullptr;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  bool useClearDisplay_ = false;
  std::size_t bitCount_ = 0;  // black and white: bits in the bit text of text_
};
