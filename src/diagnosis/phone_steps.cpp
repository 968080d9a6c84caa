/*
 * Checks one phone from opening the port to returning it to AT mode, reporting each result to
 * StepReport. The steps are bool functions chained with &&: Ok() returns true, Problem() returns
 * false, so the first failure stops the chain and its report is the last word on the cause. All
 * steps share one port, whose speed they change as they go, so each step that needs a given speed
 * sets it itself. Once BFB mode has been tried, every path goes through LeaveBfbMode before the
 * port is closed.
 */
#include "diagnosis/phone_steps.h"

#include <string>
#include <vector>

#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "bfb/line_speeds.h"
#include "bfb/stranded_phone.h"
#include "diagnosis/speed_steps.h"
#include "front_end/event_pump.h"
#include "screenshot/capture_session.h"
#include "screenshot/color_depth.h"
#include "screenshot/color_depth_choice.h"
#include "serial/latin1_text.h"
#include "serial/tat_command.h"

namespace {

// The speeds at which a phone may answer in AT mode: the configured one first.
std::vector<int> AtSpeeds(int configured) {
  // The configured speed is not tried twice: 57600 gives 57600, 115200, 19200, 9600, while 38400,
  // which is not in the list, gives five speeds with 38400 in front.
  std::vector<int> speeds{configured};
  for (int speed : {115200, 57600, 19200, 9600})
    if (speed != configured) speeds.push_back(speed);
  return speeds;
}

class PhoneSteps {
 public:
  PhoneSteps(CaptureSession& session, const CaptureRequest& request, EventPump& pump,
             const SystemFindings& found, StepReport& report, bool trySpeeds)
      : session_(session),
        request_(request),
        pump_(pump),
        found_(found),
        report_(report),
        trySpeeds_(trySpeeds) {}

  bool Run() {
    // The order is fixed: BFB mode is entered by an AT command, so the phone must have answered in
    // AT mode first. ClosePort follows without a condition, so a failed or cancelled step also
    // releases the port.
    const bool ready = Open() && PhoneInAtMode() && PhoneInBfbMode();
    port_.ClosePort();
    return ready;
  }

 private:
  // Between steps the front end gets a turn for its events: replies are read as they come,
  // so no wait inside the exchanges gives it one, and a stop asked for there is seen here.
  bool Stopped() {
    // Events are handled before the question is asked, so that a stop waiting among them counts at
    // once and not one step later.
    pump_.ProcessMessages();
    return pump_.CancelRequested();
  }

  bool Open() {
    // When the system steps found other programs on the device, the advice names them; otherwise
    // it points to the steps already reported.
    if (session_.Open() != CaptureSession::Opened::kOk)
      return report_.Problem(
          "open", session_.FailureText(),
          found_.holders.empty() ? "see the lines above" : "end " + found_.holders);
    return report_.Ok("open", "the device is a serial tty, locked for this run");
  }

  // Only the speed varies in a search; data bits, stop bits and parity stay as requested.
  bool SetSpeed(int speed) {
    return port_.ApplyLineSettings(speed, request_.dataBits, request_.stopBits, request_.parity);
  }

  // Tries AT at each candidate speed, then looks for a phone stranded in BFB mode. The first speed
  // that draws an answer ends the search, with success or with a problem. A speed the port refuses
  // is skipped, and a stop request returns false without reporting a step.
  bool PhoneInAtMode() {
    for (int speed : AtSpeeds(request_.baudRate)) {
      if (Stopped()) return false;
      if (!SetSpeed(speed)) continue;
      if (!port_.ProbeAT()) {
        // A failed probe can mean silence or a missing echo. Only silence is worth another speed:
        // a phone that answers OK here has already shown that this speed is right.
        if (!AnswersWithoutEcho()) continue;
        return report_.Problem("phone in AT mode",
                               "the phone answers OK at " + std::to_string(speed) +
                                   " baud but does not repeat the command: its echo is off",
                               "switch it on with ATE1 from a terminal program (for example "
                               "picocom), or switch the phone off and on");
      }
      report_.Ok("phone in AT mode", "answers at " + std::to_string(speed) + " baud");
      const std::string model = port_.GetModel();
      const std::string version = port_.GetRevision();
      // These calls give the text "error" in place of an answer; one of the two is enough to fail
      // the step.
      if (model == "error" || version == "error")
        return report_.Problem("model and version", "no answer to AT+CGMM or AT+CGMR",
                               "check that the phone is switched on and unlocked");
      return report_.Ok("model and version", Latin1ToUtf8(model + ", " + version));
    }
    // A phone left in BFB mode by a run that was killed answers frames, not AT commands.
    for (const LineSpeed* row : StrandedPhoneSpeeds(StrandedSearch::kUsual)) {
      const int speed = row->baud;
      if (!SetSpeed(speed) || !PingBfb(port_)) continue;
      // Even a successful return to AT mode is reported as a problem, because the echo, model and
      // version are still unchecked; the next run starts from a phone in AT mode.
      const bool left = LeaveBfbMode(port_);
      return report_.Problem("phone in AT mode",
                             "the phone was still in BFB mode at " + std::to_string(speed) +
                                 " baud" +
                                 (left ? "; returned it to AT mode" : " and did not leave it"),
                             left ? "run the doctor again" : "switch the phone off and on");
    }
    return report_.Problem("phone in AT mode", "no answer to AT at any speed",
                           "check the cable, that the phone is on, and that it is the phone's "
                           "port");
  }

  // The captures and the queries take the phone's echo of a command for the start of its
  // answer; a phone with echo off answers "OK" alone.
  bool AnswersWithoutEcho() {
    // rfind with position 0 tests only the start of the reply. "AT", line ends, "OK" gives false
    // because the echo is there; line ends and "OK" alone give true; an empty reply gives false.
    const std::string reply = port_.SendAndWait("AT", 100);
    return reply.rfind("AT", 0) != 0 && reply.find("OK") != std::string::npos;
  }

  bool PhoneInBfbMode() {
    // The search for an AT answer may have left the port at another speed than the configured one.
    if (!SetSpeed(request_.baudRate)) return false;
    if (!EnterBfbMode(port_, session_.Setup(), pump_) || !PingBfbAfterSwitch(port_)) {
      // It may have switched after all and only missed the ping: leave to be sure.
      LeaveBfbMode(port_);
      return report_.Problem("BFB mode", "not reached (no answer to at^sbfb=1 or to the ping)",
                             "this phone model may not support BFB mode over this cable");
    }
    report_.Ok("BFB mode", "reached at " + std::to_string(port_.BaudRate()) + " baud");
    // The result is kept instead of returned, since the phone is now in BFB mode and must be
    // brought back below, whether the checks failed or a stop was requested.
    const bool ready = !Stopped() && MemoryAndDisplay();
    // The speed steps read the display buffer, so they wait until memory reads are known to be
    // open. Their outcome does not change `ready`, and a stop seen here only skips them.
    if (ready && trySpeeds_ && !Stopped())
      RunSpeedSteps(port_, session_.Setup(), session_.Roles().view,
                    QueryDisplayBufferAddress(port_), report_);
    // The port keeps the speed BFB mode was using until the phone has been told to leave; only
    // then does it go back to the configured one. Changing it first could leave the two ends at
    // different speeds.
    const bool left = LeaveBfbMode(port_);
    SetSpeed(request_.baudRate);
    if (!left)
      return report_.Problem("back to AT mode", "the phone still answers in BFB mode",
                             "switch the phone off and on");
    report_.Ok("back to AT mode");
    // A clean return to AT mode does not hide an earlier failure: `ready` still carries the result
    // of the memory and display checks.
    return ready;
  }

  bool MemoryAndDisplay() {
    if (!IsBfbOpen(port_))
      return report_.Problem("memory reads", "closed: the Open BFB patch is not installed",
                             "install the patch on the phone");
    report_.Ok("memory reads", "open (the patch is installed)");

    DisplayType display;
    display.code = QueryDisplayTypeCode(port_);
    if (display.code.empty())
      return report_.Problem("display type", "no answer",
                             "name the depth with --colors when capturing");
    display.colours = DisplayTypeColours(display.code, session_.Setup());
    // The depth is chosen from the display and the settings file, with nullptr as the first
    // argument, so the report can say what --colors auto takes.
    const ColorDepthChoice choice =
        ChooseColorDepth(nullptr, display, session_.Setup().SettingsFilePath());
    // The empty advice makes Problem() show the chooser's own text alone, without a trailing
    // separator.
    if (!choice.depth) return report_.Problem("display type", choice.problem, "");
    return report_.Ok("display type", display.code + ": " + std::string(choice.depth->name) +
                                          " (--colors auto takes " +
                                          std::string(choice.depth->word) + ")");
  }

  CaptureSession& session_;
  const CaptureRequest& request_;
  EventPump& pump_;
  const SystemFindings& found_;
  StepReport& report_;
  bool trySpeeds_;
  // Must stay declared after session_: members are initialized in order of declaration, and this
  // one is taken from session_. It is bound before Open() has run.
  TATCommand& port_ = session_.Port();
};

}  // namespace

bool RunPhoneSteps(CaptureSession& session, const CaptureRequest& request, EventPump& pump,
                   const SystemFindings& found, StepReport& report, bool trySpeeds) {
  return PhoneSteps(session, request, pump, found, report, trySpeeds).Run();
}
