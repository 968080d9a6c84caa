#pragma once
// The phone's behaviour without its line: what it hears, in which mode, and what it answers,
// with the fault switches applied. VirtualPhone feeds it the bytes read off the pty with the
// speed the host sent them at and sends what it returns; the engine itself does no I/O and
// keeps no clock of its own (time comes in with every call).

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "phone/at_answers.h"
#include "phone/at_command_reader.h"
#include "phone/bfb_answers.h"
#include "phone/bfb_frame_reader.h"
#include "phone/display_animation.h"
#include "phone/feature_phone.h"
#include "phone/phone_memory.h"
#include "phone/phone_screens.h"
#include "phone/virtual_phone.h"

namespace phone {

// kKey: a key the phone pressed (its character, or the character typed).
enum class TraceKind { kReceived, kSent, kNoise, kKey };

struct TraceEvent {
  TraceKind kind;
  unsigned baud;
  Bytes bytes;
};

struct PhoneReply {
  Bytes bytes;
  unsigned baud;            // the speed it goes out at
  Clock::duration delay{};  // held back this long (late fault, processing time, a replay's pace)
};

// A frame the phone began to serve (see VirtualPhone on frames): its number, from 1, and the
// display buffer's bytes when frame dumps were asked for (else empty).
struct ServedFrame {
  unsigned number;
  Bytes display;
};

struct EngineOutput {
  std::vector<PhoneReply> replies;
  std::vector<ServedFrame> frames;
  std::vector<TraceEvent> trace;
  bool hangUp = false;              // close the line now
  std::vector<std::string> faults;  // keys a host should never have pressed (feature phone)
};

class PhoneEngine {
 public:
  static constexpr unsigned kBfbBaud = 57600;

  // `animation` set: each new frame shows the animation's next picture.
  PhoneEngine(const PhoneOptions& options, PhoneMemory memory,
              std::optional<DisplayAnimation> animation = std::nullopt);

  // Bytes the host sent at `hostBaud`, read at `now`.
  void Receive(const std::uint8_t* data, std::size_t count, unsigned hostBaud,
               Clock::time_point now, EngineOutput& out);
  // Presses the keys whose time has come and drops partial frames that have waited too
  // long; call when NextDeadline() has come.
  void Expire(Clock::time_point now, EngineOutput& out);
  std::optional<Clock::time_point> NextDeadline() const;

  PhoneMode Mode() const { return mode_; }
  unsigned ListeningBaud() const { return mode_ == PhoneMode::kAt ? atBaud_ : bfbBaud_; }
  unsigned MemoryReads() const { return memoryReads_; }
  unsigned BfbReplies() const { return bfbReplies_; }
  unsigned FramesServed() const { return framesServed_; }
  const PhoneMemory& Memory() const { return memory_; }

 private:
  void Hear(Bytes& pending, unsigned hostBaud, Clock::time_point now, EngineOutput& out);
  void HearAt(Bytes& pending, unsigned baud, Clock::time_point now, EngineOutput& out);
  void ScheduleKeys(const KeyBatch& batch, Clock::time_point now);
  void PressDueKeys(Clock::time_point now, unsigned baud, EngineOutput& out);
  void ShowScreen();
  void HearBfb(Bytes& pending, unsigned baud, Clock::time_point now, EngineOutput& out);
  void TakeFrames(unsigned baud, Clock::time_point now, EngineOutput& out);
  // A frame heard while the switch to BFB mode is still under way is lost; others answered.
  void TakeFrame(const Bytes& frame, unsigned baud, Clock::time_point now, EngineOutput& out);
  void Answer(const Bytes& frame, unsigned baud, EngineOutput& out);
  void BeginFrameIfFirstBlock(const Bytes& frame, EngineOutput& out);
  void SendBfbReply(Bytes reply, unsigned baud, EngineOutput& out);

  PhoneFaults faults_;
  PhoneHabits habits_;
  Clock::time_point switchedAt_{};  // when the switch to BFB mode is over (bfbSwitchMs)
  AtIdentity atIdentity_;
  BfbIdentity bfbIdentity_;
  PhoneMemory memory_;
  unsigned atBaud_;
  unsigned bfbBaud_ = kBfbBaud;
  PhoneMode mode_;
  AtCommandReader atReader_;
  BfbFrameReader frameReader_;
  unsigned memoryReads_ = 0;
  std::optional<DisplayAnimation> animation_;
  bool keepFrames_;
  unsigned framesServed_ = 0;
  bool lastReadAtBuffer_ = false;
  unsigned bfbReplies_ = 0;
  bool silent_ = false;
  bool shortNext_ = false;  // the reply about to go out is the chosen short one
  bool lateNext_ = false;   // the reply about to go out is the chosen late one
  bool hungUp_ = false;
  unsigned lastBaud_ = 0;
  // A phone with a keypad: its screens, and the keys it is yet to press, in order.
  struct DueKey {
    Clock::time_point when;
    PhoneKey key;
    int holdTenths;
  };
  std::optional<PhoneScreens> screens_;
  std::optional<FeaturePhone> feature_;
  std::optional<Clock::time_point> firstHeard_;  // the feature phone's time starts there
  Clock::time_point lastNow_{};
  ScreenMoment Moment() const;
  std::deque<DueKey> dueKeys_;
  Clock::time_point keypadFree_{};  // when the last key scheduled and its pause are over
  ColorDepth depth_;
  bool clearDisplay_;
};

}  // namespace phone
