/*
 * Turns the arguments of the simulated phone's command line into a PhoneCommandLine and holds the
 * help text. Two tables drive the parse: one maps names of options that need a value to setters
 * returning false for a bad value, the other maps plain switches to functions that cannot fail.
 * ParsePhoneCommandLine sets the program's defaults first, then looks each name up in the switches
 * and after that in the value options, so the effects land in the order given. The first problem
 * is put into words in `error` and ends the parse; a caller must look there before it uses the
 * rest.
 */
#include "phone/phone_command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace phone {
namespace {

// What --firmware 2 puts in place of the default revision; HelpText() spells the same value out,
// so the two must change together.
constexpr const char* kSecondFirmwareRevision = "22,01.00";

// Succeeds only when the whole text is one number that fits T. Blanks and a leading plus are
// refused, as is a minus for unsigned types. A text such as "12x" still writes 12 to *value before
// the result is false, so callers either keep a local until success or rely on the parse ending
// there.
template <typename T>
bool ParseNumber(const std::string& text, int base, T* value) {
  std::string digits = text;
  // std::from_chars knows no hex prefix: from "0x1F" it would read the 0, stop at the x and fail
  // the end check below. With the prefix cut off, "0x1F" and "1F" both give 31.
  if (base == 16 && (digits.starts_with("0x") || digits.starts_with("0X"))) digits.erase(0, 2);
  // A bare "0x" has nothing left by now and is refused like an empty value.
  if (digits.empty()) return false;
  const auto [end, ec] =
      std::from_chars(digits.data(), digits.data() + digits.size(), *value, base);
  // A clean error code is not enough, for from_chars stops without complaint at the first
  // character that is no digit; the end pointer catches such a tail. A number too large for T
  // fails through the error code.
  return ec == std::errc() && end == digits.data() + digits.size();
}

using Setter = std::function<bool(PhoneCommandLine&, const std::string&)>;

// Makes the setter for an "every N-th reply" fault. Zero is refused because the engine takes 0 in
// these fields as "fault off", so N starts at 1, which hits every reply.
Setter Count(unsigned PhoneFaults::*field) {
  return [field](PhoneCommandLine& c, const std::string& v) {
    return ParseNumber(v, 10, &(c.options.faults.*field)) && c.options.faults.*field > 0;
  };
}

// Makes the setter for a fault tied to a number of memory reads. Unlike Count it lets 0 through:
// the field is optional, so 0 differs from unset, and --silence-after 0 silences the phone from
// the first read on.
Setter ReadsLimit(std::optional<unsigned> PhoneFaults::*field) {
  return [field](PhoneCommandLine& c, const std::string& v) {
    // Parsed into a local first, so the optional stays unset when the text is bad.
    unsigned n = 0;
    if (!ParseNumber(v, 10, &n)) return false;
    c.options.faults.*field = n;
    return true;
  };
}

// Takes a function that finds the field, not a pointer to member, because the fields lie in
// different structs: the options themselves, their faults and their habits. The field is a signed
// int, so "-5" parses as a number and is then turned down by the test for zero or more.
Setter Milliseconds(int* (*field)(PhoneCommandLine&)) {
  return [field](PhoneCommandLine& c, const std::string& v) {
    return ParseNumber(v, 10, field(c)) && *field(c) >= 0;
  };
}

// Accepts any text, the empty one included: "--trace=" is no error and stores an empty string.
// Whether a path can be opened is not looked at here.
Setter Text(std::string* (*field)(PhoneCommandLine&)) {
  return [field](PhoneCommandLine& c, const std::string& v) {
    *field(c) = v;
    return true;
  };
}

// Options that take a value.
const std::map<std::string, Setter>& ValueOptions() {
  // Built on the first call and shared by later ones. The setters capture no PhoneCommandLine;
  // they get the one to fill as an argument, so one table serves every parse.
  static const std::map<std::string, Setter> options = {
      {"--model", Text([](PhoneCommandLine& c) { return &c.options.model; })},
      {"--revision", Text([](PhoneCommandLine& c) { return &c.options.revision; })},
      {"--picture", Text([](PhoneCommandLine& c) { return &c.options.pictureFile; })},
      {"--trace", Text([](PhoneCommandLine& c) { return &c.options.traceFile; })},
      {"--link", Text([](PhoneCommandLine& c) { return &c.options.linkPath; })},
      {"--dump", Text([](PhoneCommandLine& c) { return &c.dumpFile; })},
      {"--replay", Text([](PhoneCommandLine& c) { return &c.replayFile; })},
      {"--dump-frames", Text([](PhoneCommandLine& c) { return &c.options.dumpFramesPrefix; })},
      {"--depth",
       [](PhoneCommandLine& c, const std::string& v) {
         // An unknown word leaves the depth as it was and is reported as a bad value.
         const std::optional<ColorDepth> depth = DepthForWord(v);
         if (depth) c.options.depth = *depth;
         return depth.has_value();
       }},
      {"--display-type",
       [](PhoneCommandLine& c, const std::string& v) {
         // The one-byte type does the range check: "FF" fits, "100" is out of range and refused.
         std::uint8_t code = 0;
         if (!ParseNumber(v, 16, &code)) return false;
         // Once set, even 0 counts as a chosen code; the engine derives one from the colour depth
         // only when this is unset.
         c.options.displayType = code;
         return true;
       }},
      {"--address",
       [](PhoneCommandLine& c, const std::string& v) {
         // Hex with or without the prefix: "0A1B2C" and "0x0A1B2C" give the same address.
         return ParseNumber(v, 16, &c.options.bufferAddress);
       }},
      {"--at-baud",
       [](PhoneCommandLine& c, const std::string& v) {
         // Zero is refused since the engine reads an AT speed of 0 as "hears every speed", which
         // is what leaving the option out is for.
         return ParseNumber(v, 10, &c.options.atBaud) && c.options.atBaud > 0;
       }},
      {"--latency", Milliseconds([](PhoneCommandLine& c) { return &c.options.latencyMs; })},
      {"--late-ms", Milliseconds([](PhoneCommandLine& c) { return &c.options.faults.lateMs; })},
      {"--frame-ms", Milliseconds([](PhoneCommandLine& c) { return &c.options.habits.frameMs; })},
      {"--adapter-batch-ms",
       Milliseconds([](PhoneCommandLine& c) { return &c.options.habits.adapterBatchMs; })},
      {"--bfb-switch-ms",
       Milliseconds([](PhoneCommandLine& c) { return &c.options.habits.bfbSwitchMs; })},
      {"--garble", Count(&PhoneFaults::garbleEvery)},
      {"--short", Count(&PhoneFaults::shortEvery)},
      {"--late", Count(&PhoneFaults::lateEvery)},
      {"--double", Count(&PhoneFaults::doubleEvery)},
      {"--stray", Count(&PhoneFaults::strayEvery)},
      {"--silence-after", ReadsLimit(&PhoneFaults::silenceAfterReads)},
      {"--hang-up-after", ReadsLimit(&PhoneFaults::hangUpAfterReads)},
      {"--short-read", ReadsLimit(&PhoneFaults::shortRead)},
      {"--late-read", ReadsLimit(&PhoneFaults::lateRead)},
      {"--firmware",
       [](PhoneCommandLine& c, const std::string& v) {
         int firmware = 0;
         // Checked on a local, so a bad number changes neither the firmware nor the revision.
         if (!ParseNumber(v, 10, &firmware) || firmware < 1 || firmware > 2) return false;
         // A firmware other than 0 is also what makes the engine build a feature phone, so
         // --feature-phone need not be given as well. A different revision given earlier survives
         // the test below, and one given later simply overwrites this setter's choice.
         c.options.featureFirmware = firmware;
         // Its software version says which firmware it is, unless --revision says otherwise.
         if (firmware == 2 && c.options.revision == PhoneOptions{}.revision)
           c.options.revision = kSecondFirmwareRevision;
         return true;
       }},
      {"--fault-log", Text([](PhoneCommandLine& c) { return &c.options.faultFile; })},
      {"--start-bfb-baud",
       [](PhoneCommandLine& c, const std::string& v) {
         unsigned baud = 0;
         // Only the listed speeds pass; 9600 parses as a number but is still a bad value.
         // HelpText() repeats the list.
         if (!ParseNumber(v, 10, &baud) ||
             (baud != 57600 && baud != 115200 && baud != 19200 && baud != 230400 && baud != 460800))
           return false;
         // Naming a speed implies the mode, so --start-bfb is not needed beside it. The other way
         // round, --start-bfb alone leaves startBfbBaud at its default.
         c.options.startBfb = true;
         c.options.startBfbBaud = baud;
         return true;
       }},
      {"--max-speed",
       [](PhoneCommandLine& c, const std::string& v) {
         unsigned baud = 0;
         // A shorter list than for --start-bfb-baud: 19200 and 57600 are refused as an upper
         // limit.
         if (!ParseNumber(v, 10, &baud) || (baud != 115200 && baud != 230400 && baud != 460800))
           return false;
         c.options.maxSpeed = baud;
         return true;
       }},
  };
  return options;
}

// Switches.
const std::map<std::string, std::function<void(PhoneCommandLine&)>>& Switches() {
  // These functions return nothing because there is no value that could be bad; the parser itself
  // turns down "--keypad=1".
  static const std::map<std::string, std::function<void(PhoneCommandLine&)>> switches = {
      {"--help", [](PhoneCommandLine& c) { c.help = true; }},
      {"--version", [](PhoneCommandLine& c) { c.version = true; }},
      {"--clear-display", [](PhoneCommandLine& c) { c.options.clearDisplay = true; }},
      {"--animate", [](PhoneCommandLine& c) { c.options.animate = true; }},
      {"--keypad", [](PhoneCommandLine& c) { c.options.keypad = true; }},
      {"--feature-phone",
       [](PhoneCommandLine& c) {
         // Fills in firmware 1 only when none is chosen yet, so --firmware 2 holds whether it
         // comes before or after this switch.
         if (c.options.featureFirmware == 0) c.options.featureFirmware = 1;
       }},
      {"--no-ckpd",
       [](PhoneCommandLine& c) {
         // The refusal alone would leave a phone without screens, as the engine draws them only
         // when `keypad` is set or a feature phone is asked for.
         c.options.keypad = true;
         c.options.faults.refuseKeypad = true;
       }},
      {"--unpatched", [](PhoneCommandLine& c) { c.options.patched = false; }},
      {"--start-bfb", [](PhoneCommandLine& c) { c.options.startBfb = true; }},
      {"--pace", [](PhoneCommandLine& c) { c.options.pace = true; }},
      {"--no-announce", [](PhoneCommandLine& c) { c.options.announce = false; }},
      {"--echo-off", [](PhoneCommandLine& c) { c.options.faults.echoOff = true; }},
      {"--refuse-bfb", [](PhoneCommandLine& c) { c.options.faults.refuseBfb = true; }},
      {"--noise-after-switch",
       [](PhoneCommandLine& c) { c.options.habits.noiseAfterSwitch = true; }},
  };
  return switches;
}

}  // namespace

// When an option is repeated the later value replaces the earlier one. After an error the result
// holds whatever was set up to that point, so it is fit only for reporting the error.
PhoneCommandLine ParsePhoneCommandLine(const std::vector<std::string>& arguments) {
  PhoneCommandLine c;
  // Set ahead of the loop so that --no-announce can still turn it off.
  c.options.announce = true;
  c.options.keepTrace = false;  // the program's trace goes to --trace FILE only
  // A feature phone's faults go to standard error unless told ("-"; assigned, not copied from
  // a literal, for GCC 12 at -O3 warns of an overlap that cannot be).
  c.options.faultFile.assign(1, '-');
  // Stops at the first error, so the message names the first bad option. --help does not end the
  // loop: a wrong option after it is still an error.
  for (std::size_t i = 0; i < arguments.size() && c.error.empty(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    // Splits at the first equals sign only: "--link=a=b" becomes the name "--link" with the value
    // "a=b". The optional keeps "--dump=", an empty value, apart from "--dump", which has yet to
    // find its value.
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.erase(eq);
    }
    if (const auto s = Switches().find(name); s != Switches().end()) {
      if (value)
        c.error = "option " + name + " takes no value";
      else
        s->second(c);
      continue;
    }
    // A stray word without dashes ends up here too and is reported as an unknown option.
    const auto o = ValueOptions().find(name);
    if (o == ValueOptions().end()) {
      c.error = "unknown option " + name;
      continue;
    }
    if (!value) {
      // Whatever comes next is taken as the value, even if it looks like an option: "--trace
      // --pace" traces to a file named "--pace" and sets no pacing.
      if (i + 1 >= arguments.size()) {
        c.error = "option " + name + " needs a value";
        continue;
      }
      // Moves the loop's own index, so the value is not read again as an option name.
      value = arguments[++i];
    }
    // Setters say only yes or no; the wording is made here, as in "bad value for --garble: 0".
    if (!o->second(c, *value)) c.error = "bad value for " + name + ": " + *value;
  }
  return c;
}

// One raw string, printed as it stands. Its defaults, limits and lists of speeds are typed by hand
// and not taken from the tables above, so a change to an option has to be made in both places.
std::string HelpText() {
  return R"(Usage: tarnvik-phone [OPTION]...
A simulated Siemens phone on a pseudo-terminal, for trying Tarnvik, testing and demos
without a phone. It prints the device path (for example /dev/pts/7) as the first line of
its output, announces the device in the port folder as "virtual phone" (with a number when
several run), and runs until SIGINT or SIGTERM, or until it hangs up on request.

The phone:
  --model TEXT          answer to AT+CGMM (default SL55)
  --revision TEXT       answer to AT+CGMR (default 21,03.04)
  --depth bw|256|4096   colour depth of the display buffer (default 4096)
  --clear-display       256 colours: pick the values for the clear colour map
                        instead of the tinted one
  --display-type HEX    display type code it reports (default 12, 21 or 22 after --depth)
  --address HEX         address of the display buffer, 24 bits, above 4 (default 0A1B2C)
  --picture FILE        the picture on its display, BMP or PNG, scaled to 101 x 80
                        (default: a built-in test card)
  --animate             the display changes from frame to frame: a moving bar and the
                        frame number over the picture; a memory read at the buffer's
                        address begins a new frame, unless the read before it was one too
  --unpatched           memory reads closed: the open check fails, reads give zero bytes
  --keypad              the display shows the phone's own screens (idle with the number
                        typed, a menu of nine icons, their lists and pages), driven by
                        AT+CKPD="KEYS",TIME,PAUSE; each key is pressed TIME tenths of a
                        second after the OK (default 2), the next one PAUSE tenths later
                        (default 3); AT+CMEC=2 is answered OK
  --no-ckpd             the screens of --keypad, but AT+CKPD and AT+CMEC answer "ERROR"
  --feature-phone       a small feature phone with a keypad, for mapping its menus: an idle
                        screen with a clock that ticks every 2 seconds, a menu grid of four
                        icons, their lists, pages, a text field with a blinking cursor, an
                        animation and dial screens behind the digits at idle; every key a
                        host must never press while exploring (S, P, L, R, a long E, a
                        digit, * or # at idle) is a fault line on standard error
  --firmware 1|2        the feature phone's firmware (implies --feature-phone): 2 has one
                        more help page and another volume on the sound page, and reports
                        revision 22,01.00 unless --revision says otherwise
  --fault-log FILE      append the feature phone's fault lines to FILE instead

The line:
  --at-baud N           AT mode hears only N baud (an old phone; default: every speed)
  --start-bfb           start in BFB mode, listening at 57600 baud
  --start-bfb-baud N    start in BFB mode, listening at N baud (19200, 57600, 115200,
                        230400 or 460800): a phone left behind by a run that was killed
  --max-speed N         the fastest line a speed frame may ask for: 115200, 230400 or
                        460800 (default 460800); a faster one is refused (CF)
  --pace                every byte takes its line time, 10 bits at the speed the line is at
  --latency MS          wait MS milliseconds before every reply (default 0)
  --link PATH           also make PATH a symbolic link to the device
  --no-announce         do not announce the device in the port folder

Faults (N counts the replies in BFB mode; N = 1 hits every reply):
  --echo-off            AT commands are not echoed
  --refuse-bfb          answer "ERROR" to at^sbfb=1
  --garble N            every N-th reply has its payload bytes inverted
  --short N             every N-th reply lacks its last byte
  --late N              every N-th reply is held back by --late-ms
  --late-ms MS          how long a late reply is held back (default 250)
  --double N            every N-th reply is sent twice
  --stray N             every N-th reply is followed by one stray byte (7E)
  --silence-after N     answer N memory reads (the open check is one), then nothing at all
  --hang-up-after N     answer N memory reads, then close the line and end
  --short-read N        the N-th memory read (the open check is one) lacks its last byte
  --late-read N         the N-th memory read is answered --late-ms late

Real phones' and cables' habits (off unless asked):
  --frame-ms MS         BFB mode: each request takes MS milliseconds to deal with before
                        its reply starts, on top of the line's time
  --adapter-batch-ms MS the USB serial adapter hands the phone's bytes on once every MS
                        milliseconds (16 without low-latency mode, 1 or 2 with it)
  --bfb-switch-ms MS    the switch to BFB mode takes MS milliseconds after the OK to
                        at^sbfb=1; frames that come before it is over are lost
  --noise-after-switch  a stray byte (00) 2 ms after the OK to at^sbfb=1, and the start of
                        a frame (02 02 00) 2 ms after the leave frame

Replay:
  --replay TRACE        play back the phone's side of a recorded session (a --trace file
                        of tarnvik-cli, or a text holding its lines): each request the host
                        sends must be the trace's next TX line, at its speed, and is
                        answered with the RX lines after it, at the trace's pace. When the
                        host goes another way it prints which line it expected and what
                        came ("line 42: expected 02070502... got 0501040D"), answers
                        nothing more and ends with status 3; stopped by a signal before
                        the host sent every request, it prints the line still expected and
                        ends with status 3 too. The options of the phone, the line and
                        the faults do not apply; --link and --no-announce do

Output:
  --trace FILE          append a line per command or frame received, per reply sent and
                        per key pressed:
                        "<monotonic seconds> <RX|TX|NOISE|KEY> <baud> <bytes in hex>"
  --dump FILE           write the display buffer's bytes to FILE before the device path
                        is printed
  --dump-frames PREFIX  write the display buffer of every frame begun to PREFIX000001.bin,
                        PREFIX000002.bin, ... (PREFIX may hold a folder: out/frame-)
  --help                show this help and end
  --version             show the version and end

Options take their value as "--option VALUE" or "--option=VALUE".
Exit status: 0 after SIGINT, SIGTERM or a hang-up; 1 when the phone cannot start or a
frame dump cannot be written; 2 for bad usage.
)";
}

}  // namespace phone
