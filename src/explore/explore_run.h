#pragma once
// An exploration run on a phone through a capture session: the keys in AT mode, the pictures
// as downloads of one stay in BFB mode with the keys pressed between them (the session's step
// between downloads), until the explorer is done, a bound stops it, the front end's cancel
// request (Ctrl-C, a dialog's Stop) ends it, or the phone fails. The atlas comes back in every
// case, with what was found and the moves left untried. Blocks until then, handling the front
// end's events in every wait.

#include <cstdint>
#include <string>

#include "explore/atlas.h"
#include "explore/explorer.h"
#include "serial/tat_command.h"

class CaptureSession;
class KeysBetweenDownloads;
class EventPump;

struct ExploreRun {
  ExploreEnd end = ExploreEnd::kFailed;
  std::string failure;  // kFailed: why, one line
  Atlas atlas;
};

// `session` is open (CaptureSession::Open), with `keys` as its step between downloads; `timing`
// is the timing `keys` presses with, `settleMs` the wait after them. A hold longer than
// kLongestExploreHoldTenths fails before any key is pressed. The phone's model and software
// version are asked first, for the atlas.
ExploreRun RunExploration(CaptureSession& session, KeysBetweenDownloads& keys, KeyTiming timing,
                          std::uint32_t settleMs, Explorer& explorer, ExploreProgress& progress);
