/*
 * Runs one exploration on the phone. Drive lets the explorer decide and the session act: each
 * downloaded picture goes to explorer.Seen, and the step it returns names the keys to press before
 * the next picture, a wait, or the end. RunExploration then makes the explorer's end and
 * `run.failure` agree, and takes the atlas out whatever the outcome.
 */
#include "explore/explore_run.h"

#include <chrono>

#include "bfb/pause.h"
#include "front_end/phone_identity.h"
#include "screenshot/capture_session.h"
#include "screenshot/keys_between_downloads.h"
#include "serial/phone_info.h"

namespace {

// The steady clock is unmoved by changes to the time of day; its value serves for differences
// only.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Catches the model and firmware that RereadPhoneInfo hands out as captions, for the atlas to
// keep.
class IdentityTaken : public PhoneIdentity {
 public:
  void SetModelCaption(const std::string& text) override { name.model = text; }
  void SetVersionCaption(const std::string& text) override { name.firmware = text; }
  PhoneName name;
};

void Report(Explorer& explorer, ExploreProgress& progress) {
  for (int found = explorer.TakeNewScreens(); found > 0; --found)
    progress.ScreenFound(explorer.Status(Now()));
}

// Presses E, then takes the pictures and presses the keys the explorer asks for until it is
// done or the session ends. The failure, or "" when the run ended otherwise.
std::string Drive(CaptureSession& session, KeysBetweenDownloads& keys, KeyTiming timing,
                  std::uint32_t settleMs, Explorer& explorer, ExploreProgress& progress) {
  EventPump& pump = session.Roles().view;
  ExploreStep step = explorer.Start(Now());
  const KeyPressResult first = session.Port().PressKeys(step.keys, timing);
  if (first.outcome != KeyPressResult::Outcome::kPressed) return first.failure;
  if (!PauseUnlessCancelled(pump, settleMs)) {
    explorer.Stop(ExploreEnd::kStopped);
    return {};
  }
  Picture picture;
  // The callback returns true to go on to another picture and false to end the capture.
  session.Capture(picture, [&](int, const DownloadResult&) {
    step = explorer.Seen(picture, Now());
    Report(explorer, progress);
    switch (step.kind) {
      case ExploreStep::Kind::kKeys:
        keys.SetNextKeys(step.keys);
        return true;
      case ExploreStep::Kind::kLookAgain:
        // No keys are handed over, since the same screen is to be seen again.
        keys.SetNextKeys({});
        // A cancel seen in the wait ends the downloads; the workflow leaves BFB mode.
        PauseUnlessCancelled(pump, static_cast<std::uint32_t>(step.waitMs));
        return true;
      case ExploreStep::Kind::kDone:
        break;
    }
    return false;
  });
  Report(explorer, progress);
  // The explorer's own end counts first; a cancel comes next, and a session that ended without
  // either is a failure, with a text even if the session has none.
  if (explorer.End() != ExploreEnd::kUnderWay) return {};
  if (pump.CancelRequested()) {
    explorer.Stop(ExploreEnd::kStopped);
    return {};
  }
  return session.FailureText().empty() ? "the capture ended early" : session.FailureText();
}

}  // namespace

ExploreRun RunExploration(CaptureSession& session, KeysBetweenDownloads& keys, KeyTiming timing,
                          std::uint32_t settleMs, Explorer& explorer, ExploreProgress& progress) {
  ExploreRun run;
  IdentityTaken identity;
  if (timing.holdTenths > kLongestExploreHoldTenths) {
    run.failure = "a key held " + std::to_string(timing.holdTenths) +
                  " tenths of a second is a long press: E would switch the phone off";
  } else {
    RereadPhoneInfo(session.Port(), identity);
    run.failure = Drive(session, keys, timing, settleMs, explorer, progress);
  }
  // A failure from the hold test or Drive is passed to the explorer here; the next test carries
  // the explorer's own failure the other way.
  if (!run.failure.empty()) explorer.Stop(ExploreEnd::kFailed, run.failure);
  if (explorer.End() == ExploreEnd::kFailed && run.failure.empty())
    run.failure = explorer.Problem();
  run.atlas = explorer.Result(Now());
  run.atlas.phone = identity.name;
  run.end = explorer.End();
  return run;
}
