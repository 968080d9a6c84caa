#pragma once
// Every BFB frame that Tarnvik sends, and every answer it compares whole, as hex frame text:
// upper-case hexadecimal, two characters per byte, high nibble first, no separators.
//
// A frame is: type, length, check byte (type XOR length), then the payload, whose first byte
// is the command byte. Numbers inside a payload are least significant byte first. The check
// bytes are part of the constants; nothing computes or verifies them.

#include <string_view>

// Ping (type 02, command 14) and the answer of a phone in BFB mode.
inline constexpr std::string_view kPingFrame = "02010314";
inline constexpr std::string_view kPingAnswer = "02020014AA";

// Open check: a read of one byte at memory address 4 (command 02, address 04 00 00 00,
// count 01 00). Only a phone whose firmware is patched to allow memory reads answers FA.
inline constexpr std::string_view kOpenCheckFrame = "02070502040000000100";
inline constexpr std::string_view kOpenCheckAnswer = "02020002FA";

// The speed frames and their answers are rows of the line speeds' table (line_speeds.h).

// Leave BFB mode: type 06 carries the AT command "at^sqwe=2" CR LF. The length byte says 0A
// although 11 payload bytes follow; the phone takes the frame as it is, so all 14 bytes go
// out exactly as written.
inline constexpr std::string_view kLeaveFrame = "060A0C61745E737177653D320D0A";

// Display services (type 05). The display-type answer carries the type code in byte 4; the
// buffer-address answer is 8 bytes with the 24-bit address in bytes 4 to 6.
inline constexpr std::string_view kDisplayTypeRequest = "05010414";
inline constexpr std::string_view kBufferAddressRequest = "05010407";
inline constexpr std::string_view kRedirectDisplayRequest = "0501040D";
inline constexpr std::string_view kRestoreDisplayRequest = "0501040E";

// Memory read of 31 bytes: the prefix, then the four address bytes and the count 1F 00, each
// least significant first (MemoryReadFrame builds it). The phone answers 35 bytes: four header
// bytes, then the 31 bytes read.
inline constexpr std::string_view kMemoryReadFramePrefix = "02070502";
// The four header bytes of that answer: type 02, length 20 (the command byte and 31 bytes),
// check byte 22, command 02.
inline constexpr std::string_view kMemoryReadReplyHeader = "02202202";
