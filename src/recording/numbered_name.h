#pragma once
// NumberedName: a file name with a counter in it, as printf writes one: "%d" (the number as
// it is) or "%0Nd" (at least N digits, zeros in front; N from 1 to 9). "%%" stands for one
// percent sign. A name must hold exactly one counter and no other "%".

#include <optional>
#include <string>

class NumberedName {
 public:
  // nullopt when `pattern` holds no counter, more than one, or another "%" sequence.
  static std::optional<NumberedName> Parse(const std::string& pattern);

  // The name of number `number`: "frame-%03d.png", 7 -> "frame-007.png".
  std::string For(unsigned number) const;

 private:
  std::string before_;
  std::string after_;
  int digits_ = 0;
};
