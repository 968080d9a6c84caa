// The port that tarnvik-cli takes when the user names none: never one the system uses (its
// console, a login's terminal), never a dead virtual phone's; and when nothing is left, a
// usage error at once that says what was seen, with no port opened.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QStringList>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/run_cli.h"
#include "cli_process.h"
#include "phone_program.h"
#include "private_runtime_folder.h"
#include "pty_pair.h"
#include "scoped_env.h"
#include "scratch_folder.h"
#include "tty_io.h"

namespace cli_testing {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Standard error of this process, into a file while it lives.
class CapturedErrors {
 public:
  explicit CapturedErrors(fs::path file) : file_(std::move(file)) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~CapturedErrors() { Restore(); }
  std::string Text() {
    Restore();
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

// A machine whose only serial port is the kernel's console: a pseudo-terminal stands in for
// the UART, named in the console list of a sysfs tree of the test's own.
TEST(ChosenPort, TheConsoleAloneIsAUsageErrorBeforeAnyPortIsOpened) {
  testing_support::ScratchFolder temp;
  testing_support::PtyPair console;
  const fs::path sys = temp.Path() / "sys";
  const fs::path uart = sys / "devices/platform/serial8250";
  fs::create_directories(uart);
  const fs::path tty = uart / "tty/ttyS0";
  WriteText(tty / "type", "4\n");
  WriteText(tty / "uevent", "DEVNAME=" + console.SlavePath().substr(5) + "\n");
  fs::create_directory_symlink(uart, tty / "device");
  fs::create_directories(sys / "class/tty");
  fs::create_directory_symlink(tty, sys / "class/tty/ttyS0");
  WriteText(sys / "class/tty/console/active", console.SlavePath().substr(5) + "\n");

  const testing_support::ScopedEnv noPort("TARNVIK_PORT", nullptr);
  CliContext context;
  context.portRegistry =
      platform::PortRegistry(sys.string(), (temp.Path() / "no-announcements").string());
  const QString picture = QString::fromStdString((temp.Path() / "a.png").string());
  for (const QStringList& arguments :
       {QStringList{"tarnvik-cli", "info"}, QStringList{"tarnvik-cli", "capture", "-o", picture},
        QStringList{"tarnvik-cli", "doctor"}}) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    CapturedErrors errors(temp.Path() / "errors");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCli(arguments, context), kExitUsage);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    const std::string text = errors.Text();
    EXPECT_NE(text.find(console.SlavePath() + ": the system console"), std::string::npos) << text;
    EXPECT_NE(text.find("--port"), std::string::npos) << text;
    // Not a byte reached the console, and no one opened it: its settings are the pair's own.
    EXPECT_EQ(testing_support::ReadAvailable(console.MasterFd()), "");
  }
}

#ifdef TARNVIK_PHONE_PROGRAM
// A virtual phone killed with SIGKILL cannot take its announcement back; the next listing
// must not name its port, which by now may be another program's pseudo-terminal.
TEST(ChosenPort, AKilledPhoneIsNoLongerListed) {
  const testing_support::PrivateRuntimeFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  testing_support::PhoneProgram phone;
  std::string error;
  ASSERT_TRUE(phone.Start(TARNVIK_PHONE_PROGRAM, {}, &error)) << error;
  CliProcess before;
  ASSERT_EQ(before.Run({"ports"}), 0) << before.Errors();
  EXPECT_NE(before.Output().find(": virtual phone"), std::string::npos) << before.Output();

  EXPECT_EQ(phone.Stop(SIGKILL), 128 + SIGKILL);
  // Another program's terminals, likely under the dead phone's device name.
  testing_support::PtyPair other;
  testing_support::PtyPair another;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"ports"}, std::vector<std::string>{"ports", "--json"}}) {
    CliProcess after;
    ASSERT_EQ(after.Run(arguments), 0) << after.Errors();
    EXPECT_EQ(after.Output().find("virtual"), std::string::npos) << after.Output();
  }
  EXPECT_FALSE(fs::is_symlink(fs::path(runtime.Path()) / "tarnvik/ports/virtual phone"));
}
#endif

}  // namespace
}  // namespace cli_testing
