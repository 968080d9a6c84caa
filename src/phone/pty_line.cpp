#include "phone/pty_line.h"

#include <asm/ioctls.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace phone {
namespace {

// The kernel's termios2, which carries the speeds as numbers (TCGETS2 names it). <asm/termbits.h>
// declares it but clashes with <termios.h>.
struct termios2 {
  tcflag_t c_iflag;
  tcflag_t c_oflag;
  tcflag_t c_cflag;
  tcflag_t c_lflag;
  cc_t c_line;
  cc_t c_cc[19];
  speed_t c_ispeed;
  speed_t c_ospeed;
};

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

PtyLine::~PtyLine() { Close(); }

bool PtyLine::Open(std::string* error) {
  std::string failure;
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  char name[128] = {};
  termios raw{};
  if (master_ < 0) {
    failure = Failure("cannot open a pseudo-terminal");
  } else if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
             ptsname_r(master_, name, sizeof name) != 0) {
    failure = Failure("cannot set up the pseudo-terminal");
  } else if ((slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
    failure = Failure("cannot open the pseudo-terminal's device");
  } else if (tcgetattr(slave_, &raw) != 0) {
    failure = Failure("cannot read the device's settings");
  } else {
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(slave_, TCSANOW, &raw) != 0) failure = Failure("cannot set raw mode");
  }
  if (!failure.empty()) {
    if (error) *error = failure;
    Close();
    return false;
  }
  slavePath_ = name;
  return true;
}

void PtyLine::Close() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  slave_ = master_ = -1;
}

unsigned PtyLine::HostBaud() const {
  termios2 settings{};
  if (master_ < 0 || ioctl(master_, TCGETS2, &settings) != 0) return 0;
  return settings.c_ospeed;
}

}  // namespace phone
