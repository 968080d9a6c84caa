#pragma once
// The virtual phone on a thread of the test, for tarnvik-cli to talk to, and what the tests
// read off it.

#include <chrono>
#include <memory>
#include <string>

#include "phone/virtual_phone.h"

namespace cli_testing {

// Starts a phone with `options`; a failure to start is a fatal test failure (check
// HasFatalFailure), and the result is then null.
std::unique_ptr<phone::VirtualPhone> StartPhone(phone::PhoneOptions options = {});

// How many trace lines record the phone taking in exactly `hex` (a command line or a frame).
int TimesHeard(const phone::VirtualPhone& phone, const std::string& hex);

// Waits until the phone has answered `reads` memory reads (the open check is one); false
// after `guard`.
bool WaitForMemoryReads(const phone::VirtualPhone& phone, unsigned reads,
                        std::chrono::milliseconds guard = std::chrono::seconds(30));

}  // namespace cli_testing
