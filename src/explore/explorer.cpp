/*
 * Runs the exploration as a state machine: Start gives the first keys, then Seen takes one picture
 * at a time and returns the next step. A new screen is sampled, masked and its moves queued; after
 * that PlanNext takes the front move and Navigate picks the keys that reach it. Arrived identifies
 * the picture that follows, or first checks a shortcut before the move's own key is pressed. A
 * move off the queue stays in inFlight_ until Record files it or Stop puts it back, so none is
 * lost. A default step (kDone) goes out once end_ is set.
 */
#include "explore/explorer.h"

#include <algorithm>
#include <utility>

#include "explore/self_changes.h"

namespace {

// The idle screen is watched this many times as long as the others: its clock must tick.
constexpr int kRootLearnFactor = 3;
// A new screen is watched for at least so many pictures, and until the last few of them
// showed nothing new (an animation that has run through its pictures), or the most.
constexpr std::size_t kFewestSamples = 6;
constexpr int kSettledSamples = 4;
constexpr std::size_t kMostSamples = 60;
constexpr int kSamplesPerLearning = 8;

// E alone always leads to the idle screen: a picture after it that differs from the idle
// screen's only in its top rows shows a clock that did not tick while the idle screen was
// watched (a minute's clock); those rows join the status mask.
constexpr int kStatusRows = 16;

}  // namespace

Explorer::Explorer(ExploreSettings settings, Atlas atlas)
    : settings_(std::move(settings)), atlas_(std::move(atlas)) {
  settings_.keys = ExploreKeysAsNamed(settings_.keys);
  // Time from earlier runs counts in Status and Result, but not towards maxSeconds, which measures
  // from startedAt_.
  secondsBefore_ = atlas_.seconds;
  if (atlas_.keys.empty()) atlas_.keys = settings_.keys;
  // The untried moves are sorted again by this run's depth bound: with maxDepth 2 a move from a
  // screen at depth 2 waits in beyondDepth_, and a later run with a higher bound queues it.
  // move.from has to be an index into the atlas's screens.
  for (const UntriedMove& move : atlas_.untried) {
    const AtlasScreen& from = atlas_.screens[static_cast<std::size_t>(move.from)];
    if (settings_.maxDepth >= 0 && from.depth >= settings_.maxDepth)
      beyondDepth_.push_back(move);
    else
      queue_.push_back(move);
  }
  atlas_.untried.clear();
}

ExploreStep Explorer::Start(double now) {
  startedAt_ = now;
  started_ = true;
  if (atlas_.screens.empty()) {
    phase_ = Phase::kLearning;
  } else {
    // A resumed atlas has its idle screen already, so the first picture is only checked against
    // it.
    phase_ = Phase::kArriving;
    checkingRoot_ = true;
  }
  samples_.clear();
  return Keys("E");
}

ExploreStep Explorer::Keys(std::string keys) {
  // Both flags describe the keys that precede the next picture; Arrived reads them, so key steps
  // have to be made here.
  endedWithEnd_ = !keys.empty() && keys.back() == 'E';
  onlyEnd_ = keys == "E";
  ExploreStep step;
  step.kind = ExploreStep::Kind::kKeys;
  step.keys = std::move(keys);
  return step;
}

bool Explorer::Avoided(const std::string& path) const {
  return std::find(settings_.avoid.begin(), settings_.avoid.end(), path) != settings_.avoid.end();
}

void Explorer::Enqueue(int screen) {
  const AtlasScreen& shown = atlas_.screens[static_cast<std::size_t>(screen)];
  for (const char key : settings_.keys) {
    if (screen == 0 && DialsAtIdle(key)) continue;
    const std::string path = shown.path + key;
    if (Avoided(path)) {
      if (std::find(atlas_.avoided.begin(), atlas_.avoided.end(), path) == atlas_.avoided.end())
        atlas_.avoided.push_back(path);
      continue;
    }
    if (settings_.maxDepth >= 0 && shown.depth >= settings_.maxDepth)
      beyondDepth_.push_back({screen, key});
    else
      queue_.push_back({screen, key});
  }
}

ExploreStep Explorer::Seen(const Picture& picture, double now) {
  // After the end the default step, kDone, is the answer to further pictures.
  if (end_ != ExploreEnd::kUnderWay) return {};
  if (phase_ == Phase::kLearning) {
    if (atlas_.screens.empty()) {
      // The first picture of a fresh start makes screen 0, the root that the rest of the code
      // knows by its index.
      atlas_.screens.push_back({});
      learning_ = 0;
      learningSince_ = now;
    }
    samples_.push_back(picture);
    return KeepLearning(now);
  }
  return Arrived(picture, now);
}

ExploreStep Explorer::KeepLearning(double now) {
  const int factor = learning_ == 0 ? kRootLearnFactor : 1;
  const double duration = 0.001 * settings_.learnMs * factor;
  // With learnMs at 1000 a screen is watched for 1 s at 125 ms a picture, the idle screen for 3 s
  // at 375 ms. A screen that keeps changing is watched on until kMostSamples.
  const bool enough = samples_.size() >= kMostSamples ||
                      (now - learningSince_ >= duration && samples_.size() >= kFewestSamples &&
                       !StillChanging(samples_, atlas_.everywhere, kSettledSamples));
  if (!enough) {
    ExploreStep again;
    again.kind = ExploreStep::Kind::kLookAgain;
    again.waitMs = settings_.learnMs * factor / kSamplesPerLearning;
    return again;
  }
  LearnFromSamples();
  return PlanNext(now);
}

void Explorer::LearnFromSamples() {
  AtlasScreen& screen = atlas_.screens[static_cast<std::size_t>(learning_)];
  const bool root = learning_ == 0;
  const SelfChanges changes =
      LearnSelfChanges(samples_, atlas_.everywhere, root ? MaskKind::kRows : MaskKind::kCells);
  screen.picture = samples_.front();
  screen.animated = changes.animated;
  // The idle screen's mask covers whole rows and counts on all screens, as the clock may show
  // there too. An animated idle screen keeps its mask to itself, or the animation's area would be
  // ignored everywhere.
  if (root && !changes.animated)
    atlas_.everywhere = changes.mask;
  else
    screen.mask = changes.mask;
  // Empty samples tell Stop that this screen is done, since phase_ may still be kLearning when
  // PlanNext stops.
  samples_.clear();
  ++newScreens_;
  here_ = learning_;
  freshIdle_ = learning_ == 0;
  Enqueue(learning_);
}

// Takes the span of rows that differ outside the mask. Changes in rows 2 to 9 add those rows to
// the mask and give true; one changed pixel in row 16 or below gives false, as does no uncovered
// change at all. The mask stays wider for later comparisons on all screens.
bool Explorer::ClockMovedOn(const Picture& picture) {
  if (atlas_.screens.empty() || phase_ == Phase::kLearning) return false;
  const ScreenMask changed = ChangedPixels(atlas_.screens.front().picture, picture);
  int top = ScreenMask::kHeight, bottom = -1;
  for (int y = 0; y < ScreenMask::kHeight; ++y)
    for (int x = 0; x < ScreenMask::kWidth; ++x)
      if (changed.Covers(x, y) && !atlas_.everywhere.Covers(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (bottom < 0 || bottom >= kStatusRows) return false;
  atlas_.everywhere.Add(StatusRows(top, bottom));
  return true;
}

// Needs a move in flight. The reset keeps Stop and Result from listing it as untried again.
void Explorer::Record(int to) {
  atlas_.moves.push_back({inFlight_->from, inFlight_->key, to});
  inFlight_.reset();
}

ExploreStep Explorer::Arrived(const Picture& picture, double now) {
  // Empty samples mark the first picture after keys; its time later counts as the start of
  // learning.
  if (samples_.empty()) arrivedSince_ = now;
  samples_.push_back(picture);
  std::optional<int> known = atlas_.Identify(picture);
  if (!known && onlyEnd_ && ClockMovedOn(picture)) known = 0;
  // The idle screen reached by E has forgotten every selection; reached otherwise (C from the
  // menu) it may remember one that no picture shows.
  freshIdle_ = known == 0 && endedWithEnd_;
  // A known screen is accepted from its first picture; only an unknown one has to hold still,
  // apart from the rows masked everywhere.
  const bool stable = samples_.size() >= 2 && DifferingPixels(samples_[samples_.size() - 2],
                                                              picture, atlas_.everywhere) == 0;
  if (!known && !stable && samples_.size() < static_cast<std::size_t>(settings_.stablePictures)) {
    ExploreStep again;
    again.kind = ExploreStep::Kind::kLookAgain;
    again.waitMs = settings_.lookAgainMs;
    return again;
  }
  std::vector<Picture> taken = std::move(samples_);
  // The next arrival recognises its first picture by samples_ being empty.
  samples_.clear();
  if (checkingRoot_) {
    checkingRoot_ = false;
    if (known != 0) {
      Stop(ExploreEnd::kFailed, "after E the phone does not show the idle screen the atlas has");
      return {};
    }
    here_ = 0;
    return PlanNext(now);
  }
  if (phase_ == Phase::kVerifying) {
    // The route has been pressed but not yet the move's key. On the right screen that key alone
    // follows; otherwise the same move starts over with E and the full path.
    const int target = *target_;
    target_.reset();
    here_ = known;
    if (known == target) {
      phase_ = Phase::kArriving;
      return Keys(std::string(1, inFlight_->key));
    }
    return Navigate(*inFlight_, true);
  }
  if (known) {
    here_ = known;
    Record(*known);
    return PlanNext(now);
  }
  // A screen of its own.
  if (static_cast<int>(atlas_.screens.size()) >= settings_.maxScreens) {
    // The move that found one screen too many goes back to the untried ones, so a run with a
    // higher bound finds it again.
    Stop(ExploreEnd::kScreenBound);
    return {};
  }
  const AtlasScreen& from = atlas_.screens[static_cast<std::size_t>(inFlight_->from)];
  AtlasScreen added;
  // `from` refers into atlas_.screens, so path and depth are read before push_back, which may move
  // the screens.
  added.path = from.path + inFlight_->key;
  added.depth = from.depth + 1;
  atlas_.screens.push_back(added);
  learning_ = static_cast<int>(atlas_.screens.size()) - 1;
  Record(learning_);
  phase_ = Phase::kLearning;
  learningSince_ = arrivedSince_;
  // The pictures taken on arrival count as samples: two that agree leave four to reach
  // kFewestSamples.
  samples_ = std::move(taken);
  return KeepLearning(now);
}

ExploreStep Explorer::PlanNext(double now) {
  // Checked only between moves, so a move or a screen being learnt is not cut short by the time
  // bound.
  if (settings_.maxSeconds > 0 && now - startedAt_ >= settings_.maxSeconds) {
    Stop(ExploreEnd::kTimeBound);
    return {};
  }
  if (queue_.empty()) {
    end_ = beyondDepth_.empty() ? ExploreEnd::kFinished : ExploreEnd::kDepthBound;
    return {};
  }
  // New moves join at the back and the front is taken first, which makes the search breadth first.
  const UntriedMove move = queue_.front();
  queue_.pop_front();
  return Navigate(move, false);
}

ExploreStep Explorer::Navigate(UntriedMove move, bool reset) {
  inFlight_ = move;
  phase_ = Phase::kArriving;
  const std::string& path = atlas_.screens[static_cast<std::size_t>(move.from)].path;
  const std::string key(1, move.key);
  // The cheapest way comes first: the key alone when already there, then path and key from a fresh
  // idle screen.
  if (!reset && here_ == move.from) return Keys(key);
  if (!reset && here_ == 0 && freshIdle_) return Keys(path + key);
  if (!reset && here_) {
    const std::optional<std::string> route = atlas_.Route(*here_, move.from);
    // A route of two keys beats a path of three, but a tie goes on to the ways below, which need
    // no checking picture.
    if (route && route->size() < path.size()) {
      phase_ = Phase::kVerifying;
      target_ = move.from;
      return Keys(*route);
    }
    // E from here is a move to try in any case: tried now, it is the way back as well.
    const auto end = std::find_if(queue_.begin(), queue_.end(), [&](const UntriedMove& m) {
      return m.from == *here_ && m.key == 'E';
    });
    if (end != queue_.end()) {
      const UntriedMove endMove = *end;
      queue_.erase(end);
      // The wanted move goes back to the front. Once E is recorded and the idle screen is fresh,
      // PlanNext takes it again and presses its path and key without another E.
      queue_.push_front(move);
      inFlight_ = endMove;
      return Keys("E");
    }
  }
  return Keys("E" + path + key);
}

void Explorer::Stop(ExploreEnd why, const std::string& problem) {
  // The first reason to end stays; later calls change nothing.
  if (end_ != ExploreEnd::kUnderWay) return;
  if (inFlight_) queue_.push_front(*inFlight_);
  inFlight_.reset();
  // A screen found but not watched to the end keeps what its pictures so far showed.
  if (phase_ == Phase::kLearning && !samples_.empty()) LearnFromSamples();
  end_ = why;
  problem_ = problem;
}

ExploreStatus Explorer::Status(double now) const {
  ExploreStatus status;
  status.screens = static_cast<int>(atlas_.screens.size());
  status.depth = atlas_.DeepestScreen();
  status.untried = static_cast<int>(queue_.size() + beyondDepth_.size());
  status.seconds = secondsBefore_ + (started_ ? now - startedAt_ : 0);
  return status;
}

// Reading the count sets it back to zero.
int Explorer::TakeNewScreens() { return std::exchange(newScreens_, 0); }

Atlas Explorer::Result(double now) const {
  Atlas atlas = atlas_;
  atlas.untried.assign(queue_.begin(), queue_.end());
  // The interrupted move comes first, then the queue, then the moves beyond the depth bound, so a
  // resumed run goes on in the same order.
  if (inFlight_) atlas.untried.insert(atlas.untried.begin(), *inFlight_);
  atlas.untried.insert(atlas.untried.end(), beyondDepth_.begin(), beyondDepth_.end());
  atlas.seconds = secondsBefore_ + (started_ ? now - startedAt_ : 0);
  return atlas;
}
