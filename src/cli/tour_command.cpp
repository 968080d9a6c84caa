#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bfb/pause.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/option_readers.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "cli/tour_file.h"
#include "cli/tour_report.h"
#include "screenshot/capture_session.h"
#include "screenshot/keys_between_downloads.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Tour {
  const CliRequest& request;
  CliFrontEnd& ui;
  CaptureSession& session;
  KeysBetweenDownloads& keys;  // the session's step between downloads
  std::vector<TourRecord> records;
  std::vector<std::string> pictures;  // each record's PNG bytes
};

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

// The step under way: its record is written once its picture is saved or it failed.
struct StepUnderWay {
  std::size_t index = 0;
  Clock::time_point start = Clock::now();
};

void Record(Tour& tour, const StepUnderWay& step, const std::string& file, std::string png,
            const std::string& failure) {
  const TourStep& taken = tour.request.tour[step.index];
  TourRecord record{taken.name, taken.keys, file, 0, "ok"};
  record.seconds = std::chrono::duration<double>(Clock::now() - step.start).count();
  if (!failure.empty()) record.outcome = "failed: " + failure;
  tour.records.push_back(record);
  tour.pictures.push_back(std::move(png));
  if (!failure.empty()) {
    tour.ui.Warn("tarnvik-cli: tour step " + taken.name + " failed: " + failure);
    return;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", record.seconds);
  tour.ui.Say("step " + taken.name + ": " + InFolder(tour.request.output, file) + " (" + seconds +
              " s)");
}

// The step's picture into NAME.png; false when it could not be written (recorded as failed).
bool SavePicture(Tour& tour, const StepUnderWay& step, const Picture& picture) {
  const std::string file = tour.request.tour[step.index].name + ".png";
  const std::string path = InFolder(tour.request.output, file);
  std::string failure;
  if (!WritePictureFile(picture, path, PictureFileFormat::kPng, tour.request.scale, &failure)) {
    Record(tour, step, {}, {}, failure);
    return false;
  }
  Record(tour, step, file, FileBytes(path), {});
  return true;
}

// After the picture of one step: the next step under way, its keys handed to the session's
// step between downloads. False when there is none.
bool NextStep(Tour& tour, StepUnderWay& step) {
  if (step.index + 1 >= tour.request.tour.size()) return false;
  step = {step.index + 1, Clock::now()};
  const std::string& keys = tour.request.tour[step.index].keys;
  tour.keys.SetNextKeys(keys);
  // Keys are followed by the settle wait between the downloads; a step without keys waits here.
  // A cancel seen in the wait ends the downloads; the workflow then leaves BFB mode.
  if (keys.empty())
    PauseUnlessCancelled(tour.ui, static_cast<std::uint32_t>(tour.request.settleMs));
  return true;
}

// Every step in one stay in BFB mode: the first step's keys before it, each later step's keys
// between two downloads. False when a step failed (its record says why).
bool TakeSteps(Tour& tour) {
  StepUnderWay step;
  const KeyPressResult first =
      tour.session.PressKeys(tour.request.tour[0].keys, tour.request.keyTiming);
  if (first.outcome != KeyPressResult::Outcome::kPressed) {
    Record(tour, step, {}, {}, first.failure);
    return false;
  }
  if (!PauseUnlessCancelled(tour.ui, static_cast<std::uint32_t>(tour.request.settleMs))) {
    Record(tour, step, {}, {}, "interrupted");
    return false;
  }
  Picture picture;
  ChooseDepthByColorsOption(tour.session, tour.ui, tour.request.colorDepth);
  tour.session.Capture(picture, [&](int, const DownloadResult&) {
    return SavePicture(tour, step, picture) && NextStep(tour, step);
  });
  if (tour.records.size() > step.index) return tour.records.back().outcome == "ok";
  // The step under way got no picture: its keys failed, or the capture ended before or in its
  // download.
  Record(tour, step, {}, {}, tour.ui.Interrupted() ? "interrupted" : tour.session.FailureText());
  return false;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) *error = "cannot write " + path;
  return static_cast<bool>(file);
}

}  // namespace

int RunTour(const CliRequest& request, const CliContext& context) {
  std::error_code made;
  std::filesystem::create_directories(request.output, made);
  if (made) {
    std::fprintf(stderr, "tarnvik-cli: cannot make the folder %s: %s\n", request.output.c_str(),
                 made.message().c_str());
    return kExitUsage;
  }
  // Found now, before the phone is touched, rather than at the first picture.
  if (const std::string problem = OutputFileProblem(InFolder(request.output, "tour.json"));
      !problem.empty()) {
    std::fprintf(stderr, "tarnvik-cli: %s\n", problem.c_str());
    return kExitUsage;
  }
  const InterruptSignal interrupt;
  CliFrontEnd ui(stderr, &interrupt, isatty(STDERR_FILENO) == 1, request.quiet);
  KeysBetweenDownloads keys(request.keyTiming, static_cast<std::uint32_t>(request.settleMs), ui);
  CaptureRequest capture = CaptureRequestFor(request, context.settings);
  capture.betweenDownloads = &keys;
  CaptureSession session(capture, ui, ui);
  if (const int status = OpenSession(session, ui, "tour failed: ")) return status;

  Tour tour{request, ui, session, keys, {}, {}};
  const bool allTaken = TakeSteps(tour) && tour.records.size() == request.tour.size();
  session.Port().ClosePort();

  std::string error;
  if (!WriteText(InFolder(request.output, "tour.json"), TourJson(tour.records), &error) ||
      !WriteText(InFolder(request.output, "index.html"), ContactSheet(tour.records, tour.pictures),
                 &error)) {
    ui.Warn("tarnvik-cli: tour failed: " + error);
    return kExitFailed;
  }
  const std::string tally =
      std::to_string(allTaken ? tour.records.size() : tour.records.size() - 1) + " of " +
      std::to_string(request.tour.size()) + " step(s) taken";
  if (ui.Interrupted()) {
    ui.Warn(InterruptedLine(ui.InterruptingSignal(), tally));
    return ExitStatusForSignal(ui.InterruptingSignal());
  }
  ui.Say("tour: " + tally + "; contact sheet " + InFolder(request.output, "index.html"));
  return allTaken ? kExitOk : kExitFailed;
}

void ReadTourOptions(const GivenOptions& given, CliRequest& request) {
  if (given.IsSet(OptionId::kSettle) &&
      !ParseWhole(given.Value(OptionId::kSettle), 0, 60000, request.settleMs))
    Refuse(request, "--settle takes milliseconds from 0 to 60000");
  request.output = given.Value(OptionId::kOutput);
  if (request.output.empty()) return Refuse(request, "--output needs a folder name");
  if (!request.error.empty()) return;
  const TourFile tour = ReadTourFile(given.Operand());
  if (!tour.error.empty()) return Refuse(request, tour.error);
  request.tour = tour.steps;
}
