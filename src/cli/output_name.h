#pragma once
// The --output name of a capture: printf's counters ("%d", "%03d") number the pictures of a
// --repeat series, "%%" stands for one percent sign. A name without a counter names the one
// picture of a single capture.

#include <optional>
#include <string>

#include "recording/numbered_name.h"

class OutputName {
 public:
  // nullopt with `error` set when `output` holds a "%" that is neither a counter nor "%%",
  // more than one counter, or no counter although `repeat` asks for more than one picture.
  static std::optional<OutputName> Parse(const std::string& output, int repeat, std::string* error);

  // The file of picture `number` (from 1).
  std::string For(int number) const;

 private:
  std::optional<NumberedName> numbered_;
  std::string fixed_;  // without a counter, "%%" already made "%"
};
