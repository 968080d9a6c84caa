#pragma once
// A phone left in BFB mode: a run that was killed (SIGKILL, a crash of the host, a cable
// pulled at the wrong moment) leaves the phone listening for frames at the speed of that
// moment, where it answers neither AT commands nor the ping at another speed. Only the leave
// frame, sent at its speed, brings it back without a power cycle.

#include <cstdint>
#include <string>
#include <vector>

class SetupPage;
class TCommPort;
struct LineSpeed;

// Which speeds are searched, every one either way (a killed run may have asked for a faster
// line without the next run knowing): the usual ones first (115200 after the speed switch of
// a capture, 57600 after "at^sbfb=1", 19200 for an old phone), then the faster lines, fastest
// first; or, after a run that asked for a faster line, the faster lines first.
enum class StrandedSearch { kUsual, kAfterFastLine };

// The speeds of a search in the order they are tried (the line speeds' table's places).
std::vector<const LineSpeed*> StrandedPhoneSpeeds(StrandedSearch search);

struct StrandedPhone {
  std::int32_t baudRate = 0;  // the speed it answered the ping at; 0: no phone in BFB mode
  bool returned = false;      // after the leave frame it no longer answered the ping
  StrandedSearch search = StrandedSearch::kUsual;  // the speeds that were searched
  explicit operator bool() const { return baudRate != 0; }
};

// Opens the port when it is not open (a failed open ends the search: nothing found), then,
// at each speed of the search with the setup page's other line settings and the exchange
// time-outs, pings (PingBfb). At the first speed that answers, LeaveBfbMode. The port
// gets back the speed and the time-outs it had. Costs one 100 ms read per speed that does not
// answer. Shows no message of its own; the port shows its failures.
StrandedPhone ReturnStrandedPhone(TCommPort& port, const SetupPage& setup,
                                  StrandedSearch search = StrandedSearch::kUsual);

// The log line for a phone found in BFB mode, said before it is sent back.
inline constexpr const char* kStrandedPhoneLine =
    "the phone was still in BFB mode; returning it to AT mode";

// What a search found, in a sentence: "the phone was in BFB mode at 115200 baud and is back in
// AT mode", "... still answers in BFB mode after the leave frame", or "no phone in BFB mode at
// 115200, 57600, 19200, 460800 or 230400 baud" (the speeds searched).
std::string StrandedPhoneReport(const StrandedPhone& found);
