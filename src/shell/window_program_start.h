#pragma once
// What `tarnvik` does before its window exists: the command line's --help and --version, which
// need no display, and the start of the window system, which does.
//
// The program takes no options of its own but these two; anything else on the command line is
// QApplication's (-platform, -style, ...).

#include <QApplication>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// --help or --version among the arguments: the text written to `out`, and the exit status (0).
// Nothing (and nothing written) when the window is to start.
std::optional<int> AnswerWithoutWindow(int argc, char** argv, std::FILE* out);

// Reads an environment variable: its value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// Why no window can start, as one line for standard error; empty when a display may be there:
// DISPLAY or WAYLAND_DISPLAY is set, or a platform is named (QT_QPA_PLATFORM, -platform).
std::string NoDisplayText(const EnvironmentLookup& environment, int argc, char** argv);

// The application of the window, on the display the environment names. When that display
// cannot be reached (an X server that is not running, a platform plugin that is missing), Qt
// would abort the process: instead one line goes to standard error, saying so and what to do,
// and the process exits with status 1 (Qt's own messages about it are left out). Messages Qt
// gives while it starts successfully reach standard error as before.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);
