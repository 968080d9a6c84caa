#pragma once
// Key presses between two downloads of one capture session (a tour's next step): key presses
// are AT commands, so the session leaves BFB mode for them and enters it again as the capture
// had it (between_downloads.h). The next download then starts as the first did, from the same
// display buffer address. No log line of its own: the phone's screen changing is what shows.

#include <cstdint>
#include <string>
#include <utility>

#include "screenshot/between_downloads.h"
#include "serial/tat_command.h"

class EventPump;

class KeysBetweenDownloads : public BetweenDownloads {
 public:
  // `settleMs`: the wait after the keys, for the phone to draw the screen they lead to; it
  // handles `pump`'s events and ends early at a cancel request.
  KeysBetweenDownloads(KeyTiming timing, std::uint32_t settleMs, EventPump& pump)
      : timing_(timing), settleMs_(settleMs), pump_(pump) {}

  // The keys before the next download; empty (the start): no break, nothing is sent.
  void SetNextKeys(std::string keys) { keys_ = std::move(keys); }

  bool Wanted() override { return !keys_.empty(); }
  // Presses the keys (PressKeys: its failure is the reason), then the settle wait. The keys
  // are used up either way.
  bool Run(TATCommand& port, std::string* failure) override;

 private:
  KeyTiming timing_;
  std::uint32_t settleMs_;
  EventPump& pump_;
  std::string keys_;
};
