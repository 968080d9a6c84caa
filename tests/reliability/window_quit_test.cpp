// The window program ended by a signal, or by the desktop session's end, in the middle of a
// capture: it closes as its close box closes it. The phone is back in AT mode and answers "AT",
// the settings are saved, and the exit status is 128 + the signal (0 for the session's end).

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"
#include "phone/virtual_phone.h"
#include "recording_front_end.h"
#include "scratch_folder.h"
#include "serial/tat_command.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct QuitCase {
  const char* name;
  int signal;
  bool sessionEnd;  // the signal stands for the desktop session's end (the quitter's SIGUSR1)
  int exitStatus;
};

class WindowQuit : public testing::TestWithParam<QuitCase> {};

TEST_P(WindowQuit, MidCaptureReturnsThePhone) {
  const QuitCase& c = GetParam();
  phone::VirtualPhone phone;  // 4096 colours: a download of 522 reads
  ASSERT_TRUE(phone.Start());
  const testing_support::ScratchFolder folder("tarnvik-quit");
  const std::string settings = folder / "tarnvik.INI";
  // Nothing that shows a box: no first-start message, no tray icon, a known display type.
  std::ofstream(settings) << "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n"
                             "lastColors=2\n[Display Typ]\n22=4096\n";

  testing_support::ChildProgram window(folder / "out.txt", folder / "err.txt");
  std::vector<std::string> command = {TARNVIK_WINDOW_QUITTER, settings, phone.DevicePath()};
  if (c.sessionEnd) command.push_back("session-end");
  ASSERT_TRUE(window.Start(command));
  // Some 100 memory reads into the download.
  ASSERT_TRUE(phone.WaitUntilHeard(2000, std::chrono::seconds(20))) << window.Errors();
  ASSERT_EQ(phone.Mode(), phone::PhoneMode::kBfb);
  const unsigned readsAtSignal = phone.MemoryReads();

  EXPECT_EQ(window.Stop(c.signal, std::chrono::seconds(10)), c.exitStatus) << window.Errors();
  EXPECT_LT(phone.MemoryReads(), readsAtSignal + 522u) << "the download was not cancelled";
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  EXPECT_NE(ReadFile(settings).find("Zoom="), std::string::npos) << "the settings were not saved";

  RecordingFrontEnd ui;
  TATCommand port(&ui);
  port.SetPortSettings(phone.DevicePath(), 57600, 8, "1", "none", kExchangeTimeouts);
  EXPECT_TRUE(port.ProbeAT()) << "the phone does not answer AT afterwards; "
                              << testing::PrintToString(ui.events);
}

// The signals end the program with 128 + the signal; the desktop session's end (a logout: Qt
// passes the session manager's request on) ends it normally.
INSTANTIATE_TEST_SUITE_P(WindowFaults, WindowQuit,
                         testing::Values(QuitCase{"SIGTERM", SIGTERM, false, 128 + SIGTERM},
                                         QuitCase{"SIGHUP", SIGHUP, false, 128 + SIGHUP},
                                         QuitCase{"SIGINT", SIGINT, false, 128 + SIGINT},
                                         QuitCase{"SessionEnd", SIGUSR1, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
