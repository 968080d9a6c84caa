#pragma once
// The sink a recording's file name asks for:
//   a name ending in ".webp" (any case)  a lossless animated WebP (webp_sink.h)
//   a name ending in ".gif" (any case)   an animated GIF (gif_sink.h)
//   a name with a counter, "%d" or "%03d" numbered PNG pictures (png_sequence_sink.h,
//                                        numbered_name.h; "%%" is a percent sign)
// A name with a counter must not end in ".webp" or ".gif", and one without must end in one;
// a WebP or GIF name is taken as it is ("%" included).

#include <memory>
#include <optional>
#include <string>

#include "recording/recording_sink.h"

enum class RecordingFormat { kWebp, kGif, kPngSequence };

// The format of `path`; nullopt with `error` set to a text naming the file and what names
// are understood.
std::optional<RecordingFormat> RecordingFormatFor(const std::string& path, std::string* error);

// The sink for `path`, each frame enlarged `scale` times (1 to kMostScale); nothing is
// written before the first frame. Null with `error` set for a name no sink understands or a
// bad scale.
std::unique_ptr<RecordingSink> OpenRecordingSink(const std::string& path, int scale,
                                                 std::string* error);

inline constexpr int kMostScale = 40;  // as for a capture
