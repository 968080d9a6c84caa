#pragma once
// The computer's keys that stand for the phone's in the phone screen window's "Keys" mode, and
// the window's queue of keys still to be pressed on the phone.
//
//   0-9 * #          the same keys          Enter        soft key 1 ([)
//   arrow keys       < > ^ V                Backspace    soft key 2 (])
//   Escape           end (E)
//
// The queue is the live view's step between two frames (BetweenDownloads): keys typed while
// it runs are pressed between two frames, all that came meanwhile in one AT+CKPD.

#include <QString>
#include <optional>
#include <string>

#include "screenshot/between_downloads.h"
#include "serial/tat_command.h"

// The phone's key for the computer's `qtKey` (Qt::Key) with `text` typed; none for a key that
// stands for no phone key.
std::optional<char> PhoneKeyFor(int qtKey, const QString& text);

class QueuedKeys : public BetweenDownloads {
 public:
  void Add(const std::string& keys) { keys_ += keys; }
  void Clear() { keys_.clear(); }
  bool Wanted() override { return !keys_.empty(); }
  // Presses every key queued (one AT+CKPD); false with the phone's or the port's reason.
  bool Run(TATCommand& port, std::string* failure) override;

  KeyTiming timing;

 private:
  std::string keys_;
};
