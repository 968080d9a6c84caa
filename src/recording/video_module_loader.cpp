/*
 * Finds the video module on disk, loads it and has it make sinks. Both open functions run the
 * whole search on each call: the places come from the running program's own path, the first file
 * that exists is loaded, and its entry is checked before a sink is asked of it. A file that exists
 * but cannot be used ends the search, so a later place never stands in for it. Failures come back
 * as null, with the reason in the caller's error string.
 */
#include "recording/video_module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

// Empty when the link cannot be read, which VideoModulePlaces turns into an empty list. The
// error_code overload reports that failure without throwing.
std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path().string();
}

// `error` may be null, for a caller that wants no reason.
bool SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Two places read "a" and "b", three read "a", "b" and "c". The test for the first place comes
// before the one for the last, so a single place gets no "and".
std::string PlacesText(const std::vector<std::string>& places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i)
    text += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + Quoted(places[i]);
  return text;
}

std::string CannotUse(const std::string& place, const std::string& why) {
  return "video recording needs the module " + Quoted(place) + ", which " + why;
}

}  // namespace

std::string VideoModuleFileName() { return TARNVIK_VIDEO_MODULE_FILE; }

std::vector<std::string> VideoModulePlaces() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  const std::filesystem::path installed =
      std::filesystem::path(folder) / TARNVIK_MODULE_DIR_FROM_BIN / VideoModuleFileName();
  // The normal form is worked out from the text alone, without the disk: /usr/bin/../lib becomes
  // /usr/lib, which keeps messages readable.
  return {(std::filesystem::path(folder) / VideoModuleFileName()).string(),
          installed.lexically_normal().string()};
}

const VideoModuleEntry* LoadVideoModule(const std::vector<std::string>& places,
                                        std::string* error) {
  for (const std::string& place : places) {
    std::error_code missing;
    // An error while looking counts as not there, and the next place is tried.
    if (!std::filesystem::exists(place, missing)) continue;
    // Kept loaded when closed (RTLD_NODELETE): its sinks may outlive this call, and loading
    // FFmpeg once is enough for a process. RTLD_LOCAL: its libraries' names stay its own.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
      const char* why = dlerror();
      SetError(error, CannotUse(place, std::string("cannot be loaded: ") +
                                           (why != nullptr ? why : "unknown error")));
      return nullptr;
    }
    auto* entryFunction =
        reinterpret_cast<VideoModuleEntryFunction*>(dlsym(module, kVideoModuleEntryName));
    // A missing function and one that returns null end in the same message below.
    const VideoModuleEntry* entry = entryFunction != nullptr ? entryFunction() : nullptr;
    // The entry stays valid after this, since RTLD_NODELETE keeps the module mapped.
    dlclose(module);
    if (entry == nullptr) {
      SetError(error,
               CannotUse(place, std::string("is no video module of this program (it has no ") +
                                    kVideoModuleEntryName + ")"));
      return nullptr;
    }
    // Compared by content, and before either function pointer is used: a sink from another build
    // could have a different class layout.
    if (std::string(entry->version) != TARNVIK_VERSION) {
      SetError(error, CannotUse(place, std::string("is of version ") + entry->version +
                                           ", not of this program's " + TARNVIK_VERSION));
      return nullptr;
    }
    return entry;
  }
  if (places.empty())
    SetError(error, "video recording needs the module " + VideoModuleFileName() +
                        ", which is looked for beside the program, and the program's own file "
                        "(/proc/self/exe) cannot be read");
  else
    SetError(error, "video recording needs the module " + VideoModuleFileName() +
                        ", which is not installed (looked for " + PlacesText(places) + ")");
  return nullptr;
}

std::unique_ptr<RecordingSink> OpenVideoFile(const std::string& path, VideoContainer container,
                                             int scale, std::string* error) {
  const VideoModuleEntry* entry = LoadVideoModule(VideoModulePlaces(), error);
  if (entry == nullptr) return nullptr;
  // The sink's virtual destructor is module code too, so deleting it later relies on the module
  // staying mapped.
  std::unique_ptr<RecordingSink> sink(entry->openFile(path.c_str(), container, scale));
  if (!sink) SetError(error, "out of memory");
  return sink;
}

std::unique_ptr<RecordingSink> OpenVideoStream(int fd, const std::string& name, int scale,
                                               std::string* error) {
  const VideoModuleEntry* entry = LoadVideoModule(VideoModulePlaces(), error);
  if (entry == nullptr) return nullptr;
  std::unique_ptr<RecordingSink> sink(entry->openMatroskaStream(fd, name.c_str(), scale));
  if (!sink) SetError(error, "out of memory");
  return sink;
}
