/*
 * Runs a simulated phone behind a pseudo-terminal. One thread waits on the pty master, an eventfd
 * and the nearest deadline; it passes the bytes it reads to the engine, and what the engine puts
 * out goes to the frame dumps, the fault list, the trace and the paced output. Callers on other
 * threads share the engine, the counters and the lists with it under one mutex, and use the
 * eventfd to wake it. Setting up comes before the thread starts, and the thread is joined before
 * anything it uses is closed.
 */
#include "phone/virtual_phone.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "phone/device_link.h"
#include "phone/display_animation.h"
#include "phone/display_encoder.h"
#include "phone/frame_dumps.h"
#include "phone/line_clock.h"
#include "phone/paced_output.h"
#include "phone/phone_engine.h"
#include "phone/phone_trace.h"
#include "phone/pty_line.h"
#include "phone/test_card.h"

namespace phone {
namespace {

constexpr std::uint32_t kLargestAddress = 0xFFFFFF;
// How long to wait before looking again when the master reports a hang-up (nobody holds
// the slave; cannot happen while the phone holds it, but must never turn into a busy loop).
constexpr std::chrono::milliseconds kHangUpRetry{20};

// A deadline already past gives a zero wait, so the poll returns at once instead of being handed a
// negative time. 1.5 s left becomes {1, 500000000}.
timespec Until(Clock::time_point deadline, Clock::time_point now) {
  const auto left = std::max(deadline - now, Clock::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Returns false so that a failing check can set the text and leave in one statement; a null error
// just drops the text.
bool SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

// Members are built in the order declared here, so clock has to stay above output, whose
// constructor takes it.
struct VirtualPhone::Impl {
  explicit Impl(Options o)
      : options(std::move(o)),
        clock(options.pace),
        output(clock, std::chrono::milliseconds(options.habits.adapterBatchMs)),
        dumps(options.dumpFramesPrefix) {}

  bool Start(std::string* error);
  void Stop();
  void Run();
  void Handle(EngineOutput& out, Clock::time_point heard, Clock::time_point now);
  void HangUp();
  void TakeUnprompted(Clock::time_point now);

  Options options;
  LineClock clock;
  PacedOutput output;  // phone thread only
  FrameDumps dumps;
  PtyLine line;
  DeviceLink link;
  DeviceLink announcement;
  PhoneTrace trace;
  std::string devicePath;
  // An eventfd that ends the thread's wait early; -1 while there is none.
  int wake = -1;
  std::thread thread;

  mutable std::mutex mutex;  // guards engine, hungUp, heard, unprompted
  mutable std::condition_variable heardMore;
  // Empty until Start() has passed its checks and made the picture; the accessors give a default
  // value until then.
  std::optional<PhoneEngine> engine;
  bool hungUp = false;
  std::uint64_t heard = 0;
  std::vector<Bytes> unprompted;
  // Under the mutex as well: Handle() appends on the phone thread while Faults() copies from
  // another.
  std::vector<std::string> faults;
  std::FILE* faultFile = nullptr;  // phone thread only, after Start()
  std::atomic<bool> stopping{false};
};

// Checks the options first, then builds the display, then takes files and devices. A step that
// fails returns at once without undoing the earlier ones; VirtualPhone::Start() calls Stop() for
// that.
bool VirtualPhone::Impl::Start(std::string* error) {
  if (options.bufferAddress > kLargestAddress)
    return SetError(error, "the display buffer address must fit in 24 bits");
  // The address that holds the patch marker must stay outside the buffer, so address 5 is the
  // lowest one accepted.
  if (options.bufferAddress <= PhoneMemory::kPatchMarkerAddress)
    return SetError(error, "the display buffer must lie above address 4");
  if (options.latencyMs < 0 || options.faults.lateMs < 0 || options.habits.frameMs < 0 ||
      options.habits.adapterBatchMs < 0 || options.habits.bfbSwitchMs < 0)
    return SetError(error, "latency, lateness and the habits' times cannot be negative");

  if (options.featureFirmware < 0 || options.featureFirmware > 2)
    return SetError(error, "the feature phone has firmware 1 or 2");
  const bool ownScreens = options.keypad || options.featureFirmware != 0;
  if (ownScreens && (options.animate || options.picture || !options.pictureFile.empty()))
    return SetError(error, "a phone with a keypad shows its own screens: no picture, no animation");
  Picture picture;
  if (ownScreens) {
    // The engine draws the first screen.
  } else if (options.picture) {
    // A picture given directly wins over a named file, which is then not read.
    picture = *options.picture;
  } else if (!options.pictureFile.empty()) {
    if (!options.loadPicture)
      return SetError(error, "cannot load the picture " + options.pictureFile +
                                 " (this build reads no picture files)");
    if (!options.loadPicture(options.pictureFile, &picture, error)) return false;
  } else {
    picture = MakeTestCard();
  }
  std::optional<DisplayAnimation> animation;
  std::vector<std::uint8_t> display;
  if (options.animate) {
    animation.emplace(picture, options.depth, options.clearDisplay);
    // Frame 1 is on the display before any read, so the animation starts with it here.
    display = animation->Frame(1);
  } else {
    display = EncodeDisplay(picture, options.depth, options.clearDisplay);
  }
  engine.emplace(options, PhoneMemory(options.bufferAddress, std::move(display), options.patched),
                 std::move(animation));

  // For "-" nothing is opened; Handle() picks stderr by the same test.
  if (!options.faultFile.empty() && options.faultFile != "-") {
    faultFile = std::fopen(options.faultFile.c_str(), "a");
    if (!faultFile)
      return SetError(
          error, "cannot write the fault log " + options.faultFile + ": " + std::strerror(errno));
  }
  trace.KeepLines(options.keepTrace);
  if (!options.traceFile.empty() && !trace.OpenFile(options.traceFile, error)) return false;
  if (!line.Open(error)) return false;
  devicePath = line.SlavePath();
  // The link and the announcement point to the slave's path, which exists only once the line is
  // open.
  if (!options.linkPath.empty() && !link.Make(devicePath, options.linkPath, error)) return false;
  if (options.announce && !announcement.Announce(devicePath, error)) return false;
  wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) return SetError(error, std::string("eventfd: ") + std::strerror(errno));
  // Started last, because Run() uses the engine, the line, the eventfd and the log file as soon as
  // it begins.
  thread = std::thread([this] { Run(); });
  return true;
}

// Also cleans up after a Start() that failed halfway, and may run twice: the thread is joined only
// if it runs, and the descriptor and the log file are reset once closed. The join comes first,
// since the thread still uses what is closed after it.
void VirtualPhone::Impl::Stop() {
  if (thread.joinable()) {
    // Set before the wake-up is written, so that the thread finds it set when it wakes.
    stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake, &one, sizeof one);
    thread.join();
  }
  if (wake >= 0) close(wake);
  wake = -1;
  line.Close();
  link.Remove();
  announcement.Remove();
  trace.CloseFile();
  if (faultFile) std::fclose(faultFile);
  faultFile = nullptr;
}

// Each pass finds the nearest deadline, waits for it or for input, gives new bytes to the engine,
// lets the engine's own timers expire, then handles and flushes the result. The mutex is held only
// in short stretches, not during the wait, so that accessors are not held up.
void VirtualPhone::Impl::Run() {
  // The wake-ups of this thread are the pacing's precision: no slack on top of the deadline.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  std::uint8_t buffer[4096];
  for (;;) {
    Clock::time_point now = Clock::now();
    std::optional<Clock::time_point> deadline;
    bool lineOpen;
    {
      std::lock_guard lock(mutex);
      deadline = engine->NextDeadline();
      lineOpen = !hungUp;
    }
    std::optional<Clock::time_point> replyEnd;
    // The wait ends at whichever comes first, the engine's deadline or the next write. With the
    // engine due in 3 ms and a write due in 5 ms, it waits 3 ms.
    if (const std::optional<PacedOutput::NextWrite> next = output.Next()) {
      if (!deadline || next->at < *deadline) deadline = next->at;
      if (next->endsReply) replyEnd = next->at;
    }
    // After a hang-up the descriptor is -1, which poll ignores; the thread then lives on for the
    // eventfd and its deadlines until Stop().
    pollfd fds[2] = {{wake, POLLIN, 0}, {lineOpen ? line.Master() : -1, POLLIN, 0}};
    if (output.Blocked()) fds[1].events |= POLLOUT;
    // The end of a reply is what the host waits for: sleep until just before it, spin the rest.
    const bool spin = replyEnd && deadline == replyEnd;
    // Spinning is only for a reply's end that is also the nearest deadline; if the engine is due
    // earlier, this is a plain sleep.
    const timespec wait =
        deadline ? Until(spin ? *deadline - PacedOutput::kSpinBeforeReplyEnd : *deadline, now)
                 : timespec{};
    // Without a deadline the null timeout waits until a descriptor is ready.
    const int ready = ppoll(fds, 2, deadline ? &wait : nullptr, nullptr);
    // An interrupted wait goes on as a pass without input, since revents is still zero from the
    // initialisation.
    if (ready < 0 && errno != EINTR) break;
    // Only when the shortened sleep ran out: input that came meanwhile is dealt with at once.
    if (ready == 0 && spin)
      while (Clock::now() < *deadline) {
      }
    now = Clock::now();
    if (fds[0].revents != 0) {
      std::uint64_t count;
      // One read clears the counter however many wake-ups were added to it, so TakeUnprompted()
      // has to take the whole list.
      [[maybe_unused]] const ssize_t drained = read(wake, &count, sizeof count);
      if (stopping) break;
      TakeUnprompted(now);
    }

    EngineOutput out;
    // The time the replies' delays are counted from. A pass that reads nothing keeps now, which
    // then serves for replies that Expire() brings.
    Clock::time_point heardAt = now;
    ssize_t n = 0;
    if (fds[1].revents & POLLIN) {
      const unsigned baud = line.HostBaud();  // the speed the bytes were sent at
      // Takes at most 4096 bytes; what is left keeps the master readable, so the next pass gets
      // it.
      n = read(line.Master(), buffer, sizeof buffer);
      if (n > 0) {
        heardAt = clock.Heard(static_cast<std::size_t>(n), baud, now);
        std::lock_guard lock(mutex);
        engine->Receive(buffer, static_cast<std::size_t>(n), baud, now, out);
      }
    } else if (fds[1].revents & (POLLHUP | POLLERR)) {
      // Look again later; Stop() or an unprompted send cuts the wait short.
      pollfd waitForWake{wake, POLLIN, 0};
      // Only polls and leaves the counter unread, so that the next pass still sees the wake-up and
      // acts on it.
      poll(&waitForWake, 1, static_cast<int>(kHangUpRetry.count()));
    }
    if (fds[1].revents & POLLOUT) output.LineHasRoom();
    {
      std::lock_guard lock(mutex);
      // Adds to the same output as Receive(), so both are handled together below.
      engine->Expire(now, out);
    }
    // Before the replies are queued, so a host that has the reply to a frame's first block
    // finds that frame's file; the replies keep their due times, set from when they were heard.
    dumps.Write(out.frames);
    Handle(out, heardAt, now);
    output.Flush(line.Master(), trace);
    // Counted last, after the replies are queued and flushed, because WaitUntilHeard() promises
    // that the phone has acted on these bytes. A failed read leaves n at -1 and adds nothing.
    if (n > 0) {
      std::lock_guard lock(mutex);
      heard += static_cast<std::uint64_t>(n);
      heardMore.notify_all();
    }
  }
}

// Swaps the list out under the lock and queues it after letting go, so senders wait only for the
// swap. After a hang-up the bytes taken are dropped.
void VirtualPhone::Impl::TakeUnprompted(Clock::time_point now) {
  std::vector<Bytes> taken;
  {
    std::lock_guard lock(mutex);
    taken.swap(unprompted);
    if (hungUp) return;
  }
  for (Bytes& bytes : taken) output.QueueUnprompted(std::move(bytes), line.HostBaud(), now);
}

// Call it without holding the mutex, which is not recursive: both the fault loop and HangUp() lock
// it.
void VirtualPhone::Impl::Handle(EngineOutput& out, Clock::time_point heard, Clock::time_point now) {
  for (const std::string& fault : out.faults) {
    std::FILE* log = options.faultFile == "-" ? stderr : faultFile;
    if (log) {
      std::fprintf(log, "tarnvik-phone: fault: %s\n", fault.c_str());
      std::fflush(log);
    }
    std::lock_guard lock(mutex);
    faults.push_back(fault);
  }
  // After the faults, so that a key's trace line is seen only once its fault is kept.
  for (const TraceEvent& event : out.trace) trace.Add(event, now);
  // Replies that came with a hang-up are not queued, so the host gets no answer to the request
  // that caused it.
  if (out.hangUp) {
    HangUp();
    return;
  }
  // The latency counts from when the request was heard, not from now, so time spent on writing
  // dumps does not add to it.
  output.QueueReplies(out.replies, heard, std::chrono::milliseconds(options.latencyMs));
}

// Drops the output still waiting, then closes the line and sets the flag under one lock, so
// whoever sees HungUp() return true finds the line closed.
void VirtualPhone::Impl::HangUp() {
  output.Clear();
  std::lock_guard lock(mutex);
  line.Close();
  hungUp = true;
}

VirtualPhone::VirtualPhone(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Needed because destroying a std::thread that is still joinable terminates the program.
VirtualPhone::~VirtualPhone() { Stop(); }

bool VirtualPhone::Start(std::string* error) {
  // Stop() leaves devicePath as it is, so a phone that ran and was stopped is refused too.
  if (impl_->thread.joinable() || !impl_->devicePath.empty())
    return SetError(error, "the phone has been started already");
  if (impl_->Start(error)) return true;
  impl_->Stop();
  return false;
}

void VirtualPhone::Stop() { impl_->Stop(); }

const std::string& VirtualPhone::DevicePath() const { return impl_->devicePath; }

std::string VirtualPhone::AnnouncementPath() const { return impl_->announcement.Path(); }

PhoneMode VirtualPhone::Mode() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine ? impl_->engine->Mode() : PhoneMode::kAt;
}

unsigned VirtualPhone::ListeningBaud() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine ? impl_->engine->ListeningBaud() : 0;
}

unsigned VirtualPhone::MemoryReads() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine ? impl_->engine->MemoryReads() : 0;
}

unsigned VirtualPhone::BfbReplies() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine ? impl_->engine->BfbReplies() : 0;
}

bool VirtualPhone::HungUp() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->hungUp;
}

// Returns a copy made under the lock, so the phone may move on to another frame while the caller
// uses it.
std::vector<std::uint8_t> VirtualPhone::DisplayBuffer() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine ? impl_->engine->Memory().Display() : std::vector<std::uint8_t>{};
}

unsigned VirtualPhone::FramesServed() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->engine ? impl_->engine->FramesServed() : 0;
}

std::string VirtualPhone::FrameDumpError() const { return impl_->dumps.FirstError(); }

// DisplayBuffer() locks for itself; decoding its copy afterwards does not hold up the phone
// thread.
Picture VirtualPhone::ShownPicture() const {
  const std::vector<std::uint8_t> buffer = DisplayBuffer();
  if (buffer.empty()) return {};
  return DecodeDisplay(buffer, impl_->options.depth, impl_->options.clearDisplay);
}

std::uint64_t VirtualPhone::BytesHeard() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->heard;
}

// The count is tested before sleeping, so one already reached returns true at once. The wait
// releases the mutex, without which the phone thread could not raise the count.
bool VirtualPhone::WaitUntilHeard(std::uint64_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->heardMore.wait_for(lock, timeout, [&] { return impl_->heard >= count; });
}

void VirtualPhone::SendUnprompted(const std::string& bytes) {
  {
    std::lock_guard lock(impl_->mutex);
    // Listed before the wake-up is written, so the thread cannot wake for these bytes and miss
    // them.
    impl_->unprompted.emplace_back(bytes.begin(), bytes.end());
  }
  if (impl_->wake >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(impl_->wake, &one, sizeof one);
  }
}

std::vector<std::string> VirtualPhone::Faults() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->faults;
}

std::vector<std::string> VirtualPhone::TraceLines() const { return impl_->trace.Lines(); }

bool VirtualPhone::WaitForTrace(const std::string& needle,
                                std::chrono::milliseconds timeout) const {
  return impl_->trace.WaitFor(needle, timeout);
}

}  // namespace phone
