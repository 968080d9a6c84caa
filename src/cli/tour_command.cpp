#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bfb/pause.h"
#include "cli/capture_reason.h"
#include "cli/cli_front_end.h"
#include "cli/color_depth_choice.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "cli/tour_report.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/keys_between_downloads.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Tour {
  const CliRequest& request;
  TATCommand& port;
  CliFrontEnd& ui;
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

// After the picture of one step: the next step's keys, pressed between two downloads. False
// when there is none or they failed (recorded as failed).
bool NextStep(Tour& tour, StepUnderWay& step, const FrontEnd& roles) {
  if (step.index + 1 >= tour.request.tour.size()) return false;
  step = {step.index + 1, Clock::now()};
  const KeysBetweenResult keys =
      PressKeysBetweenDownloads(tour.port, roles.setup, roles.view,
                                tour.request.tour[step.index].keys, tour.request.keyTiming, true);
  if (!keys.ok) {
    Record(tour, step, {}, {}, keys.failure);
    return false;
  }
  // A cancel seen in the wait ends the downloads; the workflow then leaves BFB mode.
  PauseUnlessCancelled(tour.ui, static_cast<std::uint32_t>(tour.request.settleMs));
  return true;
}

// Every step in one stay in BFB mode: the first step's keys before it, each later step's keys
// between two downloads. False when a step failed (its record says why).
bool TakeSteps(Tour& tour) {
  StepUnderWay step;
  const KeyPressResult first =
      tour.port.PressKeys(tour.request.tour[0].keys, tour.request.keyTiming);
  if (first.outcome != KeyPressResult::Outcome::kPressed) {
    Record(tour, step, {}, {}, first.failure);
    return false;
  }
  if (!PauseUnlessCancelled(tour.ui, static_cast<std::uint32_t>(tour.request.settleMs))) {
    Record(tour, step, {}, {}, "interrupted");
    return false;
  }
  Picture picture;
  const FrontEnd roles = tour.ui.Roles();
  CaptureWorkflow workflow(tour.port, roles, picture, kCommandLinePolicy);
  std::string stopReason;
  workflow.SetColorDepthChooser([&](const DisplayType& display) {
    const ColorDepthChoice choice = ChooseColorDepth(tour.request.colorDepth, display);
    if (!choice.warning.empty()) tour.ui.Warn("tarnvik-cli: warning: " + choice.warning);
    if (!choice.depth) stopReason = choice.problem;
    return choice.depth;
  });
  const CaptureResult result = workflow.Run([&](int, const DownloadResult& download) {
    if (!download.Complete()) {
      stopReason = IncompleteDownloadReason(download);
      return false;
    }
    return SavePicture(tour, step, picture) && NextStep(tour, step, roles);
  });
  if (tour.records.size() > step.index) return tour.records.back().outcome == "ok";
  // The step under way got no picture: the capture ended before or in its download.
  Record(tour, step, {}, {},
         tour.ui.Interrupted() ? "interrupted"
                               : CaptureFailureReason(stopReason, result, tour.request.port));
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
  const InterruptSignal interrupt;
  TATCommand port;
  SetupValues setup;
  setup.baudRateText = request.baudRate;
  setup.autoBaudRate = request.autoBaudRate;
  setup.useClearDisplay = request.clearDisplay;
  setup.colorDepthIndex = request.colorDepth ? request.colorDepth->entry : 0;
  setup.settingsFilePath = context.settings.file;
  setup.settingsDefaultsPath = context.settings.defaults;
  CliFrontEnd ui(port, setup, stderr, &interrupt, isatty(STDERR_FILENO) == 1, request.quiet);
  port.SetFrontEnd(&ui);
  std::unique_ptr<platform::WireTrace> trace;
  if (const int status = ConfigureTraceAndOpen(port, ui, request, "tour failed: ", trace))
    return status;

  Tour tour{request, port, ui, {}, {}};
  const bool allTaken = TakeSteps(tour) && tour.records.size() == request.tour.size();
  port.ClosePort();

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
