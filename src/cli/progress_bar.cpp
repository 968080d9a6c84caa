/*
 * Turns a position and a maximum into one line of text and keeps that line current on the
 * terminal. The setters store their value and go through Draw, which compares the new text with
 * the last one drawn.
 */
#include "cli/progress_bar.h"

#include <algorithm>

namespace {
constexpr int kCells = 40;
}

std::string ProgressBarText(int position, int maximum, int cells) {
  // A negative maximum becomes 0, which keeps the clamp's range valid and the divisions below
  // guarded.
  const long long top = std::max(maximum, 0);
  const long long at = std::clamp<long long>(position, 0, top);
  // Multiplied before dividing, in long long: 7272 of 16160 with 40 cells gives 290880 / 16160 =
  // 18 cells, and 45%.
  const long long filled = top > 0 ? at * cells / top : 0;
  const long long percent = top > 0 ? at * 100 / top : 0;
  std::string text = "[";
  text.append(static_cast<std::size_t>(filled), '#');
  text.append(static_cast<std::size_t>(cells - filled), '.');
  char figures[64];
  std::snprintf(figures, sizeof figures, "] %3lld%%  %lld/%lld", percent, at, top);
  return text + figures;
}

void ProgressBar::SetVisible(bool visible) {
  visible_ = visible;
  if (visible)
    Draw();
  else
    ClearLine();
}

void ProgressBar::SetMaximum(int maximum) {
  maximum_ = maximum;
  if (visible_) Draw();
}

void ProgressBar::SetPosition(int position) {
  position_ = position;
  if (visible_) Draw();
}

void ProgressBar::ClearLine() {
  if (!drawn_) return;
  std::fputs("\r\033[K", terminal_);
  std::fflush(terminal_);
  drawn_ = false;
  last_.clear();
}

void ProgressBar::Draw() {
  std::string text = ProgressBarText(position_, maximum_, kCells);
  // Hundreds of blocks, one call each: only a visible change reaches the terminal.
  if (drawn_ && text == last_) return;
  // The erase sequence after the text removes what a longer earlier line left behind.
  std::fprintf(terminal_, "\r%s\033[K", text.c_str());
  std::fflush(terminal_);
  drawn_ = true;
  last_ = std::move(text);
}
