#pragma once
// What the "read" button of the identification panel does, without the window: the window's
// cmdRereadPhoneInfoClick marks the link active and runs RereadPhoneInfo, and the command line
// can run it too.

#include <string>

class PhoneIdentity;
class TATCommand;

// Asks the phone for its model and its software version through `port`, asking each once more
// when the first answer is "error". Each answer goes to its identification label as it comes,
// "error" included. Returns the application title that follows: "Screenshot <model>
// v<version>" when both were read, otherwise "Tarnvik". Shows no message of its own (the port
// may show its failures). Blocks for the exchanges: about 1.6 s (eight AT probes) when the
// phone is silent.
std::string RereadPhoneInfo(TATCommand& port, PhoneIdentity& identity);

// The title RereadPhoneInfo returns when it could not read both.
inline constexpr const char* kNoPhoneInfoTitle = "Tarnvik";
