/*
 * Gives the writers a temporary neighbour of the target file and one rename that publishes it. The
 * name is derived from the path alone, so writing, committing and discarding agree on it without
 * shared state.
 */
#include "recording/part_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string PartFileName(const std::string& path) { return path + ".part"; }

bool CommitPartFile(const std::string& path, std::string* error) {
  if (std::rename(PartFileName(path).c_str(), path.c_str()) == 0) return true;
  // The message is built before the discard, because removing the file can change errno.
  if (error) *error = "cannot write \"" + path + "\": " + std::strerror(errno);
  DiscardPartFile(path);
  return false;
}

void DiscardPartFile(const std::string& path) { std::remove(PartFileName(path).c_str()); }

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size,
                    std::string* error) {
  const std::string part = PartFileName(path);
  std::FILE* file = std::fopen(part.c_str(), "wb");
  if (file == nullptr) {
    if (error) *error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(data, 1, size, file) == size;
  const int writeErrno = errno;
  // Closing flushes buffered bytes, so a write error may first show here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    if (error)
      *error = "cannot write \"" + path + "\": " + std::strerror(written ? errno : writeErrno);
    DiscardPartFile(path);
    return false;
  }
  return CommitPartFile(path, error);
}
