// tarnvik-cli doctor: one line a step, the first problem named with what to do, status 0 only
// when a capture would work, and the phone left in AT mode whatever it found.

#include <gtest/gtest.h>

#include <pwd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli_phone.h"
#include "cli_process.h"
#include "platform/serial_device.h"
#include "private_runtime_folder.h"
#include "pty_pair.h"
#include "scoped_env.h"

namespace cli_testing {
namespace {

// The three ways a case can find its port. With kPhone a virtual phone waits on it, with kBusy the
// test itself already holds that phone's device open, and with kMissing no phone is started and
// the path names nothing.
enum class Port { kPhone, kBusy, kMissing };

// One run of the doctor and what it must print. The entries of lines need not be whole lines or
// follow each other directly, so a case lists just the ones that matter to it. Busy stops at "(pid
// " because the number after it differs from run to run.
struct DoctorCase {
  const char* name;
  Port port;
  bool patched;
  int status;
  std::vector<std::string> lines;  // lines of standard output, in this order ({port})
  bool echoOff = false;
};

// Replaces just the first {port}, six characters long, and returns a text without one unchanged.
// An expected line can therefore name the port once at most.
std::string Filled(std::string text, const std::string& port) {
  if (const std::size_t at = text.find("{port}"); at != std::string::npos)
    text.replace(at, 6, port);
  return text;
}

class Doctor : public ::testing::TestWithParam<DoctorCase> {};

// Sets up the port as the case asks, runs the doctor on it, then checks the exit status, the order
// of the lines, the closing result and the mode the phone was left in.
TEST_P(Doctor, NamesTheFirstProblem) {
  const DoctorCase& c = GetParam();
  phone::PhoneOptions options;
  options.patched = c.patched;
  options.faults.echoOff = c.echoOff;
  CliProcess cli;
  std::unique_ptr<phone::VirtualPhone> phone;
  // Declared after phone so that it is destroyed first: the port is closed before the phone behind
  // it goes away.
  std::unique_ptr<platform::SerialDevice> holder;
  // The path for kMissing. The other two kinds overwrite it with the device of the phone they
  // start.
  std::string port = cli.PathFor("ttyUSB9");
  if (c.port != Port::kMissing) {
    phone = StartPhone(options);
    ASSERT_TRUE(phone);
    port = phone->DevicePath();
  }
  // The port stays open in this process until the test ends, so the doctor meets it while it is in
  // use. The name in the expected advice is this test program's, cut to the 15 characters Linux
  // keeps of a process name.
  if (c.port == Port::kBusy) {
    platform::SerialError error;
    holder = platform::SerialDevice::Open(port, &error);  // this test is the other program
    ASSERT_TRUE(holder);
  }

  EXPECT_EQ(cli.Run({"doctor", "-p", port}), c.status) << cli.Output() << cli.Errors();
  const std::string shown = cli.Output();
  std::size_t at = 0;
  for (const std::string& line : c.lines) {
    // The search starts where the previous line was found, so a line that appears only before its
    // predecessor fails the case, while extra lines between two expected ones do no harm.
    const std::size_t found = shown.find(Filled(line, port), at);
    ASSERT_NE(found, std::string::npos) << "no line \"" << Filled(line, port) << "\" in:\n"
                                        << shown;
    at = found;
  }
  // Compares everything from the last result line to the end, which also proves that nothing is
  // printed after it. Without such a line rfind gives npos, adding 1 wraps it to 0, and the whole
  // output is compared and fails.
  EXPECT_EQ(shown.substr(shown.rfind("\nresult: ") + 1),
            c.status == 0 ? "result: ok, a capture should work\n"
                          : "result: a capture would fail; see above\n");
  // Checked for failing cases too, since a doctor that stops early must still not leave the phone
  // in BFB mode. Missing has no phone to ask.
  if (phone) {
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Doctor,
    ::testing::Values(
        DoctorCase{"Healthy",
                   Port::kPhone,
                   true,
                   0,
                   {"device {port}: ok, a character device",
                    "system use: ok, neither a console nor a login's terminal",
                    "permission: ok, read and write",
                    "open: ok, the device is a serial tty, locked for this run",
                    "phone in AT mode: ok, answers at 115200 baud",
                    "model and version: ok, SL55, 21", "BFB mode: ok, reached at 57600 baud",
                    "memory reads: ok, open (the patch is installed)",
                    "display type: ok, 22: 4096 colours (--colors auto takes 4096)",
                    "back to AT mode: ok"}},
        DoctorCase{"Unpatched",
                   Port::kPhone,
                   false,
                   1,
                   {"BFB mode: ok, reached at 57600 baud",
                    "memory reads: closed: the Open BFB patch is not installed; install the "
                    "patch on the phone",
                    "back to AT mode: ok"}},
        DoctorCase{"Busy",
                   Port::kBusy,
                   true,
                   1,
                   {"device {port}: ok, a character device",
                    "open: cannot open the port {port}: Device or resource busy: in use by another "
                    "program (or ModemManager); end tarnvik_cli_tes (pid "}},
        // The phone answers, only without repeating the command: named, not "no answer".
        DoctorCase{"EchoOff",
                   Port::kPhone,
                   true,
                   1,
                   {"phone in AT mode: the phone answers OK at 115200 baud but does not repeat "
                    "the command: its echo is off; switch it on with ATE1 from a terminal "
                    "program (for example picocom), or switch the phone off and on"},
                   true},
        DoctorCase{"Missing",
                   Port::kMissing,
                   true,
                   1,
                   {"device {port}: No such file or directory: not plugged in, or renamed; plug "
                    "the cable in, or find its name with 'tarnvik-cli ports'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A port that a virtual phone announces is the phone's, not some other program's: the doctor
// names the phone and does not ask to end it.
TEST(DoctorOnAVirtualPhone, NamesThePhoneServingThePort) {
  const testing_support::PrivateRuntimeFolder runtime;
  ASSERT_FALSE(runtime.Path().empty());
  phone::PhoneOptions options;
  options.announce = true;
  const auto phone = StartPhone(options);  // served by this process
  ASSERT_TRUE(phone);
  CliProcess cli;
  EXPECT_EQ(cli.Run({"doctor", "-p", phone->DevicePath()}), 0) << cli.Output() << cli.Errors();
  const std::string shown = cli.Output();
  EXPECT_NE(shown.find("system use: ok, none; served by the virtual phone, process " +
                       std::to_string(getpid()) + "\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("other programs: ok, none has the device open\n"), std::string::npos)
      << shown;
}

// --json: the same steps as one object on standard output, nothing else there; "ready" says
// what the exit status says.
TEST(DoctorJson, IsOneObjectOfTheSteps) {
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  CliProcess cli;
  EXPECT_EQ(cli.Run({"doctor", "--json", "-p", phone->DevicePath()}), 0) << cli.Errors();
  const std::string shown = cli.Output();
  // rfind with position 0 can match only at the very start, so a result of 0 means that the output
  // begins with this text and nothing was printed ahead of the object.
  EXPECT_EQ(shown.rfind("{\"port\":\"" + phone->DevicePath() +
                            "\",\"ready\":true,\"steps\":[{\"step\":\"device\",\"ok\":true,"
                            "\"text\":\"ok, a character device\"},",
                        0),
            0u)
      << shown;
  EXPECT_NE(shown.find("{\"step\":\"model and version\",\"ok\":true,\"text\":\"ok, SL55, 21\"}"),
            std::string::npos)
      << shown;
  // The expected tail is 51 characters long, counting the brackets that close the list and the
  // object and the newline. A change to this text needs a new count.
  EXPECT_EQ(shown.substr(shown.size() - 51),
            "{\"step\":\"back to AT mode\",\"ok\":true,\"text\":\"ok\"}]}\n");

  // The failing side: "ready" is false together with exit status 1, and the object is still
  // printed, with the failed device step first in its list.
  CliProcess missing;
  EXPECT_EQ(missing.Run({"doctor", "--json", "-p", missing.PathFor("ttyUSB9")}), 1);
  EXPECT_EQ(
      missing.Output().rfind("{\"port\":\"" + missing.PathFor("ttyUSB9") +
                                 "\",\"ready\":false,\"steps\":[{\"step\":\"device\",\"ok\":false,",
                             0),
      0u)
      << missing.Output();
}

// --speeds: each line speed a speed frame asks for is tried with picture blocks; a speed the
// phone refuses or a line that spoils blocks is said with the speed to use, and neither makes
// the run fail (captures go on at 115200). The phone ends in AT mode either way.
TEST(DoctorSpeeds, SaysWhichLineSpeedsHold) {
  struct Case {
    const char* name;
    unsigned maxSpeed;
    unsigned shortEvery;  // every n-th BFB reply short; 0: none
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"every speed",
       460800,
       0,
       {"115200: 10 of 10 blocks whole\n", "230400: 10 of 10 blocks whole\n",
        "460800: 10 of 10 blocks whole\n"}},
      {"only 115200",
       115200,
       0,
       {"115200: 10 of 10 blocks whole\n",
        "230400: the phone or the cable did not take it; use --high-speed 115200 or slower\n",
        "460800: the phone or the cable did not take it; use --high-speed 115200 or slower\n"}},
      // Replies 10, 20, 30...: the open check, the display type, the address, the speed
      // switch and its ping come before the first block at 115200.
      {"a line that spoils blocks",
       460800,
       10,
       {"115200: 9 of 10 blocks whole; check the cable\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.maxSpeed = c.maxSpeed;
    options.faults.shortEvery = c.shortEvery;
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);
    CliProcess cli;
    EXPECT_EQ(cli.Run({"doctor", "--speeds", "-p", phone->DevicePath()}), 0) << cli.Errors();
    const std::string shown = cli.Output();
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      const std::size_t found = shown.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << shown;
      at = found + line.size();
    }
    EXPECT_NE(shown.find("back to AT mode: ok\nresult: ok, a capture should work\n", at),
              std::string::npos)
        << shown;
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Whether `word` stands in `text` as a word of its own.
bool HasWord(const std::string& text, const std::string& word) {
  const auto inWord = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !inWord(text[at - 1])) && (end == text.size() || !inWord(text[end])))
      return true;
  }
  return false;
}

// --report: one file to attach to a bug report. Of a phone: the port, the model, the speeds and
// the trace, with the home folder as ~ and no user name (the port here is named by a link in
// the home folder, so its path would show it). Of a port where nothing answers: that nothing
// answered and what was tried, exit 1. The report is found unwritable before the phone is
// touched.
TEST(DoctorReport, HoldsWhatWasFoundWithoutPrivateNames) {
  CliProcess cli;
  const std::string home = cli.PathFor("home");
  ASSERT_TRUE(std::filesystem::create_directory(home));
  const testing_support::ScopedEnv homeVariable("HOME", home.c_str());
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);

  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  const std::string link = home + "/phone";
  std::filesystem::create_symlink(phone->DevicePath(), link);
  const std::string report = cli.PathFor("report.txt");
  EXPECT_EQ(cli.Run({"doctor", "-p", link, "--report", report}), 0) << cli.Errors();
  const std::string text = FileText(report);
  EXPECT_EQ(text.rfind("Tarnvik diagnosis report\nThis file holds: ", 0), 0u) << text;
  EXPECT_NE(text.find("\nport: ~/phone\n"), std::string::npos) << text;
  EXPECT_NE(text.find("kind: a pseudo-terminal"), std::string::npos) << text;
  EXPECT_NE(text.find("\nphone: SL55, 21\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  460800: 10 of 10 blocks whole"), std::string::npos) << text;
  EXPECT_NE(text.find(" TX 57600 02010314\n"), std::string::npos) << "the ping, traced";
  EXPECT_NE(text.find(" RX 57600 02020014AA"), std::string::npos) << "its answer, traced";
  EXPECT_EQ(text.find(home), std::string::npos) << text;
  EXPECT_FALSE(HasWord(text, user->pw_name)) << text;
  EXPECT_LT(text.size(), 200u * 1024);

  testing_support::PtyPair silent;  // a port where nothing answers
  CliProcess quiet;
  const std::string silentReport = quiet.PathFor("silent.txt");
  EXPECT_EQ(quiet.Run({"doctor", "-p", silent.SlavePath(), "--report", silentReport}), 1);
  const std::string silentText = FileText(silentReport);
  EXPECT_NE(silentText.find("\nphone: nothing answered as a phone does: no answer to AT at any "
                            "speed"),
            std::string::npos)
      << silentText;
  EXPECT_NE(silentText.find(" TX 115200 41540D\n"), std::string::npos) << "the AT tried";

  CliProcess unwritable;
  EXPECT_EQ(unwritable.Run({"doctor", "-p", phone->DevicePath(), "--report",
                            unwritable.PathFor("missing/report.txt")}),
            2);
  EXPECT_NE(unwritable.Errors().find("--report"), std::string::npos) << unwritable.Errors();
}

}  // namespace
}  // namespace cli_testing
