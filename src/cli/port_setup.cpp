#include "cli/port_setup.h"

#include <string>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "screenshot/capture_session.h"
#include "screenshot/color_depth_choice.h"
#include "serial/tat_command.h"

CaptureRequest CaptureRequestFor(const CliRequest& request,
                                 const platform::SettingsLocation& settings) {
  CaptureRequest capture;
  capture.port = request.port;
  // The rate was checked against the setup page's list when the command line was read.
  capture.baudRate = std::stoi(request.baudRate);
  capture.dataBits = kDataBits;
  // Moved in from whole strings: GCC 12 at -O3 warns (-Wrestrict) on assigning the literals.
  capture.stopBits = std::string(kStopBitsText);
  capture.parity = std::string(kParityText);
  capture.autoBaudRate = request.autoBaudRate;
  capture.highSpeed = request.highSpeed;
  capture.colorDepth = request.colorDepth;
  capture.clearDisplay = request.clearDisplay;
  capture.policy = kTolerantCapture;
  capture.traceFile = request.traceFile;
  capture.settingsFile = settings.file;
  capture.settingsDefaults = settings.defaults;
  return capture;
}

void ChooseDepthByColorsOption(CaptureSession& session, CliFrontEnd& ui, const ColorDepth* named) {
  session.SetColorDepthChooser([&session, &ui, named](const DisplayType& display) {
    const ColorDepthChoice choice =
        ChooseColorDepth(named, display, session.Setup().SettingsFilePath());
    if (!choice.warning.empty()) ui.Warn("tarnvik-cli: warning: " + choice.warning);
    if (!choice.depth) session.SetDepthProblem(choice.problem);
    return choice.depth;
  });
}

std::string OpenFailureNextStep(platform::SerialErrorKind kind, const std::string& port) {
  switch (kind) {
    case platform::SerialErrorKind::kNotFound:
    case platform::SerialErrorKind::kNotASerialPort:
      return "; 'tarnvik-cli ports' lists the serial ports of this system";
    case platform::SerialErrorKind::kBusy:
      return "; 'tarnvik-cli doctor -p " + port + "' names the program that has it";
    default:
      return {};
  }
}

int OpenSession(CaptureSession& session, CliFrontEnd& ui, const std::string& failure) {
  const CaptureSession::Opened opened = session.Open();
  // A trace file that blocks its opening (a pipe nobody reads) lets a signal in here.
  if (const int status = ui.EndIfInterruptedBeforeSending()) {
    session.Port().ClosePort();
    return status;
  }
  switch (opened) {
    case CaptureSession::Opened::kOk:
      return 0;
    case CaptureSession::Opened::kTraceFailed:
      ui.Warn("tarnvik-cli: " + session.FailureText());
      return kExitUsage;
    case CaptureSession::Opened::kPortFailed:
      break;
  }
  ui.Warn("tarnvik-cli: " + failure + session.FailureText() +
          OpenFailureNextStep(session.OpenFailure().error.kind, session.Port().PortName()));
  return kExitFailed;
}
