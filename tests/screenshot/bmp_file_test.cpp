// BMP files: the exact bytes of the headers and rows, reading back what was written, refusing
// what cannot be read, and the failures of a write.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_checks.h"
#include "scratch_folder.h"
#include "screenshot/bmp_file.h"

namespace {

namespace fs = std::filesystem;

// Checks the BMP writer and reader in memory first, then through files on disk. Pattern makes the
// pictures and EncodeBmp turns them into bytes. The first test compares those bytes with
// worked-out offsets, using this little-endian reader instead of DecodeBmp, so an error shared by
// encoder and decoder would still show. The later tests decode good, reordered and damaged bytes,
// and the last ones check the error texts and what a failed write leaves in the folder.
std::uint32_t Field(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | b.at(at + i);
  return value;
}

// Every pixel its own colour, so a swapped row, column or component shows.
Picture Pattern(int width, int height) {
  // Red is x and green is y, so colours stay distinct up to 256 pixels a side. Blue runs from 200
  // to 249, above any x or y of the sizes used here (at most 101 x 80), so blue swapped with
  // another component differs at every pixel.
  Picture picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y,
                       {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                        static_cast<std::uint8_t>(200 + (x + y) % 50)});
  return picture;
}

TEST(BmpFile, WritesTheScreenAs24BitBottomUpRowsPaddedToFourBytes) {
  const Picture picture = Pattern(101, 80);
  const std::vector<std::uint8_t> b = EncodeBmp(picture);
  // A row of 101 pixels takes 303 bytes, padded to 304; with 54 header bytes that gives 54 + 304 *
  // 80 = 24374. The assertion stops the test on a shorter result, since the plain indexing below
  // is unchecked.
  ASSERT_EQ(b.size(), 54u + 304u * 80u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Field(b, 2, 4), 24374u);  // file size
  EXPECT_EQ(Field(b, 6, 4), 0u);      // reserved
  EXPECT_EQ(Field(b, 10, 4), 54u);    // offset of the pixels
  EXPECT_EQ(Field(b, 14, 4), 40u);    // information header size
  EXPECT_EQ(Field(b, 18, 4), 101u);
  EXPECT_EQ(Field(b, 22, 4), 80u);  // positive: bottom-up
  EXPECT_EQ(Field(b, 26, 2), 1u);   // planes
  EXPECT_EQ(Field(b, 28, 2), 24u);  // bits per pixel
  EXPECT_EQ(Field(b, 30, 4), 0u);   // uncompressed
  EXPECT_EQ(Field(b, 34, 4), 24320u);
  EXPECT_EQ(Field(b, 46, 4), 0u);  // no colour table

  // The first row in the file is the bottom one, blue first; the 304th byte pads.
  const Rgb bottomLeft = picture.Pixel(0, 79);
  EXPECT_EQ(b[54], bottomLeft.b);
  EXPECT_EQ(b[55], bottomLeft.g);
  EXPECT_EQ(b[56], bottomLeft.r);
  const Rgb topRight = picture.Pixel(100, 0);
  // Rows are stored bottom-up, so the last one in the file, at 54 + 79 * 304 = 24070, is the
  // picture's top row. Its pixel 100 starts 300 bytes in.
  const std::size_t lastRow = 54 + 79 * 304;
  EXPECT_EQ(b[lastRow + 300], topRight.b);
  EXPECT_EQ(b[lastRow + 301], topRight.g);
  EXPECT_EQ(b[lastRow + 302], topRight.r);
  for (std::size_t row = 0; row < 80; ++row) EXPECT_EQ(b[54 + row * 304 + 303], 0) << row;
}

TEST(BmpFile, ReadsBackWhatItWroteForEveryRowPadding) {
  // Widths 1 to 4 need 1, 2, 3 and 0 padding bytes, which covers each possible remainder: 3 pixels
  // are 9 bytes, padded to 12, while 4 pixels are exactly 12.
  const struct {
    int width;
    int height;
    std::size_t rowSize;
  } cases[] = {{1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {4, 1, 12}, {5, 2, 16}, {101, 80, 304}};
  for (const auto& c : cases) {
    const Picture picture = Pattern(c.width, c.height);
    const std::vector<std::uint8_t> bytes = EncodeBmp(picture);
    EXPECT_EQ(bytes.size(), 54 + c.rowSize * c.height) << c.width << " x " << c.height;
    std::string error;
    const auto read = DecodeBmp(std::string(bytes.begin(), bytes.end()), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(SamePicture(*read, picture)) << c.width << " x " << c.height;
  }
}

TEST(BmpFile, ReadsTopDownRows) {
  Picture picture = Pattern(2, 2);
  std::vector<std::uint8_t> bytes = EncodeBmp(picture);
  // Height -2, and the two rows of 8 bytes swapped.
  bytes[22] = 0xFE;
  // FE FF FF FF is -2 in little-endian two's complement; a negative height marks rows stored
  // top-down.
  bytes[23] = bytes[24] = bytes[25] = 0xFF;
  std::vector<std::uint8_t> swapped(bytes.begin(), bytes.begin() + 54);
  // Bytes 62 to 69 hold the top row and 54 to 61 the bottom one. Putting the top row first matches
  // the negative height, so the decoded picture must equal the original.
  swapped.insert(swapped.end(), bytes.begin() + 62, bytes.begin() + 70);
  swapped.insert(swapped.end(), bytes.begin() + 54, bytes.begin() + 62);
  const auto read = DecodeBmp(std::string(swapped.begin(), swapped.end()));
  ASSERT_TRUE(read);
  EXPECT_TRUE(SamePicture(*read, picture));
}

TEST(BmpFile, RefusesWhatItCannotRead) {
  const std::vector<std::uint8_t> good = EncodeBmp(Pattern(3, 2));
  // Patches a fresh copy of the valid file, so each case differs from it only in the bytes given.
  auto with = [&](std::size_t at, std::vector<std::uint8_t> values) {
    std::vector<std::uint8_t> b = good;
    for (std::size_t i = 0; i < values.size(); ++i) b[at + i] = values[i];
    return std::string(b.begin(), b.end());
  };
  const std::string whole(good.begin(), good.end());
  // The valid 3 x 2 file has 54 + 2 * 12 = 78 bytes. The cuts are each one byte short, at 53 and
  // 77; offset 65535 lies far past the end and offset 20 falls inside the headers. The bytes 01 10
  // 00 00 give a side of 4097.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"headers cut short", whole.substr(0, 53)},
      {"pixels cut short", whole.substr(0, whole.size() - 1)},
      {"not BM", with(0, {'X', 'M'})},
      {"32 bits a pixel", with(28, {32, 0})},
      {"compressed", with(30, {1, 0, 0, 0})},
      {"header too short", with(14, {12, 0, 0, 0})},
      {"header past the end", with(14, {0xFF, 0xFF, 0, 0})},
      {"pixel offset past the end", with(10, {0xFF, 0xFF, 0, 0})},
      {"pixel offset inside the headers", with(10, {20, 0, 0, 0})},
      {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"too wide", with(18, {0x01, 0x10, 0, 0})},
      {"too high", with(22, {0x01, 0x10, 0, 0})},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so a message left by an earlier case cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(DecodeBmp(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(BmpFile, WritesAFileAndReadsItBack) {
  testing_support::ScratchFolder folder;
  const std::string path = folder / "screen.bmp";
  // The temporary stream closes at the end of this statement, so the old text is in the file
  // before the picture is written.
  std::ofstream(path) << "an older, longer file that the picture replaces entirely";
  const Picture picture = Pattern(101, 80);
  std::string error;
  ASSERT_TRUE(WriteBmpFile(picture, path, &error)) << error;
  EXPECT_EQ(fs::file_size(path), 24374u);
  const auto read = ReadBmpFile(path, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(SamePicture(*read, picture));
}

TEST(BmpFile, WriteFailuresNameTheFileAndTheReason) {
  testing_support::ScratchFolder folder;
  const Picture picture = Pattern(101, 80);
  // The expected texts end in the system's wording for ENOENT and EISDIR, so the match is exact
  // down to the final word.
  const struct {
    const char* name;
    std::string path;
    std::string expected;
  } cases[] = {
      {"missing folder", folder / "nowhere/screen.bmp",
       "Cannot create file \"" + (folder / "nowhere/screen.bmp") + "\". No such file or directory"},
      {"a folder", folder / "", "Cannot create file \"" + (folder / "") + "\". Is a directory"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WriteBmpFile(picture, c.path, &error)) << c.name;
    EXPECT_EQ(error, c.expected) << c.name;
  }

  // No capture yet: nothing is written.
  std::string error;
  EXPECT_FALSE(WriteBmpFile(Picture(), folder / "empty.bmp", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(folder / "empty.bmp"));

  // `error` still holds the message of the refused empty picture, so the comparison below also
  // shows that a failed read replaces it.
  EXPECT_FALSE(ReadBmpFile(folder / "missing.bmp", &error));
  EXPECT_EQ(error,
            "Cannot open file \"" + (folder / "missing.bmp") + "\". No such file or directory");
}

// A write that stops half-way (here the file-size limit, in a child process so the limit
// stays there) is reported and leaves no half picture behind.
TEST(BmpFile, AWriteThatStopsHalfWayLeavesNoFile) {
  testing_support::ScratchFolder folder;
  const std::string path = folder / "cut.bmp";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // By default SIGXFSZ would kill the child at the limit. Ignored, it lets the write fail with
  // EFBIG, which is the "File too large" expected below.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // 1000 bytes hold the headers and three rows (54 + 3 * 304 = 966) and part of a fourth, so the
    // write fails after real data could have gone out.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool written = WriteBmpFile(Pattern(101, 80), path, &error);
    // A failed expectation in the child would not reach the parent's test result, so both checks
    // are folded into the exit status. Leaving by _exit skips destructors and exit handlers, so
    // the child neither destroys its copy of `folder` nor flushes output buffers inherited from
    // the parent.
    const bool reported = error == "Cannot write file \"" + path + "\". File too large";
    ::_exit(!written && reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status to read, so this comes before WEXITSTATUS.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was not reported as cut short";
  // Checked after waitpid, when the child has finished and can no longer create or remove the
  // file.
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
