#include "shell/window_program_start.h"

#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr const char* kHelpText =
    "Usage: tarnvik [--help | --version]\n"
    "Opens the window that takes screenshots of a Siemens phone's display over its serial data\n"
    "cable.\n"
    "\n"
    "  --help     show this text and end\n"
    "  --version  show the version and end\n"
    "\n"
    "The window needs a display: start it in a desktop session (DISPLAY or WAYLAND_DISPLAY\n"
    "set). Without one, tarnvik-cli takes the screenshots on the command line.\n";

constexpr const char* kWhatToDo =
    "start it in a desktop session, or set DISPLAY (or WAYLAND_DISPLAY) to a running one; "
    "tarnvik-cli takes screenshots without a window";

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

bool NamesPlatform(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-platform" || argument == "--platform" || argument.starts_with("-platform=") ||
        argument.starts_with("--platform="))
      return true;
  }
  return false;
}

// While QApplication is built: Qt's messages are held back, and its fatal one (the display or
// the platform plugin that would not start) ends the process with one line of ours.
struct HeldMessage {
  QtMsgType type;
  QString text;
};
std::vector<HeldMessage>* heldMessages = nullptr;

void HoldOrFail(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    heldMessages->push_back({type, text});
    return;
  }
  // Qt's first word on it names the cause ("could not connect to display :1", a plugin not
  // found); its fatal message only says that no platform plugin started.
  const QString& cause = heldMessages->empty() ? text : heldMessages->front().text;
  const QString firstLine = cause.section(QLatin1Char('\n'), 0, 0).trimmed();
  std::fprintf(stderr, "tarnvik: the window system could not be started (%s): %s.\n",
               firstLine.toLocal8Bit().constData(), kWhatToDo);
  std::fflush(stderr);
  _exit(1);  // Qt aborts once this returns; nothing of the half-built application is run down
}

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, char** argv, std::FILE* out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kHelpText, out);
      return 0;
    }
    if (argument == "--version") {
      std::fprintf(out, "tarnvik %s\n", TARNVIK_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

std::string NoDisplayText(const EnvironmentLookup& environment, int argc, char** argv) {
  if (IsSet(environment("DISPLAY")) || IsSet(environment("WAYLAND_DISPLAY")) ||
      IsSet(environment("QT_QPA_PLATFORM")) || NamesPlatform(argc, argv))
    return {};
  return std::string("tarnvik: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set): ") +
         kWhatToDo + ".";
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  std::vector<HeldMessage> held;
  heldMessages = &held;
  const QtMessageHandler before = qInstallMessageHandler(HoldOrFail);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(before);
  heldMessages = nullptr;
  for (const HeldMessage& message : held) {
    // Through the handler in place (Qt's own, or one set before this), as they would have gone.
    const QMessageLogContext noContext;
    if (before != nullptr)
      before(message.type, noContext, message.text);
    else
      std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
  }
  return application;
}
