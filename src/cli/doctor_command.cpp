// tarnvik-cli doctor: what a capture needs, checked in the order a capture needs it, one line
// a step on standard output: "<step>: ok ..." or "<step>: <problem>; <what to do>". A step
// that the later ones depend on ends the run when it fails.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "cli/cli_front_end.h"
#include "cli/color_depth_choice.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/json_text.h"
#include "cli/permission_advice.h"
#include "cli/port_examination.h"
#include "cli/port_setup.h"
#include "platform/port_name.h"
#include "platform/port_registry.h"
#include "platform/serial_device.h"
#include "screenshot/capture_session.h"
#include "screenshot/color_depth.h"
#include "serial/latin1_text.h"
#include "serial/tat_command.h"

namespace {

// The speeds at which a phone may answer in AT mode: the configured one first.
std::vector<int> AtSpeeds(int configured) {
  std::vector<int> speeds{configured};
  for (int speed : {115200, 57600, 19200, 9600})
    if (speed != configured) speeds.push_back(speed);
  return speeds;
}

constexpr char kDeviceStep[] = "device";

class Doctor {
 public:
  Doctor(const CliRequest& request, const CliContext& context)
      : request_(request),
        portRegistry_(context.portRegistry),
        device_(platform::PortName::Parse(request.port).DevicePath()),
        ui_(stderr, context.interrupt, false, true),
        session_(Request(request, context.settings), ui_, ui_) {}

  int Run() {
    const bool ready = Device() && SystemUse() && Permission() && Holders() && NoModemManager() &&
                       Adapter() && Open() && PhoneInAtMode() && PhoneInBfbMode();
    port_.ClosePort();
    const bool interrupted = ui_.Interrupted();
    if (request_.json)
      std::printf("%s\n", Json(ready && !interrupted).c_str());
    else if (interrupted)
      Line("stopped", "by a signal; the phone was left in AT mode", false);
    else
      Line("result", ready ? "ok, a capture should work" : "a capture would fail; see above",
           ready);
    if (interrupted) return ExitStatusForSignal(ui_.InterruptingSignal());
    return ready ? kExitOk : kExitFailed;
  }

 private:
  // The capture's request, with "auto" ticked: the steps below try each speed a capture would.
  static CaptureRequest Request(const CliRequest& request,
                                const platform::SettingsLocation& where) {
    CaptureRequest capture = CaptureRequestFor(request, where);
    capture.autoBaudRate = true;
    return capture;
  }

  // One step's line, "<step>: <text>", as it is found (`ok`: it stands in no capture's way);
  // with --json kept for the object at the end. The device's step shows the device's name.
  void Line(const std::string& step, const std::string& text, bool ok = true) {
    steps_.push_back(JsonObject().Add("step", step).Add("ok", ok).Add("text", text).Text());
    if (request_.json) return;
    const std::string shown = step == kDeviceStep ? step + " " + device_ : step;
    std::printf("%s: %s\n", shown.c_str(), text.c_str());
    std::fflush(stdout);
  }
  bool Ok(const std::string& step, const std::string& detail = {}) {
    Line(step, detail.empty() ? "ok" : "ok, " + detail);
    return true;
  }
  bool Problem(const std::string& step, const std::string& problem, const std::string& advice) {
    Line(step, advice.empty() ? problem : problem + "; " + advice, false);
    return false;
  }
  std::string Json(bool ready) const {
    return JsonObject()
        .Add("port", device_)
        .Add("ready", ready)
        .AddRaw("steps", JsonArray(steps_))
        .Text();
  }

  bool Device() {
    node_ = ExamineDeviceNode(device_);
    const std::string step = kDeviceStep;
    if (node_.statErrno != 0)
      return Problem(step, platform::Describe(platform::SerialErrorFromErrno(node_.statErrno)),
                     "plug the cable in, or find its name with 'tarnvik-cli ports'");
    if (!node_.characterDevice)
      return Problem(step, "not a device file", "name the serial device, e.g. /dev/ttyUSB0");
    return Ok(step, "a character device");
  }

  // Not fatal: the user named the port, and may mean it. But a console or a login's terminal
  // is read and written by the system, and a virtual phone's port is no other program's.
  bool SystemUse() {
    const std::optional<platform::SerialPortInfo> listed = ListedPort();
    if (listed && listed->servingProcess != 0) servingPhone_ = listed->servingProcess;
    if (listed && listed->kind == platform::PortKind::kVirtualPhone)
      return Ok("system use", "none; served by the virtual phone" +
                                  (servingPhone_ != 0 ? ", process " + std::to_string(servingPhone_)
                                                      : std::string()));
    if (listed && !listed->systemUse.empty()) {
      Line("system use",
           "the port is " + listed->systemUse +
               ": the system reads and writes it, so a phone's replies would be lost and the "
               "phone would be sent what the system prints; name the phone's port with --port",
           false);
      return true;
    }
    return Ok("system use", "neither a console nor a login's terminal");
  }

  // The port as the port list knows it, found by its device (the user may name a link).
  std::optional<platform::SerialPortInfo> ListedPort() const {
    struct stat named {};
    if (stat(device_.c_str(), &named) != 0 || !S_ISCHR(named.st_mode)) return std::nullopt;
    for (const platform::SerialPortInfo& port : portRegistry_.Ports()) {
      struct stat listed {};
      if (stat(port.path.c_str(), &listed) == 0 && listed.st_rdev == named.st_rdev) return port;
    }
    return std::nullopt;
  }

  bool Permission() {
    const std::string details = node_.mode + " " + node_.owner + ":" + node_.group;
    if (node_.mayReadWrite) return Ok("permission", "read and write (" + details + ")");
    const PermissionAdvice advice = AdviseOnPermission(node_);
    return Problem("permission", advice.problem, advice.advice);
  }

  // Not fatal by itself: a program that keeps the device open without a lock (a virtual
  // phone's own end, a forgotten shell) lets the capture open it. The open step says whether
  // the device is really taken, and names these then.
  bool Holders() {
    for (const HoldingProcess& holder : ProcessesHolding(device_)) {
      if (holder.pid == servingPhone_) continue;  // the phone serving this port, said above
      holders_ += (holders_.empty() ? "" : ", ") + holder.Text();
    }
    if (holders_.empty()) return Ok("other programs", "none has the device open");
    Line("other programs", "open in " + holders_ +
                               " too; a program that reads from it takes the phone's replies: "
                               "end it unless it belongs there");
    return true;
  }

  // Not fatal: ModemManager leaves most adapters alone, but probes some.
  bool NoModemManager() {
    if (!ProcessRunning("ModemManager")) return Ok("ModemManager", "not running");
    Line("ModemManager",
         "running; it may probe the port while a capture runs: stop it (sudo systemctl stop "
         "ModemManager) if the phone does not answer");
    return true;
  }

  // Information only: a tty that is no USB adapter is fine.
  bool Adapter() {
    const UsbAdapter adapter = ExamineUsbAdapter(device_);
    if (!adapter.usb) return Ok("USB adapter", "none (not a USB serial device)");
    std::string text = (adapter.product.empty() ? "unnamed" : adapter.product) + ", driver " +
                       (adapter.driver.empty() ? "unknown" : adapter.driver);
    if (adapter.latencyTimer) {
      text += ", latency timer " + std::to_string(*adapter.latencyTimer) + " ms";
      if (*adapter.latencyTimer > 1) {
        Line("USB adapter", text + "; a capture is faster with 1 ms: echo 1 | sudo tee " +
                                adapter.latencyTimerPath);
        return true;
      }
    }
    return Ok("USB adapter", text);
  }

  bool Open() {
    if (session_.Open() != CaptureSession::Opened::kOk)
      return Problem("open", session_.FailureText(),
                     holders_.empty() ? "see the lines above" : "end " + holders_);
    return Ok("open", "the device is a serial tty, locked for this run");
  }

  bool SetSpeed(int speed) {
    return port_.ApplyLineSettings(speed, kDataBits, kStopBitsText, kParityText);
  }

  bool PhoneInAtMode() {
    for (int speed : AtSpeeds(std::stoi(request_.baudRate))) {
      if (ui_.Interrupted()) return false;
      if (!SetSpeed(speed)) continue;
      if (!port_.ProbeAT()) {
        if (!AnswersWithoutEcho()) continue;
        return Problem("phone in AT mode",
                       "the phone answers OK at " + std::to_string(speed) +
                           " baud but does not repeat the command: its echo is off",
                       "switch it on with ATE1 from a terminal program (for example picocom), "
                       "or switch the phone off and on");
      }
      Ok("phone in AT mode", "answers at " + std::to_string(speed) + " baud");
      const std::string model = port_.GetModel();
      const std::string version = port_.GetRevision();
      if (model == "error" || version == "error")
        return Problem("model and version", "no answer to AT+CGMM or AT+CGMR",
                       "check that the phone is switched on and unlocked");
      return Ok("model and version", Latin1ToUtf8(model + ", " + version));
    }
    // A phone left in BFB mode by a run that was killed answers frames, not AT commands.
    for (int speed : {kHighSpeedBaudRate, kBfbBaudRate, 19200}) {
      if (!SetSpeed(speed) || !PingBfb(port_)) continue;
      const bool left = LeaveBfbMode(port_);
      return Problem("phone in AT mode",
                     "the phone was still in BFB mode at " + std::to_string(speed) + " baud" +
                         (left ? "; returned it to AT mode" : " and did not leave it"),
                     left ? "run the doctor again" : "switch the phone off and on");
    }
    return Problem("phone in AT mode", "no answer to AT at any speed",
                   "check the cable, that the phone is on, and that it is the phone's port");
  }

  // The captures and the queries take the phone's echo of a command for the start of its
  // answer; a phone with echo off answers "OK" alone.
  bool AnswersWithoutEcho() {
    const std::string reply = port_.SendAndWait("AT", 100);
    return reply.rfind("AT", 0) != 0 && reply.find("OK") != std::string::npos;
  }

  bool PhoneInBfbMode() {
    if (!SetSpeed(std::stoi(request_.baudRate))) return false;
    if (!EnterBfbMode(port_, session_.Setup(), ui_) || !PingBfb(port_)) {
      // It may have switched after all and only missed the ping: leave to be sure.
      LeaveBfbMode(port_);
      return Problem("BFB mode", "not reached (no answer to at^sbfb=1 or to the ping)",
                     "this phone model may not support BFB mode over this cable");
    }
    Ok("BFB mode", "reached at " + std::to_string(port_.BaudRate()) + " baud");
    const bool ready = !ui_.Interrupted() && MemoryAndDisplay();
    const bool left = LeaveBfbMode(port_);
    SetSpeed(std::stoi(request_.baudRate));
    if (!left)
      return Problem("back to AT mode", "the phone still answers in BFB mode",
                     "switch the phone off and on");
    Ok("back to AT mode");
    return ready;
  }

  bool MemoryAndDisplay() {
    if (!IsBfbOpen(port_))
      return Problem("memory reads", "closed: the Open BFB patch is not installed",
                     "install the patch on the phone");
    Ok("memory reads", "open (the patch is installed)");

    DisplayType display;
    display.code = QueryDisplayTypeCode(port_);
    if (display.code.empty())
      return Problem("display type", "no answer", "name the depth with --colors when capturing");
    display.colours = DisplayTypeColours(display.code, session_.Setup());
    const ColorDepthChoice choice =
        ChooseColorDepth(nullptr, display, session_.Setup().SettingsFilePath());
    if (!choice.depth) return Problem("display type", choice.problem, "");
    return Ok("display type", display.code + ": " + std::string(choice.depth->name) +
                                  " (--colors auto takes " + std::string(choice.depth->word) + ")");
  }

  const CliRequest& request_;
  const platform::PortRegistry& portRegistry_;
  const std::string device_;
  CliFrontEnd ui_;
  CaptureSession session_;
  TATCommand& port_ = session_.Port();
  DeviceNode node_;
  std::string holders_;
  long servingPhone_ = 0;           // the virtual phone serving the port, when it is one
  std::vector<std::string> steps_;  // each step as a JSON object
};

}  // namespace

int RunDoctor(const CliRequest& request, const CliContext& context) {
  return Doctor(request, context).Run();
}
