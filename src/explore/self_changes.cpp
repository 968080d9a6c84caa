#include "explore/self_changes.h"

#include <algorithm>

namespace {

constexpr int kCell = 8;
// A clock's next tick may change rows this one left alone (the top of a 4 that was a 1): the
// rows are widened by this many on either side.
constexpr int kRowMargin = 2;
// The most rows a status row's changes span: a clock that ticks between every two pictures
// (captures slower than its tick) changes every picture, yet within these it is a status row,
// not an animation.
constexpr int kMostStatusRows = ScreenMask::kHeight / 4;

ScreenMask Changes(const std::vector<Picture>& samples, std::size_t end, const ScreenMask& known,
                   bool* everyPairDiffers) {
  ScreenMask changed;
  bool allDiffer = end > 1;
  for (std::size_t i = 1; i < end; ++i) {
    if (DifferingPixels(samples[i - 1], samples[i], known) == 0) {
      allDiffer = false;
      continue;
    }
    ScreenMask pair = ChangedPixels(samples[i - 1], samples[i]);
    changed.Add(pair);
  }
  if (everyPairDiffers) *everyPairDiffers = allDiffer;
  return changed;
}

}  // namespace

SelfChanges LearnSelfChanges(const std::vector<Picture>& samples, const ScreenMask& known,
                             MaskKind kind) {
  SelfChanges learnt;
  const ScreenMask changed = Changes(samples, samples.size(), known, &learnt.animated);
  if (changed.Empty()) return learnt;
  int top = ScreenMask::kHeight, bottom = -1, left = ScreenMask::kWidth, right = -1;
  for (int y = 0; y < ScreenMask::kHeight; ++y)
    for (int x = 0; x < ScreenMask::kWidth; ++x)
      if (changed.Covers(x, y) && !known.Covers(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
        if (kind == MaskKind::kCells)
          learnt.mask.CoverBox({x / kCell * kCell, y / kCell * kCell, kCell, kCell});
      }
  if (bottom < 0) return learnt;
  if (kind == MaskKind::kRows && bottom - top + 1 <= kMostStatusRows) learnt.animated = false;
  if (kind == MaskKind::kRows) learnt.mask = StatusRows(top, bottom);
  if (kind == MaskKind::kBox || learnt.animated)
    learnt.mask.CoverBox({left, top, right - left + 1, bottom - top + 1});
  return learnt;
}

ScreenMask StatusRows(int top, int bottom) {
  ScreenMask rows;
  rows.CoverRows(top - kRowMargin, bottom + kRowMargin);
  return rows;
}

bool StillChanging(const std::vector<Picture>& samples, const ScreenMask& known, int settled) {
  if (static_cast<int>(samples.size()) <= settled) return true;
  const std::size_t before = samples.size() - static_cast<std::size_t>(settled);
  ScreenMask earlier = Changes(samples, before, known, nullptr);
  const ScreenMask all = Changes(samples, samples.size(), known, nullptr);
  earlier.Add(known);
  for (int y = 0; y < ScreenMask::kHeight; ++y)
    for (int x = 0; x < ScreenMask::kWidth; ++x)
      if (all.Covers(x, y) && !earlier.Covers(x, y)) return true;
  return false;
}
