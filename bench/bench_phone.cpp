/*
 * Hands over a phone only once it has started; one that fails is destroyed on return.
 */
#include "bench_phone.h"

#include <cstdio>
#include <string>

std::unique_ptr<phone::VirtualPhone> StartBenchPhone(const phone::PhoneOptions& options) {
  auto phone = std::make_unique<phone::VirtualPhone>(options);
  std::string error;
  if (phone->Start(&error)) return phone;
  std::fprintf(stderr, "the virtual phone did not start: %s\n", error.c_str());
  return nullptr;
}
