/*
 * Sends a run's text to one stream by way of Print, which clears the progress bar first so that
 * the two do not mix on a line. Quiet acts in two places: no bar is created, and Say and Log drop
 * their lines, while warnings and messages still pass. The progress methods do nothing when there
 * is no bar.
 */
#include "cli/cli_front_end.h"

#include <cerrno>
#include <utility>

#include "cli/interrupt_signal.h"
#include "cli/progress_bar.h"

CliFrontEnd::CliFrontEnd(std::FILE* errors, const InterruptSignal* interrupt, bool progressBar,
                         bool quiet)
    : errors_(errors), interrupt_(interrupt), quiet_(quiet) {
  if (progressBar && !quiet) bar_ = std::make_unique<ProgressBar>(errors);
}

// Defined here because the header only declares ProgressBar, and unique_ptr needs the complete
// type to delete it.
CliFrontEnd::~CliFrontEnd() = default;

bool CliFrontEnd::Interrupted() const { return interrupt_ != nullptr && interrupt_->Raised(); }

int CliFrontEnd::InterruptingSignal() const {
  return interrupt_ != nullptr ? interrupt_->Signal() : 0;
}

void CliFrontEnd::Say(const std::string& line) {
  if (!quiet_) Print(line + '\n');
}

void CliFrontEnd::Warn(const std::string& line) { Print(line + '\n'); }

int CliFrontEnd::EndIfInterruptedBeforeSending() {
  if (!Interrupted()) return 0;
  Warn(InterruptedLine(InterruptingSignal(), "nothing was sent to the phone"));
  return ExitStatusForSignal(InterruptingSignal());
}

// The window's captions: the application title, "Error", "COM Port Error".
void CliFrontEnd::ShowMessage(const std::string& text) { PrintMessage("Tarnvik", text); }
void CliFrontEnd::ShowError(const std::string& text) { PrintMessage("Error", text); }
void CliFrontEnd::ShowPortError(const std::string& text, const std::string& advice) {
  PrintMessage("COM Port Error", text, advice);
}

void CliFrontEnd::Log(const std::string& line) {
  if (!quiet_) Print(line + '\n');
}

void CliFrontEnd::SetProgressVisible(bool visible) {
  if (bar_) bar_->SetVisible(visible);
}
void CliFrontEnd::SetProgressMaximum(int maximum) {
  if (bar_) bar_->SetMaximum(maximum);
}
void CliFrontEnd::SetProgressPosition(int position) {
  if (bar_) bar_->SetPosition(position);
}

void CliFrontEnd::Print(const std::string& text) {
  if (bar_) bar_->ClearLine();
  // The flush makes a closed pipe show at this line, not at a later one, when the stream is
  // buffered. errno is read right after the failed call, before another call can change it.
  const bool written = std::fputs(text.c_str(), errors_) >= 0 && std::fflush(errors_) == 0;
  if (!written && errno == EPIPE && interrupt_ != nullptr) interrupt_->RaiseForClosedPipe();
}

void CliFrontEnd::PrintMessage(const std::string& caption, const std::string& text,
                               const std::string& advice) {
  std::string shown = caption + ": " + text + '\n';
  if (!advice.empty()) shown += "  " + advice + '\n';
  // The whole text is the key, so the same words under another caption or with other advice are
  // still printed.
  if (shown_.insert(shown).second) Print(shown);
}
