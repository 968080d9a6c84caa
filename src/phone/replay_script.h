#pragma once
// A recorded session as the phone plays it back: the host's side of a wire trace (tarnvik-cli
// --trace FILE, or the trace lines inside a longer text such as a report) read into exchanges.
// Each TX line is a request the host sent; the RX lines after it, up to the next TX line, are
// the reply the host read, kept as the pieces the host read them in and how long after the
// request each piece was read. Lines that are not trace lines (a report's other text, the
// phone's NOISE and KEY lines) are skipped but keep their numbers, so a failure can name the
// line of the file. RX lines before the first TX line are not a reply to anything and are left
// out.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "phone/bfb_frame_reader.h"

namespace phone {

struct ReplyPiece {
  std::chrono::microseconds after;  // read this long after its request was sent
  Bytes bytes;
};

struct ReplayExchange {
  unsigned line;  // the TX line's number in the file, from 1
  unsigned baud;  // the host's speed when it sent the request
  Bytes request;
  std::vector<ReplyPiece> reply;  // empty: the host read nothing before its next request
};

struct ReplayScript {
  std::vector<ReplayExchange> exchanges;
  unsigned lineCount = 0;  // lines in the file: a request past the end is "line lineCount + 1"
};

// Reads the trace text. A TX or RX line that is cut short or holds no even run of hex digits
// is an error (the file's line named); nothing when there is no request at all.
std::optional<ReplayScript> ParseReplayScript(std::string_view text, std::string* error);

// Reads the file `path` with ParseReplayScript; the error names the file.
std::optional<ReplayScript> ReadReplayScript(const std::string& path, std::string* error);

}  // namespace phone
