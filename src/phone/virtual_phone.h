#pragma once
// VirtualPhone: a simulated phone at the far end of a pseudo-terminal, for tests, benchmarks
// and the demo. Start() opens a pty pair in raw mode and runs the phone on its own thread; the
// program under test opens DevicePath() like any serial device.
//
// What it does on the line:
// - AT mode (after start, and after the leave frame): echo on; replies laid out as
//     echo "<command>" CR, answer CR LF "<text>" CR LF, result CR LF "OK" CR LF (or "ERROR").
//   "AT", "AT+CGMM" (model), "AT+CGMR" (revision) and "at^sbfb=1" (OK, then BFB mode at 57600
//   baud) are known, in any case; every other line is answered "ERROR". Bytes before the "AT"
//   of a command are noise and ignored.
// - Keypad (`keypad`): "AT+CMEC=2" and AT+CKPD="<keys>",<time>,<pause> are answered OK, and the
//   keys are pressed after the OK, each let go <time> tenths after it began and the next one
//   <pause> tenths later; each key pressed is a trace line "KEY <baud> <its character>" and
//   changes the screens on the display at once, whatever the mode by then.
// - BFB mode: every request frame of the protocol gets its answer: ping, open check, speed
//   switch (acknowledged at the old speed, then it listens at 115200), display type, buffer
//   address (8 bytes), redirect/restore display, memory reads of any address and count, and the
//   leave frame (14 bytes although its length byte says 10), after which it is in AT mode.
//   Garbage is skipped; a frame may come in pieces; a frame whose length byte promises more
//   than comes within kPartialFrameIdle loses its first byte and the rest is searched again.
//   The speed frame is also acknowledged for 9600, 19200, 38400 and 57600.
// - Line speed: the speed the host set on the slave is read off the master at the moment its
//   bytes arrive; bytes sent at any speed but the one the phone listens at are noise and get no
//   reply. AT mode hears every speed unless `atBaud` is set.
// - Memory: the display buffer at `bufferAddress` holds the picture encoded in `depth`; address
//   4 holds 0xFA when patched; everything else reads as PatternByte(address). An unpatched
//   phone answers memory reads with zero bytes.
// - Feature phone (`featureFirmware`): as the keypad, with feature_phone.h's screens; each new
//   frame is drawn afresh (the clock and the cursor by the time since the phone first heard a
//   byte, the animation by the frame's number).
// - Frames: a memory read that starts at the buffer's address begins a new frame, numbered
//   from 1, unless the memory read before it started there too: a first block asked for again
//   right away (a retry) gets the same frame. Frame 1 is on the display from the start. With
//   `animate` each later frame shows the next picture of display_animation.h (a moving bar and
//   the frame number over the picture), so consecutive frames differ; without it every frame
//   is the same picture. With `dumpFramesPrefix` the buffer of every frame begun is written to
//   <prefix>000001.bin, <prefix>000002.bin, ... (six digits, more past 999999), on the phone's
//   thread before the reply to the read that began it goes out.
// - The phone keeps a descriptor of the slave open itself, so the host may close and reopen
//   the device as often as it likes.
//
// - --pace: every byte in and out takes its line time (10 bits at the current speed), kept
//   with deadlines; the end of each reply is met to a few microseconds.
// - Habits (PhoneHabits, all off by default): a phone's time for each BFB request, a USB
//   adapter that hands bytes on in batches, a slow switch to BFB mode, noise after a switch.
//
// Thread safety: the accessors and SendUnprompted() may be called from any thread while the
// phone runs (not during Start() or Stop()).
// Nothing here throws; failures are results with an error text.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screenshot/color_depth.h"
#include "screenshot/picture.h"

namespace phone {

// The display's depth: the entry of its row in kColorDepths (screenshot/color_depth.h).
enum class ColorDepth { kBlackWhite = 0, k256 = 1, k4096 = 2 };
enum class PhoneMode { kAt, kBfb };

// The depth's row of the table, and the depth of a row's word ("bw"): none for another word or
// for a row this phone has no encoder for.
const ::ColorDepth& DepthRow(ColorDepth depth);
std::optional<ColorDepth> DepthForWord(std::string_view word);
// Bytes of a full display buffer: the row's dump size (1040, 8080 or 16160).
std::size_t DisplayBufferSize(ColorDepth depth);
// The display type code a phone of that depth reports: 12, 21 or 22.
std::uint8_t DefaultDisplayType(ColorDepth depth);
// What memory outside the display buffer (and address 4) reads as.
std::uint8_t PatternByte(std::uint32_t address);

// Each fault is its own switch; all are off by default. "Every N-th reply" counts the replies
// that the phone sends in BFB mode, from 1 (N = 1: every reply; 0: never). Several faults may
// hit the same reply; they apply in the order garble, short, late, double, stray.
struct PhoneFaults {
  bool echoOff = false;       // AT mode answers without echoing the command
  bool refuseBfb = false;     // "ERROR" to "at^sbfb=1"; the phone stays in AT mode
  bool refuseKeypad = false;  // "ERROR" to AT+CMEC and AT+CKPD (a phone without keypad control)
  unsigned garbleEvery = 0;   // every payload byte (from byte 3 on) inverted
  unsigned shortEvery = 0;    // the reply without its last byte
  unsigned lateEvery = 0;     // the reply held back by lateMs
  unsigned doubleEvery = 0;   // the reply sent twice
  unsigned strayEvery = 0;    // one stray byte (kStrayByte) after the reply
  // Memory reads (the open check counts as one) that are answered; from the next one on the
  // phone answers nothing at all, in either mode.
  std::optional<unsigned> silenceAfterReads;
  // Memory reads that are answered; the next one makes the phone close the line (the cable
  // pulled: the host's reads see a hang-up).
  std::optional<unsigned> hangUpAfterReads;
  // The memory read of this number (from 1; the open check counts) is answered without its
  // last byte; the reads before and after it, a retry of the same block included, are whole.
  std::optional<unsigned> shortRead;
  // The memory read of this number (from 1; the open check counts) is answered lateMs late.
  std::optional<unsigned> lateRead;
  // How long a late reply is held back: past the 100 ms read window of a capture, and past
  // the 100 ms pause plus 100 ms read of the speed switch.
  int lateMs = 250;
};

// Habits of real phones and cables that the model leaves out unless asked; all off by
// default. (A real phone answers AT+CKPD's OK before it presses the keys: the model always does.)
struct PhoneHabits {
  // BFB mode: every request takes this long to deal with before its reply starts, on top of
  // the line's time (a real phone's firmware, a few milliseconds).
  int frameMs = 0;
  // The host's USB serial adapter hands the bytes from the phone on in batches, once every
  // this long (16 without low-latency mode, 1 or 2 with it): each byte reaches the host at the
  // next multiple of the period.
  int adapterBatchMs = 0;
  // The switch to BFB mode takes this long after the OK to at^sbfb=1: frames heard before it
  // is over are lost (traced as noise, no answer).
  int bfbSwitchMs = 0;
  // A mode switch leaves noise on the line: a stray byte (kSwitchNoise) shortly after the OK to
  // at^sbfb=1, the start of a frame (kLeaveNoise) shortly after the leave frame.
  bool noiseAfterSwitch = false;
};

// Reads the picture file `path`; false with `error` set when it cannot.
using PictureLoader =
    std::function<bool(const std::string& path, Picture* picture, std::string* error)>;

struct PhoneOptions {
  std::string model = "SL55";               // answer to AT+CGMM
  std::string revision = "21,03.04";        // answer to AT+CGMR
  std::optional<std::uint8_t> displayType;  // unset: DefaultDisplayType(depth)
  std::uint32_t bufferAddress = 0x0A1B2C;   // 24 bits at most
  ColorDepth depth = ColorDepth::k4096;
  bool clearDisplay = false;  // 256 colours: encode for the clear map instead of the tinted one
  // The picture on the display: `picture` when set (taken as it is: pixels it lacks are
  // black), else `pictureFile` as `loadPicture` reads it when the file is named, else the
  // built-in test card. Reading picture files is the program's part (tarnvik-phone reads BMP
  // and PNG files, scaled to 101 x 80): without a loader a named file fails Start().
  std::optional<Picture> picture;
  std::string pictureFile;
  PictureLoader loadPicture;
  bool animate = false;  // the display changes from frame to frame
  // The display shows the phone's own screens (phone_screens.h), which AT+CKPD drives; no
  // picture and no animation then.
  bool keypad = false;
  // Not 0: the display shows the feature phone of this firmware (1 or 2, feature_phone.h)
  // instead, with a keypad; its clock, cursor and animation change the screen by themselves,
  // and every key a host must never press is a fault (Faults(), `faultFile`).
  int featureFirmware = 0;
  // Also append each fault line here; "-" for standard error.
  std::string faultFile;
  std::string dumpFramesPrefix;   // not empty: write each frame's buffer (see above)
  bool patched = true;            // memory reads open (the open check answers FA)
  unsigned atBaud = 0;            // AT mode hears only this speed; 0: every speed
  bool startBfb = false;          // start in BFB mode instead of AT mode, listening at:
  unsigned startBfbBaud = 57600;  // (115200: as a run killed after the speed switch leaves it)
  unsigned maxSpeed = 460800;     // the fastest line its speed frames take; faster ones refused
  bool pace = false;              // every byte takes its line time: 10 bits at the current speed
  int latencyMs = 0;              // added before every reply, paced or not
  PhoneFaults faults;
  PhoneHabits habits;
  std::string traceFile;  // also write the trace lines here (appended, flushed per line)
  // Keep the trace lines in memory for TraceLines() and WaitForTrace(). The program turns it
  // off, so that a phone that runs for days does not grow.
  bool keepTrace = true;
  std::string linkPath;   // also make this symbolic link to the device
  bool announce = false;  // announce the device in the port folder ("virtual phone", ...)
};

class VirtualPhone {
 public:
  using Options = PhoneOptions;

  static constexpr std::chrono::milliseconds kPartialFrameIdle{50};
  static constexpr std::uint8_t kStrayByte = 0x7E;
  // The noise of PhoneHabits::noiseAfterSwitch, and how long after the switch it comes.
  static constexpr std::uint8_t kSwitchNoise = 0x00;
  static constexpr std::uint8_t kLeaveNoise[] = {0x02, 0x02, 0x00};
  static constexpr std::chrono::milliseconds kSwitchNoiseAfter{2};

  explicit VirtualPhone(Options options = {});
  ~VirtualPhone();  // Stop()
  VirtualPhone(const VirtualPhone&) = delete;
  VirtualPhone& operator=(const VirtualPhone&) = delete;

  // Builds the memory (loads the picture), opens the pty, makes the link and the announcement,
  // and starts the phone's thread. Returns once the device can be opened. False with `error`
  // set when any step fails; nothing is left behind then. Call at most once.
  bool Start(std::string* error = nullptr);
  // Ends the thread, closes the line, removes link and announcement. Idempotent.
  void Stop();

  // The slave device, e.g. /dev/pts/7; empty before Start().
  const std::string& DevicePath() const;
  // The announcement link in the port folder; empty when not announced.
  std::string AnnouncementPath() const;

  PhoneMode Mode() const;
  // The speed the phone hears at now; 0 while in AT mode without `atBaud` (every speed).
  unsigned ListeningBaud() const;
  // Memory-read frames received so far (open check included).
  unsigned MemoryReads() const;
  // Replies sent in BFB mode so far, the count the faults' "every N-th reply" goes by.
  unsigned BfbReplies() const;
  // True once the phone has closed the line (hang-up fault).
  bool HungUp() const;

  // Frames begun so far (0 before the first read of the buffer's first block).
  unsigned FramesServed() const;
  // The first frame dump that could not be written, as an error text; empty while all were.
  std::string FrameDumpError() const;

  // The display buffer's bytes now (the current frame's), as --dump writes them.
  std::vector<std::uint8_t> DisplayBuffer() const;
  // The picture the buffer decodes to now (the loaded picture at the depth's nearest colours,
  // with the animation drawn over it when animated).
  Picture ShownPicture() const;

  // Bytes read off the line so far, counted once the phone has dealt with them: answered,
  // or the answer queued when it is paced or held back. Includes bytes taken as noise.
  std::uint64_t BytesHeard() const;
  // Blocks until BytesHeard() reaches `count` or `timeout` passed; false on time-out. A test
  // that has written `count` bytes waits here until the phone has acted on all of them.
  bool WaitUntilHeard(std::uint64_t count, std::chrono::milliseconds timeout) const;
  // Sends `bytes` as the phone, unprompted, after every reply already on its way. A test that
  // sends a marker this way knows, once the marker arrives, that nothing sent before it is
  // still under way. Ignored once the phone has hung up.
  void SendUnprompted(const std::string& bytes);

  // The feature phone's faults so far, one line each: "<key> pressed: a call" and the like.
  std::vector<std::string> Faults() const;

  // A copy of the trace so far: one line per command or frame received and per reply sent,
  //   "<seconds on the monotonic clock, 6 decimals> <RX|TX|NOISE> <baud> <HEX>"
  // RX: a command line or frame the phone took in; TX: bytes it sent; NOISE: bytes heard at a
  // speed it does not listen at, or bytes that form no command or frame.
  std::vector<std::string> TraceLines() const;
  // Blocks until a trace line containing `needle` exists or `timeout` passed.
  bool WaitForTrace(const std::string& needle, std::chrono::milliseconds timeout) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The file frame `number` of a frame dump goes to: `prefix` and the number in six digits or
// more, then ".bin" ("frames-", 7 -> "frames-000007.bin").
std::string FrameDumpPath(const std::string& prefix, unsigned number);

// Writes the display buffer bytes to `path`. False with `error` set on failure.
bool WriteDump(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string* error);

}  // namespace phone
