/*
 * Runs a thread that waits on the pty master and a stop pipe together, gathers the bytes that
 * arrive and writes the scripted replies. Unanswered bytes stay in one buffer between reads, so a
 * request split over two reads is still recognised. The PtyPair is held by reference and must
 * outlive the peer.
 */
#include "scripted_peer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace testing_support {

namespace {

std::size_t FindAt(const std::string& text) {
  // Comparing i + 1 with the size covers an empty text too, where size() - 1 would wrap round.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) == 'A' &&
        std::toupper(static_cast<unsigned char>(text[i + 1])) == 'T') {
      return i;
    }
  }
  return std::string::npos;
}

}  // namespace

ScriptedPeer::ScriptedPeer(PtyPair& pty, std::map<std::string, std::string> atReplies,
                           std::map<std::string, std::string> frameReplies)
    : pty_(pty), atReplies_(std::move(atReplies)), frameReplies_(std::move(frameReplies)) {
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2 failed";
    return;
  }
  thread_ = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer() {
  // Not joinable if the pipe could not be made. Otherwise the byte wakes the endless poll, and the
  // pipe is closed only after the join, when Run() no longer uses it.
  if (thread_.joinable()) {
    const char stop = 1;
    (void)!write(stopPipe_[1], &stop, 1);
    thread_.join();
  }
  for (const int fd : stopPipe_) {
    if (fd >= 0) close(fd);
  }
}

void ScriptedPeer::Run() {
  std::string input;
  for (;;) {
    pollfd fds[2] = {{pty_.MasterFd(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    // The stop pipe is looked at first, so a stop wins over input that is still waiting.
    if (ready < 0 || fds[1].revents != 0) return;
    if (!(fds[0].revents & POLLIN)) return;  // the master is gone
    char buffer[256];
    const ssize_t n = read(pty_.MasterFd(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    input.append(buffer, static_cast<std::size_t>(n));
    Answer(input);
  }
}

void ScriptedPeer::Answer(std::string& input) {
  for (const auto& [request, reply] : frameReplies_) {
    // A match removes everything up to its end, earlier bytes included. A key must not be empty,
    // as it would match at 0 without end.
    for (std::size_t at; (at = input.find(request)) != std::string::npos;) {
      input.erase(0, at + request.size());
      pty_.Write(reply);
    }
  }
  for (std::size_t cr; (cr = input.find('\r')) != std::string::npos;) {
    const std::string line = input.substr(0, cr);
    input.erase(0, cr + 1);
    const std::size_t start = FindAt(line);
    if (start == std::string::npos) continue;
    const auto reply = atReplies_.find(line.substr(start));
    if (reply != atReplies_.end()) pty_.Write(reply->second);
  }
}

}  // namespace testing_support
