// The whole-capture benchmark: `tarnvik-cli capture` as a process, from its start to its exit,
// against the least possible exchange on the same paced virtual phone: a client of our own (this
// program started again with --client) that opens the port, sends every frame from
// "at^sbfb=1" to the leave frame as soon as the reply before it is whole, and does nothing
// else. Both run as processes, one after the other in each round, so both pay a process start.
// The figure is the ratio of their medians, a depth a line at 115200 baud, and 4096 colours at
// 460800 (goals: black and white at most 1.3, 4096 colours at most 1.1). With
// --adapter-batch-ms N the phone's bytes reach both through a USB serial adapter that hands
// them on once every N ms (16 without low-latency mode): the ratio then says what the
// capture's own exchange costs on such a cable, where every reply waits for a batch.
//
// Usage: tarnvik_whole_capture_bench [--rounds N] [--cli PATH] [--adapter-batch-ms N]
//        (7 rounds; medians; no adapter batches)

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_phone.h"
#include "bfb/bfb_frames.h"
#include "bfb/hex_frame.h"
#include "bfb/line_speeds.h"
#include "screenshot/color_depth.h"
#include "screenshot/memory_read_frame.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// --- The least possible exchange. ---

bool SetSpeed(int fd, speed_t speed) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&settings, speed);
  cfsetospeed(&settings, speed);
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool Send(int fd, const std::string& bytes) {
  return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// Reads until `whole` says the reply is whole; false after a second without it.
template <typename Whole>
bool ReadReply(int fd, std::string& reply, const Whole& whole) {
  reply.clear();
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(1);
  char buffer[512];
  while (!whole(reply)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd poller{fd, POLLIN, 0};
    if (poll(&poller, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

bool FrameWhole(const std::string& reply) {
  return reply.size() >= 2 && reply.size() >= 3u + static_cast<unsigned char>(reply[1]);
}

bool Frame(int fd, std::string_view hex, std::string& reply) {
  return Send(fd, HexFrameBytes(hex)) && ReadReply(fd, reply, FrameWhole);
}

speed_t TermiosSpeed(int baud) {
  switch (baud) {
    case 230400:
      return B230400;
    case 460800:
      return B460800;
    default:
      return B115200;
  }
}

int RunClient(const char* device, int dumpSize, int highSpeed) {
  const LineSpeed* const speed = LineSpeedFor(highSpeed);
  if (speed == nullptr || speed->speedFrame.empty()) return 2;
  const int fd = open(device, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || !SetSpeed(fd, B115200)) return 1;
  std::string reply;
  if (!Send(fd, "at^sbfb=1\r") || !ReadReply(fd, reply, [](const std::string& r) {
        return r.find("OK\r\n") != std::string::npos;
      }))
    return 1;
  // The phone answers frames at 57600 after "at^sbfb=1", at the speed asked for after the
  // speed switch.
  if (!SetSpeed(fd, B57600) || !Frame(fd, kPingFrame, reply) ||
      !Frame(fd, kOpenCheckFrame, reply) || !Frame(fd, speed->speedFrame, reply) ||
      !SetSpeed(fd, TermiosSpeed(highSpeed)) || !Frame(fd, kDisplayTypeRequest, reply) ||
      !Frame(fd, kBufferAddressRequest, reply) || reply.size() < 7)
    return 1;
  const std::uint32_t address = static_cast<unsigned char>(reply[4]) |
                                static_cast<unsigned char>(reply[5]) << 8 |
                                static_cast<unsigned char>(reply[6]) << 16;
  for (int block = 0; block * static_cast<int>(kBlockSize) <= dumpSize; ++block)
    if (!Frame(fd, MemoryReadFrame(address + static_cast<std::uint32_t>(block) * kBlockSize),
               reply))
      return 1;
  if (!Send(fd, HexFrameBytes(kLeaveFrame))) return 1;
  tcdrain(fd);
  close(fd);
  return 0;
}

// --- Side by side. ---

double Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

phone::ColorDepth PhoneDepth(const ColorDepth& depth) {
  return depth.bitsPerPixel == 1   ? phone::ColorDepth::kBlackWhite
         : depth.bitsPerPixel == 8 ? phone::ColorDepth::k256
                                   : phone::ColorDepth::k4096;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--client") == 0)
    return RunClient(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  int rounds = 7;
  int adapterBatchMs = 0;
  std::string cli =
      (std::filesystem::canonical("/proc/self/exe").parent_path() / "../src/cli/tarnvik-cli")
          .lexically_normal()
          .string();
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--cli") == 0) cli = argv[i + 1];
    if (std::strcmp(argv[i], "--adapter-batch-ms") == 0)
      adapterBatchMs = std::max(0, std::atoi(argv[i + 1]));
  }
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  ScratchFolder scratch;
  const std::string adapter = adapterBatchMs == 0
                                  ? std::string()
                                  : ",\nthrough an adapter that hands bytes on every " +
                                        std::to_string(adapterBatchMs) + " ms";
  std::printf(
      "Whole capture (tarnvik-cli capture, start to exit) against the least possible\n"
      "exchange on the same paced virtual phone%s, %d rounds, medians:\n",
      adapter.c_str(), rounds);
  struct Case {
    const ColorDepth& depth;
    int highSpeed;
  };
  std::vector<Case> cases;
  for (const ColorDepth& depth : ColorDepths()) cases.push_back({depth, 115200});
  cases.push_back({ColorDepths().back(), 460800});
  for (const Case& c : cases) {
    phone::PhoneOptions options;
    options.depth = PhoneDepth(c.depth);
    options.pace = true;
    options.keepTrace = false;
    options.habits.adapterBatchMs = adapterBatchMs;
    const auto phone = StartBenchPhone(options);
    if (!phone) return 1;
    const std::string output = (scratch.path / "shot.png").string();
    const std::string speed = std::to_string(c.highSpeed);
    std::vector<double> least, whole;
    for (int round = 0; round < rounds; ++round) {
      least.push_back(
          Run({self, "--client", phone->DevicePath(), std::to_string(c.depth.dumpSize), speed}));
      std::vector<std::string> capture{
          cli,  "capture", "-q", "-p", phone->DevicePath(), "--colors", std::string(c.depth.word),
          "-o", output};
      // Named only when it is not the default, so that a build from before it can be timed.
      if (c.highSpeed != 115200) capture.insert(capture.end(), {"--high-speed", speed});
      whole.push_back(Run(capture));
    }
    const std::string name = std::string(c.depth.name) + " at " + speed;
    if (*std::min_element(least.begin(), least.end()) < 0 ||
        *std::min_element(whole.begin(), whole.end()) < 0) {
      std::fprintf(stderr, "%s: a run failed\n", name.c_str());
      return 1;
    }
    const double ratio = Median(whole) / Median(least);
    std::printf("  %-23s least %.3f s, whole capture %.3f s: %.2f\n", name.c_str(), Median(least),
                Median(whole), ratio);
  }
  if (adapterBatchMs == 0)
    std::printf(
        "Goals: black and white at most 1.3, 4096 colours at most 1.1 (at 115200 and at "
        "460800).\n");
  return 0;
}
