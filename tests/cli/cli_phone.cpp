/*
 * Gives the tests a running virtual phone and reads its trace and its count of memory reads, which
 * change while the phone works on its own thread.
 */
#include "cli_phone.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace cli_testing {

std::unique_ptr<phone::VirtualPhone> StartPhone(phone::PhoneOptions options) {
  auto phone = std::make_unique<phone::VirtualPhone>(std::move(options));
  std::string error;
  if (!phone->Start(&error)) {
    ADD_FAILURE() << "the virtual phone did not start: " << error;
    return nullptr;
  }
  return phone;
}

int TimesHeard(const phone::VirtualPhone& phone, const std::string& hex) {
  int times = 0;
  for (const std::string& line : phone.TraceLines()) {
    std::istringstream fields(line);
    std::string seconds, kind, baud, bytes;
    fields >> seconds >> kind >> baud >> bytes;
    // The bytes field must equal hex in full, so "41" does not count a line that carries "4154".
    if (kind == "RX" && bytes == hex) ++times;
  }
  return times;
}

bool WaitForMemoryReads(const phone::VirtualPhone& phone, unsigned reads,
                        std::chrono::milliseconds guard) {
  const auto deadline = std::chrono::steady_clock::now() + guard;
  while (phone.MemoryReads() < reads) {
    // The count is looked at before the clock, so reads that arrive during the last sleep still
    // give true.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace cli_testing
