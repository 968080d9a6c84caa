#pragma once
// ScriptedPeer: the far end of a PtyPair answering from a script, for the few replies that a
// well-behaved phone never gives (an acknowledgement one byte too long, a phone that goes on
// answering pings after the leave frame, a byte the phone always sends as 00). It runs on its own
// thread until destroyed.
//
// AT lines: a line runs from its "AT" (either case; earlier bytes are skipped) to the carriage
// return; the reply for the line, as typed, is looked up in `atReplies` and written whole.
// Lines not in the table get no reply. Frames: each time the bytes of a key of `frameReplies`
// arrive, its value is written back.

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "pty_pair.h"

namespace testing_support {

class ScriptedPeer {
 public:
  ScriptedPeer(PtyPair& pty, std::map<std::string, std::string> atReplies,
               std::map<std::string, std::string> frameReplies);
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

 private:
  void Run();
  void Answer(std::string& input);

  PtyPair& pty_;
  std::map<std::string, std::string> atReplies_;
  std::map<std::string, std::string> frameReplies_;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace testing_support
