// The window program ended by a signal, or by the desktop session's end, in the middle of a
// capture: it closes as its close box closes it. The phone is back in AT mode and answers "AT",
// the settings are saved, and the exit status is 128 + the signal (0 for the session's end).

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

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

// Nothing that shows a box: no first-start message, no tray icon, a known display type.
void WriteQuietSettings(const std::string& settings) {
  std::ofstream(settings) << "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n"
                             "lastColors=2\n[Display Typ]\n22=4096\n";
}

// The phone answers AT, its download cut short, and the window saved its settings.
void ExpectReturnedPhone(phone::VirtualPhone& phone, unsigned readsAtQuit,
                         const std::string& settings) {
  EXPECT_LT(phone.MemoryReads(), readsAtQuit + 522u) << "the download was not cancelled";
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
  EXPECT_NE(ReadFile(settings).find("Zoom="), std::string::npos) << "the settings were not saved";

  RecordingFrontEnd ui;
  TATCommand port(&ui);
  port.SetPortSettings(phone.DevicePath(), 57600, 8, "1", "none", kExchangeTimeouts);
  EXPECT_TRUE(port.ProbeAT()) << "the phone does not answer AT afterwards; "
                              << testing::PrintToString(ui.events);
}

struct QuitCase {
  const char* name;
  int signal;
};

class WindowQuit : public testing::TestWithParam<QuitCase> {};

TEST_P(WindowQuit, MidCaptureReturnsThePhone) {
  phone::VirtualPhone phone;  // 4096 colours: a download of 522 reads
  ASSERT_TRUE(phone.Start());
  const testing_support::ScratchFolder folder("tarnvik-quit");
  const std::string settings = folder / "tarnvik.INI";
  WriteQuietSettings(settings);

  testing_support::ChildProgram window(folder / "out.txt", folder / "err.txt");
  ASSERT_TRUE(window.Start({TARNVIK_WINDOW_QUITTER, settings, phone.DevicePath()}));
  // Some 100 memory reads into the download.
  ASSERT_TRUE(phone.WaitUntilHeard(2000, std::chrono::seconds(20))) << window.Errors();
  ASSERT_EQ(phone.Mode(), phone::PhoneMode::kBfb);
  const unsigned readsAtSignal = phone.MemoryReads();

  EXPECT_EQ(window.Stop(GetParam().signal, std::chrono::seconds(10)), 128 + GetParam().signal);
  ExpectReturnedPhone(phone, readsAtSignal, settings);
}

INSTANTIATE_TEST_SUITE_P(WindowFaults, WindowQuit,
                         testing::Values(QuitCase{"SIGTERM", SIGTERM}, QuitCase{"SIGHUP", SIGHUP},
                                         QuitCase{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop session ends (a logout): Qt passes the session manager's request on, and the
// window closes as its close box closes it; the program ends normally.
TEST(WindowQuitBySession, MidCaptureReturnsThePhone) {
  phone::VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  const testing_support::ScratchFolder folder("tarnvik-quit");
  const std::string settings = folder / "tarnvik.INI";
  WriteQuietSettings(settings);

  testing_support::ChildProgram window(folder / "out.txt", folder / "err.txt");
  ASSERT_TRUE(window.Start({TARNVIK_WINDOW_QUITTER, settings, phone.DevicePath(), "session-end"}));
  ASSERT_TRUE(phone.WaitUntilHeard(2000, std::chrono::seconds(20))) << window.Errors();
  ASSERT_EQ(phone.Mode(), phone::PhoneMode::kBfb);
  const unsigned readsAtRequest = phone.MemoryReads();

  // SIGUSR1: the quitter's stand-in for the session manager's request.
  EXPECT_EQ(window.Stop(SIGUSR1, std::chrono::seconds(10)), 0) << window.Errors();
  ExpectReturnedPhone(phone, readsAtRequest, settings);
}

}  // namespace
