/*
 * Converts pictures to and from the bytes of a bitmap file, and moves those bytes to and from disk
 * with POSIX calls. Writing encodes the whole file in memory before the target is opened, so the
 * disk part handles one finished buffer. Reading goes the other way: the file is loaded whole,
 * then decoded, and the decoder checks offsets and sizes against the byte count before it touches
 * a pixel. Header fields pass through small helpers that fix the byte order, so the host's own
 * order plays no part. Failures come back as false or nullopt, with a reason for callers that want
 * one.
 */
#include "screenshot/bmp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPixelDataOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr std::uint16_t kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::int32_t kMaxSide = 4096;

// Rounds the row's bytes up to a multiple of 4 by integer division: 2 pixels give (6 + 3) / 4 * 4
// = 8, while 4 pixels stay at 12.
std::size_t RowSize(std::size_t width) { return (width * 3 + 3) / 4 * 4; }

// Low byte first, so 0x1234 is stored as 34 12. Higher bits of `value` are dropped, which lets
// Put32 pass its value unmasked for the lower half.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  Put16(out, at, value);
  Put16(out, at + 2, value >> 16);
}

// The cast to an unsigned byte comes first because char may be signed: a byte of 0xFF would
// otherwise widen to 0xFFFFFFFF and swamp the other byte. The bounds are the caller's to check.
std::uint32_t Get16(std::string_view in, std::size_t at) {
  return static_cast<std::uint8_t>(in[at]) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(in[at + 1])) << 8;
}

std::uint32_t Get32(std::string_view in, std::size_t at) {
  return Get16(in, at) | Get16(in, at + 2) << 16;
}

std::string SystemReason(int error) { return std::strerror(error); }

// Returns false in every case, so that a caller can report and return in one statement; a null
// `error` just loses the text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
  const auto width = static_cast<std::size_t>(picture.Width());
  const auto height = static_cast<std::size_t>(picture.Height());
  const std::size_t rowSize = RowSize(width);
  const std::size_t imageSize = rowSize * height;
  // The zero fill supplies the row padding and the header fields that are not set below.
  std::vector<std::uint8_t> out(kPixelDataOffset + imageSize, 0);

  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, kPixelDataOffset);

  Put32(out, 14, kInfoHeaderSize);
  Put32(out, 18, static_cast<std::uint32_t>(width));
  Put32(out, 22, static_cast<std::uint32_t>(height));  // positive: bottom row first
  Put16(out, 26, 1);                                   // planes
  Put16(out, 28, kBitsPerPixel);
  Put32(out, 30, kUncompressed);
  Put32(out, 34, static_cast<std::uint32_t>(imageSize));
  // Resolution (38, 42), palette size (46) and important colours (50) stay 0.

  for (std::size_t y = 0; y < height; ++y) {
    // With 3 rows, picture row 0 goes 2 * rowSize past the start of the pixel data and row 2 right
    // at it.
    std::size_t at = kPixelDataOffset + (height - 1 - y) * rowSize;
    for (std::size_t x = 0; x < width; ++x) {
      const Rgb c = picture.Pixel(static_cast<int>(x), static_cast<int>(y));
      out[at++] = c.b;
      out[at++] = c.g;
      out[at++] = c.r;
    }
  }
  return out;
}

std::optional<Picture> DecodeBmp(std::string_view bytes, std::string* error) {
  auto refuse = [error](const char* why) -> std::optional<Picture> {
    Fail(error, why);
    return std::nullopt;
  };
  // The size test must come first: it covers the fixed header offsets read below and keeps the
  // subtraction of the file header's size from wrapping.
  if (bytes.size() < kPixelDataOffset || bytes[0] != 'B' || bytes[1] != 'M')
    return refuse("not a bitmap file");
  const std::uint32_t dataOffset = Get32(bytes, 10);
  const std::uint32_t headerSize = Get32(bytes, 14);
  if (headerSize < kInfoHeaderSize || headerSize > bytes.size() - kFileHeaderSize)
    return refuse("unknown bitmap header");
  const auto width = static_cast<std::int32_t>(Get32(bytes, 18));
  const auto rawHeight = static_cast<std::int32_t>(Get32(bytes, 22));
  if (Get16(bytes, 28) != kBitsPerPixel || Get32(bytes, 30) != kUncompressed)
    return refuse("only uncompressed 24-bit bitmaps are read");
  // A negative height marks rows stored from the top down.
  const bool topDown = rawHeight < 0;
  // Tested before the height is negated, since the lowest 32-bit value has no positive
  // counterpart. The limit also bounds rowSize * height at 12288 * 4096 bytes.
  if (width < 0 || width > kMaxSide || rawHeight < -kMaxSide || rawHeight > kMaxSide)
    return refuse("bitmap size out of range");
  const auto height = static_cast<std::size_t>(topDown ? -rawHeight : rawHeight);
  const std::size_t rowSize = RowSize(static_cast<std::size_t>(width));
  // A gap between headers and pixels is accepted, an overlap is not. The offset is compared with
  // the size before it is subtracted from it, so the remainder cannot wrap.
  if (dataOffset < kFileHeaderSize + headerSize || dataOffset > bytes.size() ||
      bytes.size() - dataOffset < rowSize * height)
    return refuse("bitmap data cut short");

  Picture picture(width, static_cast<int>(height));
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t y = topDown ? row : height - 1 - row;
    std::size_t at = dataOffset + row * rowSize;
    for (std::int32_t x = 0; x < width; ++x, at += 3) {
      picture.SetPixel(
          x, static_cast<int>(y),
          {static_cast<std::uint8_t>(bytes[at + 2]), static_cast<std::uint8_t>(bytes[at + 1]),
           static_cast<std::uint8_t>(bytes[at])});
    }
  }
  return picture;
}

bool WriteBmpFile(const Picture& picture, const std::string& path, std::string* error) {
  // Must precede the open, because O_TRUNC would already have emptied an existing file.
  if (picture.Empty()) return Fail(error, "There is no picture to save.");
  const std::vector<std::uint8_t> bytes = EncodeBmp(picture);
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail(error, "Cannot create file \"" + path + "\". " + SystemReason(errno));

  // Only a regular file is removed after a failed write; a device named as the target is not.
  struct stat target {};
  // When fstat fails the target counts as not regular, and is left in place.
  const bool regularFile = ::fstat(fd, &target) == 0 && S_ISREG(target.st_mode);

  std::size_t done = 0;
  int writeError = 0;
  while (done < bytes.size()) {
    // A write may take only part of the buffer; the next one goes on from `done`.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it is reported as EIO; going round again could loop for
    // ever.
    if (n <= 0) {
      writeError = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // close() is where some file systems report a failed write.
  if (::close(fd) != 0 && writeError == 0 && errno != EINTR) writeError = errno;
  // The first error wins: a failing close does not replace the reason of an earlier failed write.
  if (writeError != 0) {
    if (regularFile) ::unlink(path.c_str());
    return Fail(error, "Cannot write file \"" + path + "\". " + SystemReason(writeError));
  }
  return true;
}

std::optional<Picture> ReadBmpFile(const std::string& path, std::string* error) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    Fail(error, "Cannot open file \"" + path + "\". " + SystemReason(errno));
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  int readError = 0;
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    // Leaves the loop at the end of the file as well as on an error; readError tells the two
    // apart.
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (readError != 0) {
    Fail(error, "Cannot read file \"" + path + "\". " + SystemReason(readError));
    return std::nullopt;
  }
  // The decoder's reason is collected locally so that the path can be put in front of it.
  std::string why;
  std::optional<Picture> picture = DecodeBmp(bytes, &why);
  if (!picture) Fail(error, "\"" + path + "\": " + why);
  return picture;
}
