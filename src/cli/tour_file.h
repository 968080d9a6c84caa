#pragma once
// A tour: the screens to photograph, one step a line, "NAME: KEYS". NAME is made of letters,
// digits, "-" and "_" and names the picture (NAME.png); KEYS are pressed before the picture is
// taken and may be empty (the screen as it is). Lines that start with "#" (after blanks) and
// blank lines are left out; a "#" after the colon is the key. Every step is checked before the
// phone is touched: the names, the keys, no name twice.

#include <string>
#include <vector>

struct TourStep {
  std::string name;
  std::string keys;
};

struct TourFile {
  std::vector<TourStep> steps;
  std::string error;  // not empty: the first problem, "line N: ..."
};

TourFile ParseTour(const std::string& text);

// Reads and parses the file at `path`; an unreadable file is the error.
TourFile ReadTourFile(const std::string& path);
