#pragma once
// The recording formats, one row each of RecordingFormats(), and the sink a recording's file
// name or a stream's format name asks for. Today's rows:
//   webp  a name ending in ".webp" (any case): a lossless animated WebP (webp_sink.h)
//   gif   ".gif": an animated GIF (gif_sink.h)
//   mp4   ".mp4": H.264 video in MP4 (video/video_sink.h); no stream (its index needs the file)
//   mkv   ".mkv": H.264 video in Matroska (video/video_sink.h); also a stream, written as it
//         goes
//   png   a name with a counter, "%d" or "%03d": numbered PNG pictures (png_sequence_sink.h,
//         numbered_name.h; "%%" is a percent sign)
//   y4m   a stream only: uncompressed YUV4MPEG2 (y4m_sink.h)
// A name with a counter must not end in one of the file endings, and one without must end in
// one; such a name is taken as it is ("%" included). A recording to a stream (standard output,
// a pipe) is asked for by the format's name instead.
// The two videos' sink is in the video module, loaded when one is opened
// (video_module_loader.h); the others are in every program.
// Everything that lists formats (the command line's help, choices and checks, the window's
// file dialog) reads the table: a further format is a row and its sink.

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "recording/recording_sink.h"

struct RecordingFormatRow {
  const char* name;         // the format's word: "webp", a stream's --format value
  const char* ending;       // the file name's ending (".webp"); null: numbered or stream only
  const char* description;  // for file dialogs: "Animated WebP"
  const char* brief;        // in a sentence after the name: "uncompressed" for "y4m (uncompressed)"
  const char* filePattern;  // a file dialog's: "*.webp", "*.png" for the numbered pictures
  const char* oneFile;      // what a name with this ending is: "one WebP file"; null when none
  // Written to a named file: opened on `path`; null for a stream-only format. The sink, or
  // null with `error` set (the video module cannot be used).
  std::unique_ptr<RecordingSink> (*openFile)(const std::string& path, int scale,
                                             std::string* error);
  // Written to a stream: opened on the stream, which stays the caller's; null when it cannot
  // be streamed. The sink, or null with `error` set.
  std::unique_ptr<RecordingSink> (*openStream)(std::FILE* out, const std::string& name, int scale,
                                               std::string* error);
  const char* whyNoStream;  // for a file format that cannot be streamed: why not
  bool needsVideoModule;    // its sink is the video module's (video_module_loader.h)
  bool numbered = false;    // what a name with a counter makes (numbered_name.h)
};

std::span<const RecordingFormatRow> RecordingFormats();
// Whether `name` is the name of a format that can be streamed.
bool IsStreamFormat(const std::string& name);
// "mkv or y4m": the stream formats' names, joined for a sentence (`last` before the last).
std::string StreamFormatNames(const char* last = " or ");
// "mkv (H.264 in Matroska) or y4m (uncompressed)": the same with what each is.
std::string StreamFormatList(const char* last = " or ");

// The format of `path`; null with `error` set to a text naming the file and what names are
// understood.
const RecordingFormatRow* RecordingFormatFor(const std::string& path, std::string* error);

// The sink for `path`, each frame enlarged `scale` times (1 to kMostScale); nothing is
// written before the first frame. Null with `error` set for a name no sink understands, a
// bad scale, or a video when the video module cannot be used (naming it, and the formats that
// work without it).
std::unique_ptr<RecordingSink> OpenRecordingSink(const std::string& path, int scale,
                                                 std::string* error);

// The sink of the stream format `format` ("mkv" or "y4m") writing to `out`, which stays the
// caller's; `name` names it in messages ("standard output"). Null with `error` set for a
// format no stream sink writes (StreamFormatAdvice's words), a bad scale, or a video when the
// video module cannot be used.
std::unique_ptr<RecordingSink> OpenRecordingStream(const std::string& format, std::FILE* out,
                                                   const std::string& name, int scale,
                                                   std::string* error);

// Why `format` is no stream format, and which are: "mp4" is told why it needs a file.
std::string StreamFormatAdvice(const std::string& format);

inline constexpr int kMostScale = 40;  // as for a capture
