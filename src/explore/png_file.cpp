/*
 * Writes and reads PNG files whose image data is stored uncompressed, so no deflate code is
 * needed. PngBytes lays the enlarged picture out as rows of raw bytes, cuts these into stored
 * blocks inside a zlib stream, and wraps that in chunks. ReadPngBytes goes the other way: it
 * gathers the chunks, joins the blocks and copies the rows into a Picture, refusing a header,
 * block or row of another form.
 */
#include "explore/png_file.h"

#include "explore/zip_file.h"

#include <cstdint>

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
// The most a stored block can hold, as its length field has 16 bits.
constexpr std::size_t kStoredBlock = 65535;

// The checksum that ends a zlib stream: `a` sums the bytes from 1, `b` sums the values of `a`. The
// single byte 97 gives 98 for both, so 0x00620062. The remainder at each step keeps the sums from
// overflowing.
std::uint32_t Adler(std::string_view bytes) {
  std::uint32_t a = 1, b = 0;
  for (const char byte : bytes) {
    a = (a + static_cast<std::uint8_t>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// PNG numbers have the highest byte first: 13 becomes 00 00 00 0D.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The caller makes sure that four bytes are there.
std::uint32_t Get32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

void Chunk(std::string& out, std::string_view type, std::string_view data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so the two are joined first.
  std::string body(type);
  body += data;
  out += body;
  Put32(out, Crc32(body));
}

bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

std::string PngBytes(const Picture& picture, int scale) {
  if (scale < 1) scale = 1;
  const int width = picture.Width() * scale;
  const int height = picture.Height() * scale;
  std::string raw;
  // Each row has one filter byte and three bytes a pixel: a 101 x 80 picture takes 80 * 304 =
  // 24320 bytes.
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      // The division repeats pixels: at scale 2, x 0 and 1 both read column 0.
      const Rgb c = picture.Pixel(x / scale, y / scale);
      raw += static_cast<char>(c.r);
      raw += static_cast<char>(c.g);
      raw += static_cast<char>(c.b);
    }
  }
  // The zlib header: deflate with a 32 KB window, the second byte making the pair a multiple of 31
  // as the format demands.
  std::string zlib = "\x78\x01";
  // 70000 bytes would make blocks of 65535 and 4465. An empty picture still gets one block, as the
  // stream needs a last one.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += kStoredBlock) {
    const std::size_t length = std::min(kStoredBlock, raw.size() - at);
    const bool last = at + length >= raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    // Length and complement go low byte first, unlike PNG's own numbers: 24320 is 00 5F, then FF
    // A0.
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib.append(raw, at, length);
    if (raw.empty()) break;
  }
  // The checksum is taken over the raw rows, without the block headers.
  Put32(zlib, Adler(raw));

  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  std::string png(kSignature);
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

bool ReadPngBytes(std::string_view bytes, Picture* picture, std::string* error) {
  if (bytes.substr(0, kSignature.size()) != kSignature) return Fail(error, "not a PNG file");
  std::size_t at = kSignature.size();
  std::uint32_t width = 0, height = 0;
  std::string zlib;
  // A chunk has 12 bytes besides its data: length, type and checksum. One that runs past the end
  // stops the loop, and the checks below judge what was gathered.
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = Get32(bytes, at);
    if (at + 12 + length > bytes.size()) break;
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    if (type == "IHDR") {
      // The length is tested first because substr throws when its start is past the end.
      if (length != 13 || data.substr(8, 5) != std::string_view("\x08\x02\x00\x00\x00", 5))
        return Fail(error, "not an 8-bit RGB PNG without interlace");
      width = Get32(data, 0);
      height = Get32(data, 4);
    } else if (type == "IDAT") {
      // Image data may be split over several chunks, which together form one stream.
      zlib += data;
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  // The limit of 4096 keeps a damaged header from asking for a huge picture. Six bytes are the
  // zlib header and checksum alone.
  if (width == 0 || height == 0 || width > 4096 || height > 4096 || zlib.size() < 6)
    return Fail(error, "a PNG without its picture");
  std::string raw;
  std::size_t in = 2;
  for (bool last = false; !last;) {
    if (in + 5 > zlib.size()) return Fail(error, "a PNG cut short");
    const auto head = static_cast<std::uint8_t>(zlib[in]);
    // Bits 1 and 2 hold the block type, 0 for stored; bit 0 marks the last block.
    if ((head & 0x06) != 0) return Fail(error, "a compressed PNG (only stored blocks are read)");
    last = (head & 1) != 0;
    const std::size_t length =
        static_cast<std::uint8_t>(zlib[in + 1]) |
        (static_cast<std::size_t>(static_cast<std::uint8_t>(zlib[in + 2])) << 8);
    in += 5;
    if (in + length > zlib.size()) return Fail(error, "a PNG cut short");
    raw.append(zlib, in, length);
    in += length;
  }
  const std::size_t stride = 1 + 3 * static_cast<std::size_t>(width);
  // With the exact size known, the indexes below stay inside raw.
  if (raw.size() != stride * height) return Fail(error, "a PNG of the wrong size");
  Picture out(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y) {
    if (raw[y * stride] != 0) return Fail(error, "a filtered PNG (only unfiltered rows are read)");
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t p = y * stride + 1 + 3 * x;
      out.SetPixel(static_cast<int>(x), static_cast<int>(y),
                   {static_cast<std::uint8_t>(raw[p]), static_cast<std::uint8_t>(raw[p + 1]),
                    static_cast<std::uint8_t>(raw[p + 2])});
    }
  }
  *picture = std::move(out);
  return true;
}
