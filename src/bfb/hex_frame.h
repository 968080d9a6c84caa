#pragma once
// The BFB frame codec: hex frame text to bytes on the wire, and bytes read back to hex frame
// text, so that an answer is checked by comparing two texts.
//
// One exchange runs: PurgePort (where the sender wants it), SendHexFrame, an optional pause,
// CaptureReply, then BytesToHex and a comparison, or single bytes picked out of the reply.

#include <string>
#include <string_view>

class TCommPort;

// Turns `hexText` into bytes, two characters per byte, and writes them all with one
// WriteBytes (which opens a configured port that is not open). A trailing odd character is
// ignored; a pair that is not two hexadecimal digits (either case) becomes the byte 00; an
// empty text makes a write of zero bytes. There is no length limit: a text of more than 2000
// characters goes out whole in the one write. Neither purges nor reads; a failed write is
// reported by the port itself. Blocks until the bytes are out.
void SendHexFrame(TCommPort& port, std::string_view hexText);

// The bytes that SendHexFrame writes for `hexText`, by the rules above; no port involved.
std::string HexFrameBytes(std::string_view hexText);

// Each byte as two upper-case hexadecimal digits, in order; zero bytes included. Empty input
// gives the empty text.
std::string BytesToHex(std::string_view bytes);

// Whether a captured reply is exactly the answer written as `expectedHexText`: same length,
// same bytes. An empty reply matches nothing but an empty text.
bool ReplyMatches(std::string_view reply, std::string_view expectedHexText);

// One ReadBytes of up to 1024 bytes under the time-outs in force: after any SendAndWait that
// is up to 100 ms, whatever the answer's length. The bytes in arrival order, zero bytes
// included; empty when nothing came or the read failed (the port shows that failure). An
// answer still arriving when the read returns is cut short; no second read is made.
// With replies read as they come (TCommPort::SetReplyDriven): read until the frame is whole by
// its length byte, or for up to 100 ms, with what already waits behind it.
std::string CaptureReply(TCommPort& port);
