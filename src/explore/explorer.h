#pragma once
// The exploration of a phone's menus as a sequence of steps, each a picture seen and what to
// do before the next one: press keys, or look again after a wait. It knows nothing of the line:
// explore_run.h takes the pictures and presses the keys.
//
// It starts with E (end, short) at the idle screen, the root. Each new screen is looked at for
// a while with no key pressed (ExploreSettings::learnMs, the idle screen three times as long,
// for a clock to tick), and what changes by itself is masked (self_changes.h). Then, breadth
// first, each screen is tried with each key: a move that leads to a known screen is recorded as
// a move, one that leads to a picture no screen agrees with (once it is stable: two pictures in
// a row agree, or the cap of pictures is reached) adds a screen with its path and depth. To try
// a move the exploration gets to its screen by E and the screen's path, by the screen's path
// alone from the idle screen just reached by E (reached otherwise, the phone may remember a
// selection that its picture does not show), or, when the moves found lead there with fewer keys,
// by those (then the picture is checked first, and E and the path are taken when it is not the
// screen). A digit, * or # is never pressed at the idle screen; E is the only key pressed on its
// own way back.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "explore/atlas.h"
#include "explore/explore_keys.h"
#include "front_end/explore_progress.h"

struct ExploreSettings {
  std::string keys = kDefaultExploreKeys;  // checked by ExploreKeysProblem
  std::vector<std::string> avoid;          // paths of screens never entered
  int maxDepth = -1;                       // deepest screen whose moves are tried; -1: no bound
  int maxScreens = 500;
  double maxSeconds = 0;   // 0: no bound
  int learnMs = 1000;      // a new screen is watched this long; the idle screen three times as long
  int stablePictures = 6;  // most pictures taken after keys while waiting for a stable picture
  int lookAgainMs = 100;   // the wait before another picture of a picture not yet stable
};

// What the exploration asks for before the next picture.
struct ExploreStep {
  enum class Kind { kKeys, kLookAgain, kDone };
  Kind kind = Kind::kDone;
  std::string keys;  // kKeys
  int waitMs = 0;    // kLookAgain
};

enum class ExploreEnd {
  kUnderWay,
  kFinished,     // every move tried
  kDepthBound,   // every move tried but those of the deepest screens (--depth)
  kScreenBound,  // --max-screens
  kTimeBound,    // --minutes
  kStopped,      // a signal, a cancel
  kFailed,       // the phone: Explorer::Problem() or the session's failure says why
};

class Explorer {
 public:
  // `atlas` empty: a fresh start; else the exploration goes on with its untried moves.
  Explorer(ExploreSettings settings, Atlas atlas);

  // The keys before the first picture; `now` in seconds of a steady clock, as for Seen.
  ExploreStep Start(double now);
  // The picture taken after the last step, and the next step.
  ExploreStep Seen(const Picture& picture, double now);
  // Ends the exploration where it is; the move under way is untried again.
  void Stop(ExploreEnd why, const std::string& problem = {});

  ExploreEnd End() const { return end_; }
  const std::string& Problem() const { return problem_; }
  ExploreStatus Status(double now) const;
  // Screens learnt since the last call (for a progress line a screen).
  int TakeNewScreens();
  // The atlas so far, the untried moves and the time spent included.
  Atlas Result(double now) const;

 private:
  enum class Phase { kLearning, kArriving, kVerifying };
  void Enqueue(int screen);
  ExploreStep PlanNext(double now);
  ExploreStep Navigate(UntriedMove move, bool reset);
  ExploreStep KeepLearning(double now);
  void LearnFromSamples();
  ExploreStep Arrived(const Picture& picture, double now);
  ExploreStep Keys(std::string keys);
  bool Avoided(const std::string& path) const;
  void Record(int to);
  // After E alone: whether `picture` is the idle screen with its status rows changed further
  // (they are added to the status mask then).
  bool ClockMovedOn(const Picture& picture);

  ExploreSettings settings_;
  Atlas atlas_;
  std::deque<UntriedMove> queue_;
  std::vector<UntriedMove> beyondDepth_;
  std::optional<UntriedMove> inFlight_;
  std::optional<int> here_;
  bool endedWithEnd_ = false;  // the last keys pressed ended with E
  bool onlyEnd_ = false;       // they were E alone
  bool freshIdle_ = false;     // here_ is the idle screen, reached by E
  Phase phase_ = Phase::kLearning;
  int learning_ = 0;
  double learningSince_ = 0;
  double arrivedSince_ = 0;
  std::vector<Picture> samples_;
  std::optional<int> target_;  // kVerifying: the screen the route should have led to
  bool checkingRoot_ = false;  // kArriving after a resume's first E: no move under way
  double startedAt_ = 0;
  bool started_ = false;
  double secondsBefore_ = 0;
  int newScreens_ = 0;
  ExploreEnd end_ = ExploreEnd::kUnderWay;
  std::string problem_;
};
