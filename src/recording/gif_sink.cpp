/*
 * Encodes frames one step behind their arrival. AddFrame scales a picture, gives it a time and a
 * palette, and keeps it in pending_; the next AddFrame or Finish supplies its end, and
 * WritePending then writes it. The first frame opens the file and fixes the size that later ones
 * must match. Both Finish and a failure set closed_, after which further calls only return an
 * error.
 */
#include "recording/gif_sink.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <utility>

#include "recording/part_file.h"
#include "screenshot/scale_picture.h"

namespace {

constexpr char kReducedWarning[] =
    "a frame has more than 256 colours: the GIF shows such frames reduced to 256 colours";

std::string GifError(int code) {
  // Null for a code giflib does not know, hence the numeric fallback.
  const char* text = GifErrorString(code);
  return text ? text : "giflib error " + std::to_string(code);
}

// giflib's EGifOpenFileName creates its file with mode 0600; opened here, the file gets the
// mode the umask leaves, as every other recording and picture does.
GifFileType* OpenGifFile(const std::string& name, std::string* error) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  int code = 0;
  // On success the handle owns `fd`, and EGifCloseFile closes it.
  GifFileType* gif = EGifOpenFileHandle(fd, &code);
  if (gif == nullptr) {
    close(fd);
    *error = GifError(code);
  }
  return gif;
}

// Hundredths of a second, rounded to the nearest.
std::int64_t Centiseconds(std::int64_t ms) { return (ms + 5) / 10; }

}  // namespace

GifSink::GifSink(std::string path, int scale) : path_(std::move(path)), scale_(scale) {}

// A handle still open here means the recording was dropped before Finish, so the partial file is
// removed. After Finish or Fail gif_ is null and nothing is left to do.
GifSink::~GifSink() {
  if (gif_ == nullptr) return;
  int code = 0;
  EGifCloseFile(gif_, &code);
  DiscardPartFile(path_);
}

// Ends the recording for good. Clearing gif_ keeps the destructor from closing the handle a second
// time, and the part file is discarded only after it is closed.
SinkResult GifSink::Fail(const std::string& reason) {
  closed_ = true;
  if (gif_ != nullptr) {
    int code = 0;
    EGifCloseFile(gif_, &code);
    gif_ = nullptr;
  }
  DiscardPartFile(path_);
  return {"cannot record to \"" + path_ + "\": " + reason, {}};
}

SinkResult GifSink::AddFrame(const Picture& picture, std::int64_t timeMs) {
  if (closed_) return {"the recording to \"" + path_ + "\" has ended", {}};
  const Picture scaled = ScalePicture(picture, scale_);
  if (scaled.Empty()) return Fail("a frame is empty");
  // GIF stores widths and heights in 16 bits.
  if (scaled.Width() > 0xFFFF || scaled.Height() > 0xFFFF) return Fail("a frame is too large");
  if (gif_ == nullptr) {
    width_ = scaled.Width();
    height_ = scaled.Height();
    std::string error;
    gif_ = OpenGifFile(PartFileName(path_), &error);
    if (gif_ == nullptr) return Fail(error);
    // Selects GIF89a, which the extension blocks need; it must precede EGifPutScreenDesc, which
    // writes the version into the header.
    EGifSetGifVersion(gif_, true);
    // No global colour table: every frame brings its own. Then the loop for ever.
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
    static const GifByteType kLoopForEver[] = {1, 0, 0};
    if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) != GIF_OK ||
        EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 11, kNetscape) != GIF_OK ||
        EGifPutExtensionBlock(gif_, 3, kLoopForEver) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK)
      return Fail(GifError(gif_->Error));
  }
  if (scaled.Width() != width_ || scaled.Height() != height_)
    return Fail("a frame differs in size from the first");

  // The new frame's start is also the pending frame's end, so the pending one must be written
  // before it is replaced below.
  const std::int64_t at = times_.Next(timeMs);
  if (pending_) {
    if (const std::string error = WritePending(at); !error.empty()) return Fail(error);
  }
  pending_ = MakeGifPalette(scaled);
  pendingMs_ = at;
  ++frames_;
  SinkResult result;
  if (pending_->reduced && !warned_) {
    warned_ = true;
    result.warning = kReducedWarning;
  }
  return result;
}

std::string GifSink::WritePending(std::int64_t untilMs) {
  // Each delay is the rounded end minus what was written, so rounding never adds up.
  const std::int64_t delay = std::max<std::int64_t>(1, Centiseconds(untilMs) - writtenCs_);
  writtenCs_ += delay;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  // The format holds a delay in 16 bits, so one frame lasts at most 655.35 s.
  control.DelayTime = static_cast<int>(std::min<std::int64_t>(delay, 0xFFFF));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);

  std::vector<GifColorType> colours;
  for (const Rgb& c : pending_->colours) colours.push_back({c.r, c.g, c.b});
  // giflib accepts only a power of two as the count, which MakeGifPalette ensures by padding.
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  if (map == nullptr) return "out of memory";
  bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                GIF_OK &&
            EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map) == GIF_OK;
  // EGifPutImageDesc keeps its own copy of the map, so this one is freed whether or not the writes
  // succeeded.
  GifFreeMapObject(map);
  for (int y = 0; ok && y < height_; ++y)
    ok = EGifPutLine(gif_, pending_->indexes.data() + static_cast<std::size_t>(y) * width_,
                     width_) == GIF_OK;
  pending_.reset();
  return ok ? std::string() : GifError(gif_->Error);
}

SinkResult GifSink::Finish(std::int64_t endMs) {
  if (closed_) return {"the recording to \"" + path_ + "\" has ended", {}};
  if (gif_ == nullptr) return Fail("no frame was recorded");
  // An open gif_ means a frame has passed through AddFrame, so End has a value and pending_ is
  // set.
  if (const std::string error = WritePending(*times_.End(endMs)); !error.empty())
    return Fail(error);
  int code = 0;
  const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
  // Cleared before the check, or Fail would close the handle again.
  gif_ = nullptr;
  if (!closed) return Fail(GifError(code));
  closed_ = true;
  std::string error;
  // The file takes its real name only after a successful close, when all its data has been written
  // out.
  if (!CommitPartFile(path_, &error)) return {error, {}};
  return {};
}
