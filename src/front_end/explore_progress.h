#pragma once
// What a front end shows of a menu exploration while it runs: a line, a label or a dialog's
// text each time a screen has been found, with where the exploration stands then.

struct ExploreStatus {
  int screens = 0;     // found so far
  int depth = 0;       // the deepest one's
  int untried = 0;     // moves still to try
  double seconds = 0;  // spent exploring, over every resumed run
};

class ExploreProgress {
 public:
  virtual ~ExploreProgress() = default;
  virtual void ScreenFound(const ExploreStatus& status) = 0;
};
