#pragma once
// The virtual phone a benchmark runs against.

#include <memory>

#include "phone/virtual_phone.h"

// The phone started with `options`; null, with the reason on standard error, when it would not
// start.
std::unique_ptr<phone::VirtualPhone> StartBenchPhone(const phone::PhoneOptions& options);
