/*
 * Plays the phone's side of the conversation: bytes come in through Receive, and replies, trace
 * lines, served frames and faults are added to the caller's EngineOutput. Hear passes the bytes to
 * the AT or the BFB path by the current mode, and loops because a command or frame in the middle
 * of a read can change that mode. BFB frames run through TakeFrames, TakeFrame and Answer to
 * SendBfbReply, where the reply faults are applied. Work that waits for time, namely key presses
 * and stale partial frames, is done by Expire, which the caller must run when NextDeadline comes.
 */
#include "phone/phone_engine.h"

#include <iterator>
#include <utility>

#include "phone/display_encoder.h"

namespace phone {
namespace {

// Zero means the fault is off, and testing it first also keeps the remainder from dividing by
// zero. With every = 3 it hits counts 3, 6, 9 and so on.
bool Hits(unsigned every, unsigned count) { return every != 0 && count % every == 0; }

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

PhoneEngine::PhoneEngine(const PhoneOptions& options, PhoneMemory memory,
                         std::optional<DisplayAnimation> animation)
    : faults_(options.faults),
      habits_(options.habits),
      atIdentity_{options.model,
                  options.revision,
                  !options.faults.echoOff,
                  options.faults.refuseBfb,
                  options.keypad || options.featureFirmware != 0,
                  options.faults.refuseKeypad},
      bfbIdentity_{options.displayType.value_or(DefaultDisplayType(options.depth)),
                   options.bufferAddress, options.maxSpeed},
      memory_(std::move(memory)),
      atBaud_(options.atBaud),
      bfbBaud_(options.startBfb ? options.startBfbBaud : kBfbBaud),
      mode_(options.startBfb ? PhoneMode::kBfb : PhoneMode::kAt),
      animation_(std::move(animation)),
      keepFrames_(!options.dumpFramesPrefix.empty()),
      depth_(options.depth),
      clearDisplay_(options.clearDisplay) {
  // A feature phone wins over the plain keypad screens, so at most one of the two exists. Drawing
  // at once puts its first screen into the display buffer before any read can ask for it.
  if (options.featureFirmware != 0) {
    feature_.emplace(options.featureFirmware);
    ShowScreen();
  } else if (options.keypad) {
    screens_.emplace();
    ShowScreen();
  }
}

// An empty read leaves the clock alone: the feature phone's time starts with the first real bytes,
// even if they turn out to be noise.
void PhoneEngine::Receive(const std::uint8_t* data, std::size_t count, unsigned hostBaud,
                          Clock::time_point now, EngineOutput& out) {
  if (hungUp_ || count == 0) return;
  if (!firstHeard_) firstHeard_ = now;
  lastNow_ = now;
  Bytes pending(data, data + count);
  Hear(pending, hostBaud, now, out);
}

void PhoneEngine::Hear(Bytes& pending, unsigned hostBaud, Clock::time_point now,
                       EngineOutput& out) {
  // A mode switch in the middle of a read hands the rest over to the other mode, which may
  // listen at another speed.
  while (!pending.empty() && !hungUp_) {
    // Asked anew on each pass, since the pass before may have changed both mode and speed. Zero
    // means every speed is heard.
    const unsigned listening = ListeningBaud();
    if (listening != 0 && hostBaud != listening) {
      // Sent at another speed: the UART sees framing errors, not bytes.
      out.trace.push_back({TraceKind::kNoise, hostBaud, std::move(pending)});
      return;
    }
    // Kept for Expire, which is called without a host speed but still has to label its trace lines
    // and replies.
    lastBaud_ = hostBaud;
    if (mode_ == PhoneMode::kAt)
      HearAt(pending, hostBaud, now, out);
    else
      HearBfb(pending, hostBaud, now, out);
  }
}

// Feeds one byte at a time and stops right after a command that enters BFB mode, so the bytes
// behind it stay in `pending` for Hear to pass on as frames.
void PhoneEngine::HearAt(Bytes& pending, unsigned baud, Clock::time_point now, EngineOutput& out) {
  std::size_t used = 0;
  while (used < pending.size() && mode_ == PhoneMode::kAt) {
    const auto command = atReader_.Feed(pending[used++]);
    if (!command) continue;
    // Taken before the command is traced, so the trace keeps the order in which things were heard.
    const std::string noise = atReader_.TakeNoise();
    if (!noise.empty()) out.trace.push_back({TraceKind::kNoise, baud, ToBytes(noise)});
    out.trace.push_back({TraceKind::kReceived, baud, ToBytes(*command + "\r")});
    if (silent_) continue;
    const AtAnswer answer = AnswerAtCommand(*command, atIdentity_);
    out.replies.push_back({ToBytes(answer.reply), baud});
    if (answer.keys) ScheduleKeys(*answer.keys, now);
    if (answer.enterBfb) {
      mode_ = PhoneMode::kBfb;
      // Each switch starts at the base speed again; one agreed in an earlier BFB session does not
      // carry over.
      bfbBaud_ = kBfbBaud;
      // With no switch time this equals `now`, and since TakeFrame drops only frames earlier than
      // it, a frame in the same read as the command is still answered.
      switchedAt_ = now + std::chrono::milliseconds(habits_.bfbSwitchMs);
      if (habits_.noiseAfterSwitch)
        out.replies.push_back(
            {{VirtualPhone::kSwitchNoise}, baud, VirtualPhone::kSwitchNoiseAfter});
    }
  }
  const std::string noise = atReader_.TakeNoise();
  if (!noise.empty()) out.trace.push_back({TraceKind::kNoise, baud, ToBytes(noise)});
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
}

// The frame reader takes over all the bytes and keeps an unfinished frame for the next read, so
// clearing `pending` ends the loop in Hear. Only after a leave frame does the rest come back, to
// be heard as AT input.
void PhoneEngine::HearBfb(Bytes& pending, unsigned baud, Clock::time_point now, EngineOutput& out) {
  frameReader_.Append(pending.data(), pending.size(), now);
  pending.clear();
  TakeFrames(baud, now, out);
  if (mode_ == PhoneMode::kAt) pending = frameReader_.TakeRest();
}

// Checks the mode before each frame, because bytes behind a leave frame are no longer frames.
void PhoneEngine::TakeFrames(unsigned baud, Clock::time_point now, EngineOutput& out) {
  while (mode_ == PhoneMode::kBfb && !hungUp_) {
    Bytes junk;
    const auto frame = frameReader_.Next(&junk);
    if (!junk.empty()) out.trace.push_back({TraceKind::kNoise, baud, junk});
    if (!frame) return;
    TakeFrame(*frame, baud, now, out);
  }
}

void PhoneEngine::TakeFrame(const Bytes& frame, unsigned baud, Clock::time_point now,
                            EngineOutput& out) {
  if (now < switchedAt_) {
    out.trace.push_back({TraceKind::kNoise, baud, frame});
    return;
  }
  out.trace.push_back({TraceKind::kReceived, baud, frame});
  Answer(frame, baud, out);
}

// Applies the faults counted in memory reads, then lets AnswerBfbFrame work out the reply and
// carries out the speed or mode change it asks for.
void PhoneEngine::Answer(const Bytes& frame, unsigned baud, EngineOutput& out) {
  if (MemoryReadAddress(frame)) {
    // Counted before the limits are tested: with hangUpAfterReads = 2, reads 1 and 2 are answered
    // and the third hangs up; with 0 the first one does.
    ++memoryReads_;
    // Reads 1..N are answered; the next one meets the fault.
    if (faults_.hangUpAfterReads && memoryReads_ > *faults_.hangUpAfterReads) {
      hungUp_ = true;
      out.hangUp = true;
      return;
    }
    // Stays set for good, so from here on frames of every kind go unanswered, a leave frame
    // included.
    if (faults_.silenceAfterReads && memoryReads_ > *faults_.silenceAfterReads) silent_ = true;
    // Has to come before AnswerBfbFrame, which is given the same memory: the first block of a new
    // frame must already hold the new picture.
    if (!silent_) BeginFrameIfFirstBlock(frame, out);
    shortNext_ = faults_.shortRead && memoryReads_ == *faults_.shortRead;
    lateNext_ = faults_.lateRead && memoryReads_ == *faults_.lateRead;
  }
  if (silent_) return;
  BfbAnswer answer = AnswerBfbFrame(frame, memory_, bfbIdentity_);
  if (!answer.reply.empty()) SendBfbReply(std::move(answer.reply), baud, out);
  // Changed only after the reply was queued with the old speed, so the answer to a speed frame
  // goes out at the speed the host asked at.
  if (answer.newBaud != 0) bfbBaud_ = answer.newBaud;
  if (answer.leave) {
    mode_ = PhoneMode::kAt;
    atReader_.Reset();
    if (habits_.noiseAfterSwitch)
      out.replies.push_back(
          {Bytes(std::begin(VirtualPhone::kLeaveNoise), std::end(VirtualPhone::kLeaveNoise)), baud,
           VirtualPhone::kSwitchNoiseAfter});
  }
}

// Reads at the buffer, the buffer again, another address, then the buffer begin frame 1 at the
// first read and frame 2 at the last.
void PhoneEngine::BeginFrameIfFirstBlock(const Bytes& frame, EngineOutput& out) {
  const bool atBuffer = MemoryReadAddress(frame) == memory_.BufferAddress();
  // A read of the first block right after another is the same request again (a retry): it
  // gets the same frame.
  const bool newFrame = atBuffer && !lastReadAtBuffer_;
  // Noted before the early return, for a read elsewhere is what lets the next read at the buffer
  // count as a new frame.
  lastReadAtBuffer_ = atBuffer;
  if (!newFrame) return;
  ++framesServed_;
  // Frame 1 is on the display from the start.
  if (animation_ && framesServed_ > 1) memory_.SetDisplay(animation_->Frame(framesServed_));
  if (feature_) ShowScreen();
  out.frames.push_back({framesServed_, keepFrames_ ? memory_.Display() : Bytes{}});
}

// Numbers the reply once, even if it is sent twice, so the every-N faults count answers and not
// transmissions.
void PhoneEngine::SendBfbReply(Bytes reply, unsigned baud, EngineOutput& out) {
  const unsigned n = ++bfbReplies_;
  // The first three bytes stay intact; in a reply of five bytes only the last two are inverted.
  if (Hits(faults_.garbleEvery, n))
    for (std::size_t i = 3; i < reply.size(); ++i) reply[i] ^= 0xFF;
  // pop_back needs at least one byte, which holds because Answer passes on no empty reply.
  if (Hits(faults_.shortEvery, n) || std::exchange(shortNext_, false)) reply.pop_back();
  // The phone's own time to deal with the request comes before any fault's.
  const Clock::duration processing = std::chrono::milliseconds(habits_.frameMs);
  PhoneReply sent{std::move(reply), baud, processing};
  // The late time is added to the processing time: 20 ms and 250 ms make 270 ms.
  if (Hits(faults_.lateEvery, n) || std::exchange(lateNext_, false))
    sent.delay += std::chrono::milliseconds(faults_.lateMs);
  out.replies.push_back(sent);
  // The copy carries the same garbling or missing byte but not the late time.
  if (Hits(faults_.doubleEvery, n)) out.replies.push_back({sent.bytes, baud, processing});
  if (Hits(faults_.strayEvery, n))
    out.replies.push_back({{VirtualPhone::kStrayByte}, baud, processing});
}

void PhoneEngine::ScheduleKeys(const KeyBatch& batch, Clock::time_point now) {
  // The OK goes out first; then each key is held and let go, with the pause after it (after
  // the keys of an earlier command, when they are still being pressed). A key
  // takes effect when it is let go, so the last one is on the screen before the whole time
  // of the batch, presses * (hold + pause), has passed since the OK.
  const std::chrono::milliseconds hold(batch.holdTenths * 100);
  const std::chrono::milliseconds step((batch.holdTenths + batch.pauseTenths) * 100);
  // With hold 2 and pause 3, two keys sent at 0 ms are due at 200 and 700 ms and the keypad is
  // free at 1000 ms. A batch that arrives at 600 ms therefore starts at 1000 ms, which keeps the
  // queue in time order.
  Clock::time_point start = std::max(now, keypadFree_);
  for (const PhoneKey& key : batch.presses) {
    dueKeys_.push_back({start + hold, key, batch.holdTenths});
    start += step;
  }
  keypadFree_ = start;
}

// Takes keys off the front until one is not yet due, which relies on the queue's time order.
// However many were pressed, the screen is drawn once, after the last.
void PhoneEngine::PressDueKeys(Clock::time_point now, unsigned baud, EngineOutput& out) {
  bool pressed = false;
  while (!dueKeys_.empty() && dueKeys_.front().when <= now) {
    const PhoneKey key = dueKeys_.front().key;
    const int holdTenths = dueKeys_.front().holdTenths;
    dueKeys_.pop_front();
    out.trace.push_back({TraceKind::kKey, baud, Bytes{static_cast<std::uint8_t>(key.key)}});
    if (screens_) screens_->Press(key);
    if (feature_)
      if (std::string fault = feature_->Press(key, holdTenths); !fault.empty())
        out.faults.push_back(std::move(fault));
    pressed = true;
  }
  if (pressed) ShowScreen();
}

void PhoneEngine::ShowScreen() {
  if (screens_) memory_.SetDisplay(EncodeDisplay(screens_->Draw(), depth_, clearDisplay_));
  if (feature_) memory_.SetDisplay(EncodeDisplay(feature_->Draw(Moment()), depth_, clearDisplay_));
}

// Before any frame is served the screen is drawn as frame 1, the number the first served frame
// will get, and the time stays at zero until the first bytes are heard.
ScreenMoment PhoneEngine::Moment() const {
  ScreenMoment moment;
  moment.frame = framesServed_ == 0 ? 1 : framesServed_;
  if (firstHeard_)
    moment.sinceStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(lastNow_ - *firstHeard_);
  return moment;
}

// Keys are pressed in either mode, but partial frames exist only in BFB mode, so the rest is
// skipped in AT mode.
void PhoneEngine::Expire(Clock::time_point now, EngineOutput& out) {
  if (firstHeard_) lastNow_ = now;
  if (!hungUp_) PressDueKeys(now, lastBaud_, out);
  if (hungUp_ || mode_ != PhoneMode::kBfb) return;
  Bytes dropped;
  while (mode_ == PhoneMode::kBfb && !hungUp_) {
    // Gives up one byte at a time and looks again, since a false start may hide a whole frame
    // behind it. Bytes dropped on the way are traced as noise ahead of the frame they hid.
    const auto byte = frameReader_.DropStale(now, VirtualPhone::kPartialFrameIdle);
    if (!byte) break;
    dropped.push_back(*byte);
    const auto frame = frameReader_.Next(&dropped);
    if (!frame) continue;
    out.trace.push_back({TraceKind::kNoise, lastBaud_, std::exchange(dropped, {})});
    TakeFrame(*frame, lastBaud_, now, out);
    TakeFrames(lastBaud_, now, out);
  }
  if (!dropped.empty()) out.trace.push_back({TraceKind::kNoise, lastBaud_, dropped});
  if (mode_ == PhoneMode::kAt && !hungUp_) {
    // A frame found in the rest sent the phone back to AT mode: the rest is AT input.
    Bytes rest = frameReader_.TakeRest();
    Hear(rest, lastBaud_, now, out);
  }
}

// The earlier of the oldest partial frame's expiry and the next key, or nothing when neither waits
// or the line is closed.
std::optional<Clock::time_point> PhoneEngine::NextDeadline() const {
  if (hungUp_) return std::nullopt;
  std::optional<Clock::time_point> deadline;
  if (mode_ == PhoneMode::kBfb) deadline = frameReader_.StaleAt(VirtualPhone::kPartialFrameIdle);
  if (!dueKeys_.empty() && (!deadline || dueKeys_.front().when < *deadline))
    deadline = dueKeys_.front().when;
  return deadline;
}

}  // namespace phone
