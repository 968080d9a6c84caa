// tarnvik-phone: the virtual phone as a program. See phone_command_line.cpp for the options.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "phone/phone_command_line.h"
#include "phone/picture_file.h"
#include "phone/virtual_phone.h"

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
