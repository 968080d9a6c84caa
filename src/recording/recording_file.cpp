/*
 * Maps a file name or a stream format's word to a row of one constant table, then calls that row's
 * function to build the sink. The lists of formats in the messages are joined from the same rows,
 * so they follow the table when it changes. Small adapter functions give sinks with different
 * constructors the two signatures the table stores. Both open functions check the scale before
 * they look for a format, so a bad scale is the error reported when both are wrong.
 */
#include "recording/recording_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "recording/gif_sink.h"
#include "recording/numbered_name.h"
#include "recording/png_sequence_sink.h"
#include "recording/video_module_loader.h"
#include "recording/webp_sink.h"
#include "recording/y4m_sink.h"

namespace {

// Compares backwards from the last character, so "Shot.GIF" matches ".gif". The size test must
// come first, or a short text would be read past its beginning. The casts matter because tolower
// is undefined for negative char values.
bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Returns false so that a check can report and fail in one statement; a null `error` drops the
// text.
bool SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

template <typename Sink>
std::unique_ptr<RecordingSink> FileOf(const std::string& path, int scale, std::string*) {
  return std::make_unique<Sink>(path, scale);
}

// Declared ahead because of a circle: VideoOf calls it, the table points to VideoOf, and its body
// reads the table.
std::string WithoutVideoModule();

// The container is a template argument because the table's function type has no parameter for it;
// each container thus gets a function pointer of its own.
template <VideoContainer container>
std::unique_ptr<RecordingSink> VideoOf(const std::string& path, int scale, std::string* error) {
  std::string why;
  std::unique_ptr<RecordingSink> sink = OpenVideoFile(path, container, scale, &why);
  if (!sink) SetError(error, "cannot record to \"" + path + "\": " + why + WithoutVideoModule());
  return sink;
}

// The parse result is dereferenced untested. RecordingFormatFor returns the numbered row only for
// a name that parsed, and anyone calling the row's openFile directly must have made the same
// check.
std::unique_ptr<RecordingSink> NumberedOf(const std::string& path, int scale, std::string*) {
  return std::make_unique<PngSequenceSink>(*NumberedName::Parse(path), scale);
}

std::unique_ptr<RecordingSink> Y4mStream(std::FILE* out, const std::string& name, int scale,
                                         std::string*) {
  return std::make_unique<Y4mSink>(name, out, scale);
}

std::unique_ptr<RecordingSink> MatroskaStream(std::FILE* out, const std::string& name, int scale,
                                              std::string* error) {
  // libavformat writes to the descriptor: nothing may wait in `out`'s buffer.
  std::fflush(out);
  std::string why;
  std::unique_ptr<RecordingSink> sink = OpenVideoStream(fileno(out), name, scale, &why);
  if (!sink) SetError(error, "cannot record to " + name + ": " + why + WithoutVideoModule());
  return sink;
}

// Row order is the order of the names in messages. A row with an ending needs both openFile and
// oneFile, and the numbered row needs openFile, since these are used below without a null test.
// The png row has no ending, so "shot.png" without a counter matches nothing and is refused.
constexpr RecordingFormatRow kFormats[] = {
    {"webp", ".webp", "Animated WebP", "lossless animation", "*.webp", "one WebP file",
     FileOf<WebpSink>, nullptr, nullptr, false},
    {"gif", ".gif", "Animated GIF", "animated GIF", "*.gif", "one GIF file", FileOf<GifSink>,
     nullptr, nullptr, false},
    {"mp4", ".mp4", "H.264 video in MP4", "H.264 in MP4", "*.mp4", "one MP4 video",
     VideoOf<VideoContainer::kMp4>, nullptr,
     "an MP4 video needs its file (its index goes at its start once the video is whole)", true},
    {"mkv", ".mkv", "H.264 video in Matroska", "H.264 in Matroska", "*.mkv", "one Matroska video",
     VideoOf<VideoContainer::kMatroska>, MatroskaStream, nullptr, true},
    {"png", nullptr, "Numbered PNG pictures", "numbered PNG pictures", "*.png", nullptr, NumberedOf,
     nullptr, nullptr, false, true},
    {"y4m", nullptr, "YUV4MPEG2 stream", "uncompressed", nullptr, nullptr, nullptr, Y4mStream,
     nullptr, false},
};

// "a, b or c" of the rows `take` picks, each as `word` makes it.
template <typename Take, typename Word>
std::string Joined(Take take, Word word, const char* last) {
  // The words are gathered first because the joiner depends on how many there are. With three, the
  // second gets ", " and the third gets `last`; with two, the second gets `last` at once, as in
  // "mkv or y4m"; a single word gets no joiner.
  std::vector<std::string> words;
  for (const RecordingFormatRow& row : kFormats)
    if (take(row)) words.push_back(word(row));
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? last : ", ") + words[i];
  return text;
}

// "; webp, gif, png and y4m recordings work without it": after why the video module cannot be
// used.
std::string WithoutVideoModule() {
  return "; " +
         Joined([](const RecordingFormatRow& row) { return !row.needsVideoModule; },
                [](const RecordingFormatRow& row) { return std::string(row.name); }, " and ") +
         " recordings work without it";
}

bool ScaleIsGood(int scale, std::string* error) {
  if (scale >= 1 && scale <= kMostScale) return true;
  return SetError(error,
                  "the scale must be a whole number from 1 to " + std::to_string(kMostScale));
}

}  // namespace

std::span<const RecordingFormatRow> RecordingFormats() { return kFormats; }

bool IsStreamFormat(const std::string& name) {
  for (const RecordingFormatRow& row : kFormats)
    if (row.name == name && row.openStream != nullptr) return true;
  return false;
}

std::string StreamFormatNames(const char* last) {
  return Joined([](const RecordingFormatRow& row) { return row.openStream != nullptr; },
                [](const RecordingFormatRow& row) { return std::string(row.name); }, last);
}

std::string StreamFormatList(const char* last) {
  return Joined(
      [](const RecordingFormatRow& row) { return row.openStream != nullptr; },
      [](const RecordingFormatRow& row) { return std::string(row.name) + " (" + row.brief + ")"; },
      last);
}

// Only a row with a reason of its own gives the first answer, as "mp4" does. "webp" has none and
// gets the general list, just like an unknown word.
std::string StreamFormatAdvice(const std::string& format) {
  for (const RecordingFormatRow& row : kFormats)
    if (row.name == format && row.whyNoStream != nullptr)
      return std::string(row.whyNoStream) + "; a stream takes " + StreamFormatList(" or ");
  return "the formats for a stream are " + StreamFormatList(" and ");
}

// Endings are tried before the counter, so "a-%03d.gif" is refused instead of becoming PNG
// pictures with a misleading name. "a-%03d.png" matches no ending and reaches the numbered row.
// "100%.gif" does not parse as a counter name and is an ordinary GIF name.
const RecordingFormatRow* RecordingFormatFor(const std::string& path, std::string* error) {
  const bool counter = NumberedName::Parse(path).has_value();
  for (const RecordingFormatRow& row : kFormats) {
    if (row.ending == nullptr || !EndsWithIgnoringCase(path, row.ending)) continue;
    if (!counter) return &row;
    SetError(error, "cannot record to \"" + path +
                        "\": a name with a counter makes numbered PNG pictures, not " +
                        row.oneFile);
    return nullptr;
  }
  if (counter)
    for (const RecordingFormatRow& row : kFormats)
      if (row.numbered) return &row;
  const std::string endings =
      Joined([](const RecordingFormatRow& row) { return row.ending != nullptr; },
             [](const RecordingFormatRow& row) { return std::string(row.ending); }, " or ");
  SetError(error, "cannot record to \"" + path + "\": the name must end in " + endings +
                      ", or hold a counter such as %d or %03d for numbered PNG pictures (%% for "
                      "a percent sign)");
  return nullptr;
}

std::unique_ptr<RecordingSink> OpenRecordingSink(const std::string& path, int scale,
                                                 std::string* error) {
  if (!ScaleIsGood(scale, error)) return nullptr;
  const RecordingFormatRow* format = RecordingFormatFor(path, error);
  if (format == nullptr) return nullptr;
  return format->openFile(path, scale, error);
}

std::unique_ptr<RecordingSink> OpenRecordingStream(const std::string& format, std::FILE* out,
                                                   const std::string& name, int scale,
                                                   std::string* error) {
  if (!ScaleIsGood(scale, error)) return nullptr;
  // A known format without a stream function is passed over here, so "mp4" ends in the advice
  // below together with unknown words.
  for (const RecordingFormatRow& row : kFormats)
    if (row.name == format && row.openStream != nullptr)
      return row.openStream(out, name, scale, error);
  SetError(error, "cannot record to " + name + " in the format \"" + format +
                      "\": " + StreamFormatAdvice(format));
  return nullptr;
}
