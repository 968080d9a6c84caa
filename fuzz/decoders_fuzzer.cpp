// The decoders and the incremental ScreenPainter on any dump text. The input is a small script:
// its first byte picks the colour depth (low two bits, 3 reads as 4096 colours) and whether
// "Use Clear Display" starts ticked (bit 2); every following line is one step, after which the
// painter paints the text so far:
//   "=text"  the dump text becomes "text" (not a growth of the last one)
//   "~"      "Use Clear Display" flips
//   "^"      the painter is reset
//   "#"      the painter paints the other of two pictures from now on
//   "%"      the current picture is resized behind the painter's back, as another owner might
//   "*nnn"   the block "nnn" (any text) is appended as many times as its first byte says
//   anything else is appended to the dump text as it is
// After every step the picture must equal what one full pass over the same text would have made
// of the picture as the step found it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "screenshot/color_depth.h"
#include "screenshot/dump_text.h"
#include "screenshot/picture.h"
#include "screenshot/pixel_format.h"
#include "screenshot/screen_painter.h"

namespace {

// Black and white, 256 colours, and 4096 colours twice.
const ColorDepth& DepthOf(std::uint8_t b) {
  return kColorDepths[std::min<std::size_t>(b & 3, std::size(kColorDepths) - 1)];
}

// `before` is the picture as the step found it; a full pass over it must leave what the painter
// left.
void CheckFullPass(PixelFormat format, std::string_view text, Picture before,
                   const Picture& painted, bool useClearDisplay) {
  PaintDumpText(format, text, before, useClearDisplay);
  FUZZ_CHECK(painted == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ColorDepth& depth = DepthOf(data[0]);
  const PixelFormat format = depth.format;
  bool useClearDisplay = (data[0] & 4) != 0;
  std::string_view script(reinterpret_cast<const char*>(data) + 1, size - 1);

  ScreenPainter painter(depth);
  Picture pictures[2];
  int current = 0;
  std::string text;

  // The bit text and the byte reader on the whole script as it is.
  const std::string bits = HexToBits(script);
  FUZZ_CHECK(bits.size() % 4 == 0 && bits.size() <= 4 * script.size());
  FUZZ_CHECK(DumpByte(script, script.size()) == 0);

  // Each step costs two full passes; a bounded script keeps the target fast enough to explore.
  constexpr int kMaxSteps = 24;
  for (int steps = 0; steps < kMaxSteps && !script.empty(); ++steps) {
    const std::size_t end = script.find('\n');
    const std::string_view step = script.substr(0, end);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);

    if (!step.empty() && step[0] == '=') {
      text.assign(step.substr(1));
    } else if (step == "~") {
      useClearDisplay = !useClearDisplay;
    } else if (step == "^") {
      painter.Reset();
    } else if (step == "#") {
      current = 1 - current;
    } else if (step == "%") {
      Picture& p = pictures[current];
      p.Resize(p.Width() == 50 ? Picture::kScreenWidth : 50, 40);
    } else if (step.size() > 1 && step[0] == '*') {
      const std::string_view block = step.substr(2);
      // Twice the largest dump is as far as a decoder ever reads; more only costs time.
      constexpr std::size_t kEnoughText = 4 * 16182;
      for (int i = static_cast<std::uint8_t>(step[1]); i > 0 && text.size() < kEnoughText; --i) {
        text.append(block);
      }
    } else {
      text.append(step);
    }
    const Picture before = pictures[current];
    painter.Paint(text, pictures[current], useClearDisplay);
    CheckFullPass(format, text, before, pictures[current], useClearDisplay);
  }
  return 0;
}
