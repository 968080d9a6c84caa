/*
 * Each query sends one fixed request frame, captures one reply and picks bytes out of it by
 * position. The reply parsers work on plain strings and need no port. Only the length of a reply
 * decides whether its bytes are used. QueryDisplayType chains request, code and settings lookup,
 * and returns -1 both when there is no code and when the code is not listed.
 */
#include "bfb/display_services.h"

#include "bfb/bfb_frames.h"
#include "bfb/hex_frame.h"
#include "front_end/messages.h"
#include "front_end/setup_page.h"
#include "platform/profile_file.h"

namespace {

constexpr std::size_t kDisplayTypeCodeIndex = 4;
constexpr std::size_t kBufferAddressReplyLength = 8;
constexpr std::size_t kBufferAddressIndex = 4;

}  // namespace

std::string DisplayTypeCode(const std::string& reply) {
  if (reply.size() <= kDisplayTypeCodeIndex) return std::string();
  return BytesToHex(std::string_view(reply).substr(kDisplayTypeCodeIndex, 1));
}

std::string QueryDisplayTypeCode(TCommPort& port) {
  SendHexFrame(port, kDisplayTypeRequest);
  return DisplayTypeCode(CaptureReply(port));
}

std::int32_t ListedDisplayColours(const std::string& code, const SetupPage& setup) {
  const platform::ProfileFile settings(
      platform::SettingsLocation(setup.SettingsFilePath(), setup.SettingsDefaultsPath()));
  return settings.ReadInteger(kDisplayTypeSection, code, -1);
}

std::int32_t QueryDisplayType(TCommPort& port, Messages& messages, const SetupPage& setup) {
  const std::string code = QueryDisplayTypeCode(port);
  if (code.empty()) {
    messages.ShowMessage("Unknown Display Typ: no display type in the answer");
    return -1;
  }

  const std::int32_t colours = ListedDisplayColours(code, setup);
  // A listed value of -1 reads the same as a missing key and brings up the message too.
  if (colours == -1)
    messages.ShowMessage("Unknown Display Typ: " + code + " add this value to INI File");
  return colours;
}

std::uint32_t QueryDisplayBufferAddress(TCommPort& port) {
  SendHexFrame(port, kBufferAddressRequest);
  return BufferAddressOf(CaptureReply(port));
}

std::uint32_t BufferAddressOf(const std::string& reply) {
  if (reply.size() != kBufferAddressReplyLength) return 0;
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(reply[kBufferAddressIndex + i]));
  };
  // The low byte comes first: reply bytes 4 to 6 of 00 10 A8 give 0xA81000.
  return byte(2) << 16 | byte(1) << 8 | byte(0);
}
