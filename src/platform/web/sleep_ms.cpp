// SleepMs in the browser: there is one thread, and it must not block, or no serial byte, click
// or timer would be seen. The wasm stack is unwound (ASYNCIFY) and resumed by a timer.
#include <emscripten.h>

#include "platform/ticks.h"

namespace platform {

void SleepMs(std::uint32_t ms) { emscripten_sleep(ms); }

}  // namespace platform
