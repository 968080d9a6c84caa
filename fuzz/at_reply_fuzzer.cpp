// The cuts that GetModel and GetRevision make of a reply (its echo already removed): on any
// reply as it comes, and on any answer framed the way a phone in verbose mode frames it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "serial/tat_command.h"

namespace {

void CheckCutOf(const std::string& reply, const std::string& cut) {
  if (reply.find("OK") == std::string::npos) {
    FUZZ_CHECK(cut == "error");
    return;
  }
  // Three framing bytes before the answer, eight after it.
  const std::size_t length = reply.size() > 11 ? reply.size() - 11 : 0;
  FUZZ_CHECK(cut.size() <= length);
  if (length > 0) FUZZ_CHECK(reply.compare(3, cut.size(), cut) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  const std::string model = ModelFromReply(input);
  CheckCutOf(input, model);
  if (model != "error") FUZZ_CHECK(model.size() == (size > 11 ? size - 11 : 0));
  const std::string revision = RevisionFromReply(input);
  CheckCutOf(input, revision);
  if (revision != "error") FUZZ_CHECK(model.compare(0, revision.size(), revision) == 0);

  // The input as the answer of a verbose reply: CR, CR LF, answer, CR LF, CR LF "OK" CR LF.
  const std::string framed = "\r\r\n" + input + "\r\n\r\nOK\r\n";
  FUZZ_CHECK(ModelFromReply(framed) == input);
  const std::size_t comma = input.find(',');
  const std::string version =
      comma == std::string::npos || comma == 0 ? input : input.substr(0, comma);
  FUZZ_CHECK(RevisionFromReply(framed) == version);
  return 0;
}
