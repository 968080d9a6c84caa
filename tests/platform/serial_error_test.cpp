// Errors of the serial device: kind, the system's text kept, advice for the user.

#include "platform/serial_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using platform::SerialErrorKind;

// Several errno values share a kind, and the advice follows the kind. EMFILE stands for the values
// without a kind of their own: it becomes kOther with empty advice, but the number and the
// system's text are kept.
TEST(SerialError, ErrnoGivesKindSystemTextAndAdvice) {
  const struct {
    int errnoValue;
    SerialErrorKind kind;
    const char* advice;
  } cases[] = {
      {EACCES, SerialErrorKind::kPermissionDenied,
       "add the user to the dialout group, then log in again"},
      {EPERM, SerialErrorKind::kPermissionDenied,
       "add the user to the dialout group, then log in again"},
      {EBUSY, SerialErrorKind::kBusy, "in use by another program (or ModemManager)"},
      {EWOULDBLOCK, SerialErrorKind::kBusy, "in use by another program (or ModemManager)"},
      {ENOENT, SerialErrorKind::kNotFound, "not plugged in, or renamed"},
      {ENODEV, SerialErrorKind::kNotFound, "not plugged in, or renamed"},
      {EIO, SerialErrorKind::kDisconnected, "disconnected"},
      {ENOTTY, SerialErrorKind::kNotASerialPort, "not a serial port"},
      {EMFILE, SerialErrorKind::kOther, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.errnoValue));
    const auto error = platform::SerialErrorFromErrno(c.errnoValue);
    // An error converts to true when it holds a failure; errno 0 converts to false, as the next
    // test checks.
    EXPECT_TRUE(error);
    EXPECT_EQ(error.kind, c.kind);
    EXPECT_EQ(error.errnoValue, c.errnoValue);
    EXPECT_EQ(error.systemText, std::strerror(c.errnoValue));
    EXPECT_EQ(platform::AdviceFor(error), c.advice);
  }
}

// The advice follows the system's text after ": ". Where there is no advice, as for EMFILE, the
// text stands alone without a dangling separator.
TEST(SerialError, DescriptionKeepsTheSystemTextBesideTheAdvice) {
  EXPECT_EQ(platform::Describe(platform::SerialErrorFromErrno(EACCES)),
            std::string(std::strerror(EACCES)) +
                ": add the user to the dialout group, then log in again");
  EXPECT_EQ(platform::Describe(platform::SerialErrorFromErrno(EMFILE)), std::strerror(EMFILE));
  EXPECT_FALSE(platform::SerialErrorFromErrno(0));
  // A hang-up can be reported without an errno value from the caller, yet it gets the same kind
  // and advice as EIO.
  const auto hangUp = platform::HangUpError();
  EXPECT_EQ(hangUp.kind, SerialErrorKind::kDisconnected);
  EXPECT_EQ(platform::AdviceFor(hangUp), "disconnected");
}

}  // namespace
