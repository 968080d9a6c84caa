/*
 * Maps one AT command line to the reply bytes and to what the phone does next. AnswerAtCommand
 * compares an upper-case copy of the line with the known commands, while the echo and the key list
 * use the line as received. The caller acts on enterBfb and keys; no state is kept here.
 */
#include "phone/at_answers.h"

#include <algorithm>
#include <cctype>

namespace phone {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kOk[] = "\r\nOK\r\n";
constexpr char kError[] = "\r\nERROR\r\n";
constexpr char kKeyCommand[] = "AT+CKPD=";

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

AtAnswer AnswerAtCommand(const std::string& command, const AtIdentity& identity) {
  AtAnswer answer;
  if (identity.echo) answer.reply = command + "\r";
  const std::string upper = Upper(command);
  if (upper == "AT") {
    answer.reply += kOk;
  } else if (upper == "AT+CGMM" || upper == "AT+CGMR") {
    answer.reply += kCrLf;
    answer.reply += upper == "AT+CGMM" ? identity.model : identity.revision;
    answer.reply += kCrLf;
    answer.reply += kOk;
  } else if (upper == "AT^SBFB=1" && !identity.refuseBfb) {
    answer.reply += kOk;
    answer.enterBfb = true;
  } else if (identity.keypad && !identity.refuseKeypad && upper == "AT+CMEC=2") {
    answer.reply += kOk;
  } else if (identity.keypad && !identity.refuseKeypad && upper.starts_with(kKeyCommand)) {
    // sizeof counts the terminating NUL, hence the minus one: the text after the 8-character
    // prefix is parsed, in its original case.
    answer.keys = ParseKeyCommand(command.substr(sizeof kKeyCommand - 1));
    answer.reply += answer.keys ? kOk : kError;
  } else {
    answer.reply += kError;
  }
  return answer;
}

}  // namespace phone
