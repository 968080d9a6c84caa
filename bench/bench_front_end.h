#pragma once
// The benchmark's front end: shows nothing and never blocks. It answers the setup page from
// values, notes the moment of every event pump and of the download's progress bar
// being shown and hidden, and prints messages to standard error so that a failing run says
// why.

#include <chrono>
#include <string>
#include <vector>

#include "front_end/front_end.h"
#include "front_end/setup_values.h"

class BenchFrontEnd : public Messages, public CaptureView {
 public:
  using Clock = std::chrono::steady_clock;

  BenchFrontEnd() {
    setup.baudRateText = "19200";
    setup.autoBaudRate = true;
    setup.colorDepthIndex = 2;
  }

  SetupValues setup;
  FrontEnd Roles() { return {*this, setup, *this}; }

  // The download's span (progress bar shown to hidden) and the pumps inside it.
  Clock::time_point downloadStart;
  Clock::time_point downloadEnd;
  std::vector<Clock::time_point> pumps;
  int messagesShown = 0;

  void ShowMessage(const std::string& text) override { Show(text); }
  void ShowError(const std::string& text) override { Show(text); }
  void ShowPortError(const std::string& text, const std::string& advice) override {
    Show(text + " " + advice);
  }
  void ProcessMessages() override;
  // The log is the one thing a benchmark run leaves out: it would only cost time.
  void Log(const std::string&) override {}
  void SetProgressVisible(bool visible) override;
  bool CancelRequested() override { return cancelRequested_; }
  void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }

  // The longest time between two pumps of the download, counting its start and end as pumps.
  Clock::duration LongestPumpGap() const;

 private:
  void Show(const std::string& text);

  bool downloading_ = false;
  bool cancelRequested_ = false;
};
