#include "serial/tat_command.h"

#include <algorithm>
#include <cctype>

#include "platform/ticks.h"
#include "serial/keypad_keys.h"

const char kKeyPressesRefused[] = "the phone does not take key presses (AT+CKPD answered ERROR)";

namespace {

constexpr char kError[] = "error";

// The layout of a verbose answer once the echo is gone: CR, CR LF, answer, CR LF, CR LF "OK"
// CR LF. The answer starts at index 3 and the framing around it is 11 bytes long.
constexpr std::size_t kAnswerStart = 3;
constexpr std::size_t kAnswerFraming = 11;

// The keypad commands answer at once: the phone presses the keys after its OK.
constexpr std::uint32_t kKeyCommandTimeoutMs = 1000;
constexpr char kOkLine[] = "\r\nOK\r\n";
constexpr char kErrorLine[] = "\r\nERROR\r\n";
// A read returns as soon as a byte is there, or after 100 ms without one.
constexpr platform::CommTimeouts kFirstByteTimeouts{
    .ReadIntervalTimeout = platform::kMaxDword,
    .ReadTotalTimeoutMultiplier = platform::kMaxDword,
    .ReadTotalTimeoutConstant = 100};

std::string AnswerOf(const std::string& reply) {
  if (reply.size() <= kAnswerFraming) return std::string();
  return reply.substr(kAnswerStart, reply.size() - kAnswerFraming);
}

}  // namespace

bool TATCommand::ProbeAT() {
  std::string reply = SendAndWait("AT", 100);
  if (reply.compare(0, 2, "AT") == 0) reply.erase(0, 2);
  // After the echo: CR, CR LF, "OK": the result sits at index 3 and 4.
  std::string result = reply.size() > 3 ? reply.substr(3, 2) : std::string();
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result == "ok";
}

std::string TATCommand::SendATCommand(const std::string& command, std::int32_t timeoutMs) {
  // A phone that answered once is trusted until the device is opened again.
  for (int attempt = 0; attempt < 2 && !FATReady; ++attempt) FATReady = ProbeAT();
  if (!FATReady) return kError;

  std::string reply = SendAndWait(command, timeoutMs);
  if (reply.compare(0, command.size(), command) == 0) reply.erase(0, command.size());
  return reply;
}

KeyPressResult TATCommand::PressKeys(const std::string& keys, KeyTiming timing) {
  using Outcome = KeyPressResult::Outcome;
  const KeysCheck check = CheckKeys(keys);
  if (!check.valid) return {Outcome::kBadKeys, check.error};
  const auto inRange = [](int tenths) { return tenths >= 0 && tenths <= 255; };
  if (!inRange(timing.holdTenths) || !inRange(timing.pauseTenths))
    return {Outcome::kBadTiming, "hold and pause are tenths of a second from 0 to 255"};
  if (keys.empty()) return {};

  if (!FKeypadAsked) {
    // Answered or not, the keypad control is tried below; an older phone needs no grant.
    ExchangeForResult("AT+CMEC=2", kKeyCommandTimeoutMs);
    FKeypadAsked = true;
  }
  const std::string command = "AT+CKPD=\"" + keys + "\"," + std::to_string(timing.holdTenths) +
                              "," + std::to_string(timing.pauseTenths);
  const std::string reply = ExchangeForResult(command, kKeyCommandTimeoutMs);
  if (reply.find(kErrorLine) != std::string::npos) return {Outcome::kRefused, kKeyPressesRefused};
  if (reply.find(kOkLine) == std::string::npos)
    return {Outcome::kNoAnswer, "the phone did not answer the key presses (AT+CKPD)"};

  const auto tenths = static_cast<std::uint32_t>(check.presses) *
                      static_cast<std::uint32_t>(timing.holdTenths + timing.pauseTenths);
  platform::SleepMs(tenths * 100);
  return {Outcome::kPressed, {}, tenths * 100};
}

std::string TATCommand::ExchangeForResult(const std::string& command, std::uint32_t timeoutMs) {
  if (!IsOpen() && (!IsConfigured() || !OpenPort())) return {};
  const platform::CommTimeouts saved = Timeouts();
  SetTimeouts(kFirstByteTimeouts);
  PurgePort();
  const std::string line = command + '\r';
  std::string reply;
  if (WriteBytes(line.data(), static_cast<std::uint32_t>(line.size())) == line.size()) {
    const std::uint32_t start = platform::TickCount();
    char buffer[256];
    while (reply.find(kOkLine) == std::string::npos &&
           reply.find(kErrorLine) == std::string::npos &&
           platform::TickCount() - start < timeoutMs) {
      const std::uint32_t got = ReadBytes(buffer, sizeof buffer);
      reply.append(buffer, got);
      if (got == 0 && LastReadHungUp()) break;
    }
  }
  SetTimeouts(saved);
  return reply;
}

std::string TATCommand::GetModel() { return ModelFromReply(SendATCommand("AT+CGMM", 500)); }

std::string TATCommand::GetRevision() { return RevisionFromReply(SendATCommand("AT+CGMR", 500)); }

std::string ModelFromReply(const std::string& reply) {
  if (reply.find("OK") == std::string::npos) return kError;
  return AnswerOf(reply);
}

std::string RevisionFromReply(const std::string& reply) {
  if (reply.find("OK") == std::string::npos) return kError;
  std::string revision = AnswerOf(reply);
  // Versions read "<version>,<build details>"; an answer that starts with a comma is kept whole.
  const std::size_t comma = revision.find(',');
  if (comma != std::string::npos && comma > 0) revision.erase(comma);
  return revision;
}
