#pragma once
// The outcome of putting line settings on a device, shared by the termios and the termios2
// paths (kept apart from line_settings.h: the termios2 path cannot see <termios.h>).

namespace platform {

enum class LineResult {
  kApplied,
  kReadFailed,  // the current settings could not be read: nothing was changed
  kRefused,     // the settings are invalid or the driver refused them: nothing was changed
};

}  // namespace platform
