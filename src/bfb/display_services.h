#pragma once
// The two display queries of a phone in BFB mode. Neither pings nor purges first, and both
// leave the port and the phone's mode as they were. Free functions in the shape of
// bfb_mode.h: the port they talk through, and the front end where they need one.

#include <cstdint>
#include <string>

class Messages;
class SetupPage;
class TCommPort;

// The settings-file section that maps display type codes (keys of two upper-case hexadecimal
// digits, such as 22 or A3) to colour counts. The program reads it and never writes it.
inline constexpr char kDisplayTypeSection[] = "Display Typ";

// Sends the display-type request and captures one reply; its byte 4 is the display type code.
// Looks the code up in the section above of the setup page's settings file, read afresh at
// every call, and returns the colour count listed there. A code that is not listed (or whose
// value is not a number, or no settings file) gives -1 after the message
// "Unknown Display Typ: <code> add this value to INI File". A reply of fewer than five bytes
// carries no code: -1 after the message "Unknown Display Typ: no display type in the answer",
// without a look at the file. Blocks for the exchange and the message.
std::int32_t QueryDisplayType(TCommPort& port, Messages& messages, const SetupPage& setup);

// The steps of QueryDisplayType, for a caller that words an unlisted code itself: the request
// and the code of its reply ("" when the reply carries none); the colour count the settings
// file lists for a code (-1 when not listed, not a number, or no file), without a message.
// Which codes the supported phones report, and what they mean, is the colour-depth table's
// (screenshot/color_depth.h), a layer above.
std::string QueryDisplayTypeCode(TCommPort& port);
std::int32_t ListedDisplayColours(const std::string& code, const SetupPage& setup);

// The display type code of a display-type reply as two upper-case hexadecimal digits, or the
// empty text when the reply is too short to carry one.
std::string DisplayTypeCode(const std::string& reply);

// Sends the buffer-address request and captures one reply. A reply of exactly 8 bytes gives
// the 24-bit address in its bytes 4 to 6, least significant first (byte 7 plays no part);
// any other length gives 0. Shows no message.
std::uint32_t QueryDisplayBufferAddress(TCommPort& port);

// The address that a buffer-address reply carries, by the rule above: 0 unless it is exactly
// 8 bytes long.
std::uint32_t BufferAddressOf(const std::string& reply);
