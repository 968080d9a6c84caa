// tarnvik-phone: the virtual phone as a program. See phone_command_line.cpp for the options.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "phone/phone_command_line.h"
#include "phone/picture_file.h"
#include "phone/replay_phone.h"
#include "phone/virtual_phone.h"

namespace {

// Status of a replay that ended off the trace's way or before its end.
constexpr int kOffTheTrace = 3;

// Plays the recorded session back until a signal or until the host leaves the trace.
int Replay(const phone::PhoneCommandLine& command, const sigset_t& stopSignals) {
  std::string error;
  std::optional<phone::ReplayScript> script = phone::ReadReplayScript(command.replayFile, &error);
  if (!script) {
    std::fprintf(stderr, "tarnvik-phone: %s\n", error.c_str());
    return 1;
  }
  phone::ReplayPhone replay(std::move(*script),
                            {command.options.linkPath, command.options.announce});
  if (!replay.Start(&error)) {
    std::fprintf(stderr, "tarnvik-phone: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", replay.DevicePath().c_str());
  std::fflush(stdout);
  const timespec lookAgain{0, 20 * 1000 * 1000};
  while (replay.Failure().empty())
    if (sigtimedwait(&stopSignals, nullptr, &lookAgain) > 0) break;
  replay.Stop();
  std::string failure = replay.Failure();
  if (failure.empty()) failure = replay.Unfinished();
  if (failure.empty()) return 0;
  std::fprintf(stderr, "tarnvik-phone: %s\n", failure.c_str());
  return kOffTheTrace;
}

}  // namespace

int main(int argc, char** argv) {
  const phone::PhoneCommandLine command =
      phone::ParsePhoneCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command.error.empty()) {
    std::fprintf(stderr, "tarnvik-phone: %s\nTry 'tarnvik-phone --help'.\n", command.error.c_str());
    return 2;
  }
  if (command.help) {
    std::fputs(phone::HelpText().c_str(), stdout);
    return 0;
  }
  if (command.version) {
    std::printf("tarnvik-phone %s\n", TARNVIK_VERSION);
    return 0;
  }

  // The stop signals are taken with sigtimedwait below; blocked before the phone's thread
  // starts, so that it inherits the mask and none of them lands there.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  if (!command.replayFile.empty()) return Replay(command, stopSignals);

  phone::PhoneOptions options = command.options;
  options.loadPicture = phone::LoadPictureFile;
  phone::VirtualPhone phone(options);
  std::string error;
  if (!phone.Start(&error)) {
    std::fprintf(stderr, "tarnvik-phone: %s\n", error.c_str());
    return 1;
  }
  if (!command.dumpFile.empty() &&
      !phone::WriteDump(phone.DisplayBuffer(), command.dumpFile, &error)) {
    std::fprintf(stderr, "tarnvik-phone: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", phone.DevicePath().c_str());
  std::fflush(stdout);

  // A hang-up ends the program as well; it is looked at between two waits for a signal.
  // So does a frame dump that cannot be written: the frames it should hold are lost.
  const timespec lookAgain{0, 100 * 1000 * 1000};
  while (!phone.HungUp() && phone.FrameDumpError().empty())
    if (sigtimedwait(&stopSignals, nullptr, &lookAgain) > 0) break;
  phone.Stop();
  if (const std::string dumpError = phone.FrameDumpError(); !dumpError.empty()) {
    std::fprintf(stderr, "tarnvik-phone: %s\n", dumpError.c_str());
    return 1;
  }
  return 0;
}
