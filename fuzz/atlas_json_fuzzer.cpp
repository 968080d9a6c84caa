// ParseJson on any text (atlas.json is read back from disk by --resume and compare): it refuses
// what is no JSON with the place of the problem, and never reads past the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "explore/json_value.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  JsonValue value;
  std::string error;
  if (!ParseJson(text, &value, &error)) {
    FUZZ_CHECK(error.rfind("at character ", 0) == 0);
    return 0;
  }
  // The members the atlas looks up are there or null, whatever the value is.
  FUZZ_CHECK(value["screens"]["id"].kind == JsonValue::Kind::kNull ||
             value.Is(JsonValue::Kind::kObject));
  return 0;
}
