/*
 * Turns calls from the core into records: a text goes into `events`, and a list, counter or flag
 * for that call is updated next to it. The event is added first, so whatever a hook records during
 * ProcessMessages comes after that call's own entry. Messages, errors and port errors also share
 * one list, which keeps their order across the three kinds. CancelRequested() only returns the
 * flag and leaves no event.
 */
#include "recording_front_end.h"

#include <algorithm>

namespace {
std::string Flag(bool value) { return value ? "true" : "false"; }
}  // namespace

std::vector<std::string> RecordingFrontEnd::AllMessages() const { return allMessages_; }

bool RecordingFrontEnd::HasEvent(const std::string& event) const {
  // The whole text has to match: after ShowMessage("x"), "ShowMessage: x" is found and
  // "ShowMessage" is not.
  return std::find(events.begin(), events.end(), event) != events.end();
}

void RecordingFrontEnd::ShowMessage(const std::string& text) {
  events.push_back("ShowMessage: " + text);
  messages.push_back(text);
  allMessages_.push_back(text);
}

void RecordingFrontEnd::ShowError(const std::string& text) {
  events.push_back("ShowError: " + text);
  errors.push_back(text);
  allMessages_.push_back(text);
}

void RecordingFrontEnd::ShowPortError(const std::string& text, const std::string& advice) {
  // The advice is kept in portErrors alone; the event and the shared list carry just the text.
  events.push_back("ShowPortError: " + text);
  portErrors.push_back({text, advice});
  allMessages_.push_back(text);
}

void RecordingFrontEnd::ProcessMessages() {
  events.push_back("ProcessMessages");
  ++processMessagesCalls;
  // An empty std::function throws when called, hence the test. A hook that sets cancelRequested
  // here changes what the next CancelRequested() returns.
  if (onProcessMessages) onProcessMessages();
}

void RecordingFrontEnd::ShowLinkActive() {
  events.push_back("ShowLinkActive");
  linkActive = true;
}

void RecordingFrontEnd::LinkClosed() {
  events.push_back("LinkClosed");
  ++linkClosedCalls;
  linkActive = false;
  // The captions change without events of their own, so `events` shows only LinkClosed for this
  // reset.
  modelCaption = "---";
  versionCaption = "---";
}

void RecordingFrontEnd::SetModelCaption(const std::string& text) {
  events.push_back("SetModelCaption: " + text);
  modelCaption = text;
}

void RecordingFrontEnd::SetVersionCaption(const std::string& text) {
  events.push_back("SetVersionCaption: " + text);
  versionCaption = text;
}

developer_steps::BfbModeFound RecordingFrontEnd::BfbModeLabel() {
  // The returned callable holds `this`, so the recorder must outlive it.
  return [this](bool online) {
    events.push_back("SetBfbModeLabel: " + Flag(online));
    // The conditional picks the counter itself, not a copy: from 0 and 0, a call with true leaves
    // online 1 and offline 0.
    ++(online ? bfbModeOnlineCalls : bfbModeOfflineCalls);
  };
}

void RecordingFrontEnd::ClearLog() {
  events.push_back("ClearLog");
  ++clearLogCalls;
  // Only the log lines go. After Log("a"), ClearLog() and Log("b"), logLines holds "b" while
  // `events` still has all three entries.
  logLines.clear();
}

void RecordingFrontEnd::Log(const std::string& line) {
  events.push_back("Log: " + line);
  logLines.push_back(line);
}

void RecordingFrontEnd::SetCancelVisible(bool visible) {
  events.push_back("SetCancelVisible: " + Flag(visible));
  cancelVisible = visible;
}

void RecordingFrontEnd::SetProgressVisible(bool visible) {
  events.push_back("SetProgressVisible: " + Flag(visible));
  progressVisible = visible;
}

void RecordingFrontEnd::SetProgressMaximum(int maximum) {
  events.push_back("SetProgressMaximum: " + std::to_string(maximum));
  progressMaximum = maximum;
}

void RecordingFrontEnd::SetProgressPosition(int position) {
  events.push_back("SetProgressPosition: " + std::to_string(position));
  progressPositions.push_back(position);
}

void RecordingFrontEnd::PicturePainted(const Picture& picture) {
  events.push_back("PicturePainted");
  ++picturesPainted;
  lastPicture = picture;
}

void RecordingFrontEnd::SetCancelRequested(bool requested) {
  events.push_back("SetCancelRequested: " + Flag(requested));
  cancelRequested = requested;
}
