#pragma once
// The sink a recording's file name asks for:
//   a name ending in ".webp" (any case)  a lossless animated WebP (webp_sink.h)
//   a name ending in ".gif" (any case)   an animated GIF (gif_sink.h)
//   a name ending in ".mp4" (any case)   H.264 video in MP4 (video_sink.h)
//   a name ending in ".mkv" (any case)   H.264 video in Matroska (video_sink.h)
//   a name with a counter, "%d" or "%03d" numbered PNG pictures (png_sequence_sink.h,
//                                        numbered_name.h; "%%" is a percent sign)
// A name with a counter must not end in one of those endings, and one without must end in one;
// such a name is taken as it is ("%" included).
// A recording to a stream (standard output, a pipe) is asked for by a format name instead:
// "mkv", H.264 in Matroska written as it goes (video_sink.h), or "y4m", an uncompressed
// YUV4MPEG2 stream (y4m_sink.h). MP4 cannot be streamed.

#include <memory>
#include <optional>
#include <string>

#include "recording/recording_sink.h"

#include <cstdio>

enum class RecordingFormat { kWebp, kGif, kMp4, kMatroska, kPngSequence };

// The format of `path`; nullopt with `error` set to a text naming the file and what names
// are understood.
std::optional<RecordingFormat> RecordingFormatFor(const std::string& path, std::string* error);

// The sink for `path`, each frame enlarged `scale` times (1 to kMostScale); nothing is
// written before the first frame. Null with `error` set for a name no sink understands or a
// bad scale.
std::unique_ptr<RecordingSink> OpenRecordingSink(const std::string& path, int scale,
                                                 std::string* error);

// The sink of the stream format `format` ("mkv" or "y4m") writing to `out`, which stays the
// caller's; `name` names it in messages ("standard output"). Null with `error` set for a
// format no stream sink writes (StreamFormatAdvice's words) or a bad scale.
std::unique_ptr<RecordingSink> OpenRecordingStream(const std::string& format, std::FILE* out,
                                                   const std::string& name, int scale,
                                                   std::string* error);

// Why `format` is no stream format, and which are: "mp4" is told why it needs a file.
std::string StreamFormatAdvice(const std::string& format);

inline constexpr int kMostScale = 40;  // as for a capture
