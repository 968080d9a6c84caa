#pragma once
// The download's progress bar on a terminal: one line that is redrawn in place with a
// carriage return. Other output (log lines, messages) first calls ClearLine, so that a line
// never lands in the middle of the bar; the bar comes back at the next position.

#include <cstdio>
#include <string>

// "[#########...........]  45%  7272/16160" for `position` of `maximum`, with `cells` cells;
// a position outside 0..maximum is drawn at the nearer end, a maximum below 1 as empty.
std::string ProgressBarText(int position, int maximum, int cells);

class ProgressBar {
 public:
  explicit ProgressBar(std::FILE* terminal) : terminal_(terminal) {}
  ~ProgressBar() { ClearLine(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void SetVisible(bool visible);
  void SetMaximum(int maximum);
  void SetPosition(int position);
  // Takes the bar off the screen until the next draw.
  void ClearLine();

 private:
  void Draw();

  std::FILE* terminal_;
  bool visible_ = false;
  bool drawn_ = false;
  int maximum_ = 100;
  int position_ = 0;
  std::string last_;
};
