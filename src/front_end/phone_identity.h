#pragma once
// Where a front end shows what the phone said it is: the identification panel's two labels.

#include <string>

class PhoneIdentity {
 public:
  virtual ~PhoneIdentity() = default;

  // The phone's own bytes (8-bit text), "error" when it did not say.
  virtual void SetModelCaption(const std::string& text) = 0;
  virtual void SetVersionCaption(const std::string& text) = 0;
};
