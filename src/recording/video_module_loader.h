#pragma once
// Opening a video sink through the video module (video_module.h), which is loaded (dlopen) the
// first time a video is recorded and stays loaded for the rest of the process: the code of
// its sinks lives there.
//
// The module is looked for where the running program's own file is (/proc/self/exe), never
// where an environment variable points: first beside the program (a build tree puts a link to
// it there), then in the package's module folder, found from the program's folder by the
// relative path from the installed programs' folder to it (../lib/<arch>/tarnvik for /usr).
// Failures name the module and why it could not be used; other recordings need no module.

#include <memory>
#include <string>
#include <vector>

#include "recording/recording_sink.h"
#include "recording/video_module.h"

// The module's file name: "tarnvik-video.so".
std::string VideoModuleFileName();

// The places the running program looks for the module, in order; empty when the program's own
// file cannot be read.
std::vector<std::string> VideoModulePlaces();

// The entry of the module at the first of `places` that exists, loaded if it is not yet. Null
// with `error` set when none exists ("video recording needs the module tarnvik-video.so,
// which is not installed (looked for ...)"), or the one found cannot be loaded, has no entry
// or is of another version.
const VideoModuleEntry* LoadVideoModule(const std::vector<std::string>& places, std::string* error);

// The module's sink for the file `path`, loaded from VideoModulePlaces(). Null with `error`
// set as LoadVideoModule does.
std::unique_ptr<RecordingSink> OpenVideoFile(const std::string& path, VideoContainer container,
                                             int scale, std::string* error);

// The module's Matroska stream on the descriptor `fd`, which stays the caller's; `name`
// names it in messages. Null with `error` set as LoadVideoModule does.
std::unique_ptr<RecordingSink> OpenVideoStream(int fd, const std::string& name, int scale,
                                               std::string* error);
