/*
 * Starts the executable and holds the caller until a whole first line has arrived, which it keeps
 * as the device path.
 */
#include "phone_program.h"

namespace testing_support {

PhoneProgram::PhoneProgram()
    : folder_("tarnvik-phone"), child_(folder_ / "stdout", folder_ / "stderr") {}

bool PhoneProgram::Start(const std::string& executable, const std::vector<std::string>& arguments,
                         std::string* error, std::chrono::milliseconds guard) {
  // The child is stopped before its errors are read, so the message holds all it wrote.
  const auto fail = [&](const std::string& why) {
    child_.Stop(SIGKILL);
    if (error) *error = executable + " " + why + child_.Errors();
    return false;
  };
  std::vector<std::string> argv{executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (!child_.Start(argv)) return fail("cannot be started");
  // The first line on standard output is the device path: the phone is ready then.
  if (!child_.WaitForOutput("\n", guard)) {
    // Asked before `fail` kills the child, so the two cases stay distinct.
    return fail(child_.Running() ? "printed no device path in time; it said: "
                                 : "ended before it printed its device path; it said: ");
  }
  const std::string output = child_.Output();
  // "/dev/pts/4\nready" gives "/dev/pts/4".
  devicePath_ = output.substr(0, output.find('\n'));
  return true;
}

}  // namespace testing_support
