/*
 * Explores a phone's screens by pressing keys over a capture session and writes the resulting
 * atlas into a folder. ReadExploreOptions checks the options into the request; RunExplore then
 * loads an atlas to resume, opens the session, lets RunExploration work with the Explorer, closes
 * the port and writes the files. ExploreLines reports progress as screens are found. The atlas is
 * written before the way the run ended is looked at, so an interrupted or failed exploration keeps
 * what it found too.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/json_text.h"
#include "cli/option_readers.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "explore/atlas_files.h"
#include "explore/explore_run.h"
#include "screenshot/capture_session.h"
#include "screenshot/keys_between_downloads.h"
#include "serial/keypad_keys.h"

namespace {

constexpr int kDefaultSettleMs = 200;

// Both forms cut off instead of rounding: 59.9 gives "59 s" and 125 gives "2 min".
std::string Duration(double seconds) {
  if (seconds < 60) return std::to_string(static_cast<int>(seconds)) + " s";
  return std::to_string(static_cast<int>(seconds / 60)) + " min";
}

std::string StatusLine(const ExploreStatus& status) {
  return std::to_string(status.screens) + " screens, depth " + std::to_string(status.depth) + ", " +
         std::to_string(status.untried) + " moves to try, " + Duration(status.seconds);
}

std::string StatusJson(const ExploreStatus& status) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", status.seconds);
  return JsonObject()
      .AddRaw("screens", std::to_string(status.screens))
      .AddRaw("depth", std::to_string(status.depth))
      .AddRaw("untried", std::to_string(status.untried))
      .AddRaw("seconds", seconds)
      .Text();
}

// A line a screen found: on a terminal as words, with --json as a JSON line on standard output.
class ExploreLines : public ExploreProgress {
 public:
  // JSON wins when both flags are set, and with neither flag a found screen prints nothing.
  ExploreLines(bool words, bool json) : words_(words), json_(json) {}
  void ScreenFound(const ExploreStatus& status) override {
    if (json_) {
      std::printf("%s\n", StatusJson(status).c_str());
      // Standard output into a pipe is buffered in blocks; without the flush a reader would get
      // the lines late and in bunches.
      std::fflush(stdout);
    } else if (words_) {
      std::fprintf(stderr, "%s\n", StatusLine(status).c_str());
    }
  }

 private:
  bool words_;
  bool json_;
};

// The words for the three bounds are the names of their options, because RunExplore puts "--"
// before them: kDepthBound becomes "(stopped by --depth)". A new bound needs its option's name
// here.
const char* EndWord(ExploreEnd end) {
  switch (end) {
    case ExploreEnd::kFinished:
      return "finished";
    case ExploreEnd::kDepthBound:
      return "depth";
    case ExploreEnd::kScreenBound:
      return "max-screens";
    case ExploreEnd::kTimeBound:
      return "minutes";
    case ExploreEnd::kStopped:
      return "stopped";
    case ExploreEnd::kUnderWay:
    case ExploreEnd::kFailed:
      break;
  }
  return "failed";
}

// An empty item between two commas is kept, which ReadExploreOptions then refuses, while a comma
// at the very end adds nothing: "a,,b" gives three items, "a," gives one.
std::vector<std::string> CommaList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

}  // namespace

int RunExplore(const CliRequest& request, const CliContext& context) {
  Atlas resumed;
  // Read before the port is opened, so an unreadable atlas ends the run as a usage error without
  // touching the phone.
  if (!request.resume.empty()) {
    std::string error;
    if (!ReadAtlas(request.resume, &resumed, &error)) {
      std::fprintf(stderr, "tarnvik-cli: cannot resume: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  const std::string index = (std::filesystem::path(request.output) / "index.html").string();
  // The session's log and messages stay quiet: the exploration's own lines say what happens.
  CliFrontEnd ui(stderr, context.interrupt, false, true);
  // Declared before the session because the capture request holds a pointer to it: locals are
  // destroyed in reverse order, so it outlives the session. RunExploration gets this same object
  // along with the same timing and settle time.
  KeysBetweenDownloads keys(request.keyTiming, static_cast<std::uint32_t>(request.settleMs), ui);
  CaptureRequest capture = CaptureRequestFor(request, context.settings);
  capture.betweenDownloads = &keys;
  CaptureSession session(capture, ui, ui);
  if (const int status = OpenSession(session, ui, "explore failed: ")) return status;

  Explorer explorer(request.explore, std::move(resumed));
  // --quiet and a redirected standard error silence only the progress in words; the JSON lines
  // depend on --json alone.
  ExploreLines lines(!request.quiet && isatty(STDERR_FILENO) == 1, request.json);
  const ExploreRun run =
      RunExploration(session, keys, request.keyTiming, static_cast<std::uint32_t>(request.settleMs),
                     explorer, lines);
  // The phone is no longer needed from here on, so the port is not held while the files are
  // written.
  session.Port().ClosePort();

  std::string error;
  // If writing fails, this failure decides the exit status, even for a run that was interrupted,
  // and no closing JSON line is printed.
  if (!WriteAtlasFiles(AtlasFiles(run.atlas, request.scale), request.output, &error)) {
    ui.Warn("tarnvik-cli: explore failed: " + error);
    return kExitFailed;
  }
  const std::string tally = std::to_string(run.atlas.screens.size()) + " screens, " +
                            std::to_string(run.atlas.moves.size()) + " moves, " +
                            std::to_string(run.atlas.untried.size()) + " untried";
  // Printed before the end is judged, so a script also gets the counts and the atlas path of an
  // interrupted or failed run, with "end" telling which it was.
  if (request.json) {
    std::printf("%s\n", JsonObject()
                            .Add("end", EndWord(run.end))
                            .AddRaw("screens", std::to_string(run.atlas.screens.size()))
                            .AddRaw("moves", std::to_string(run.atlas.moves.size()))
                            .AddRaw("untried", std::to_string(run.atlas.untried.size()))
                            .Add("atlas", index)
                            .Text()
                            .c_str());
  }
  if (run.end == ExploreEnd::kStopped && ui.Interrupted()) {
    ui.Warn(InterruptedLine(ui.InterruptingSignal(), tally + "; atlas " + index));
    return ExitStatusForSignal(ui.InterruptingSignal());
  }
  if (run.end == ExploreEnd::kFailed) {
    ui.Warn("tarnvik-cli: explore failed: " + run.failure + " (" + tally + "; atlas " + index +
            ")");
    return kExitFailed;
  }
  // Unlike the progress lines, this summary does not depend on standard error being a terminal, so
  // it also reaches a log file. A run that met a bound comes here too and exits with kExitOk.
  if (!request.quiet && !request.json) {
    const std::string stop = run.end == ExploreEnd::kFinished
                                 ? ""
                                 : std::string(" (stopped by --") + EndWord(run.end) + ")";
    std::fprintf(stderr, "explore: %s%s; atlas %s\n", tally.c_str(), stop.c_str(), index.c_str());
  }
  return kExitOk;
}

void ReadExploreOptions(const GivenOptions& given, CliRequest& request) {
  ExploreSettings& settings = request.explore;
  request.output = given.Value(OptionId::kOutput);
  if (request.output.empty()) Refuse(request, "--output needs a folder name");
  if (given.IsSet(OptionId::kKeys)) settings.keys = given.Value(OptionId::kKeys);
  // Checked even when --keys was not given, so the default keys pass the same test. The conversion
  // by ExploreKeysAsNamed comes after it and works on the keys as they were checked.
  if (const std::string problem = ExploreKeysProblem(settings.keys); !problem.empty())
    Refuse(request, problem);
  settings.keys = ExploreKeysAsNamed(settings.keys);
  if (given.IsSet(OptionId::kAvoid)) settings.avoid = CommaList(given.Value(OptionId::kAvoid));
  // Taken by reference, since the converted path replaces the typed one in the settings.
  for (std::string& path : settings.avoid) {
    path = ExploreKeysAsNamed(path);
    if (path.empty() || !CheckKeys(path).valid)
      Refuse(request, "--avoid takes paths of keys from the idle screen, a comma between them");
  }
  if (given.IsSet(OptionId::kDepth) &&
      !ParseWhole(given.Value(OptionId::kDepth), 0, 1000, settings.maxDepth))
    Refuse(request, "--depth takes a number of keys from 0 to 1000");
  if (given.IsSet(OptionId::kMaxScreens) &&
      !ParseWhole(given.Value(OptionId::kMaxScreens), 1, 100000, settings.maxScreens))
    Refuse(request, "--max-screens takes a number from 1 to 100000");
  // Fractions are allowed: 0.5 becomes 30 seconds. Without the option the default of maxSeconds
  // stays.
  if (given.IsSet(OptionId::kMinutes)) {
    bool ok = false;
    const double minutes = ParseNumber(given.Value(OptionId::kMinutes), ok);
    if (!ok || minutes <= 0) Refuse(request, "--minutes takes a number of minutes above 0");
    settings.maxSeconds = minutes * 60;
  }
  if (given.IsSet(OptionId::kLearn) &&
      !ParseWhole(given.Value(OptionId::kLearn), 0, 60000, settings.learnMs))
    Refuse(request, "--learn takes milliseconds from 0 to 60000");
  // The default goes in first; ParseWhole overwrites it only with a value in range.
  request.settleMs = kDefaultSettleMs;
  if (given.IsSet(OptionId::kSettle) &&
      !ParseWhole(given.Value(OptionId::kSettle), 0, 60000, request.settleMs))
    Refuse(request, "--settle takes milliseconds from 0 to 60000");
  // Looks at the hold time already in the request, so ReadKeyTiming has to run before this reader;
  // otherwise a --hold that is too long would slip past this limit.
  if (request.keyTiming.holdTenths > kLongestExploreHoldTenths)
    Refuse(request, "--hold may be at most " + std::to_string(kLongestExploreHoldTenths) +
                        " for explore: E held long switches many phones off");
  request.resume = given.Value(OptionId::kResume);
  // An option that was not given also reads as empty, so IsSet is what tells an empty --resume
  // from none.
  if (given.IsSet(OptionId::kResume) && request.resume.empty())
    Refuse(request, "--resume needs the folder of an atlas");
}
