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

// The picture of one step, after its keys; empty with `failure` set when none was taken.
Picture CaptureStepPicture(Tour& tour, std::string* failure) {
  Picture picture;
  CaptureWorkflow workflow(tour.port, tour.ui.Roles(), picture, kCommandLinePolicy);
  std::string stopReason;
  workflow.SetColorDepthChooser([&](const DisplayType& display) {
    const ColorDepthChoice choice = ChooseColorDepth(tour.request.colorDepthIndex, display);
    if (!choice.warning.empty()) tour.ui.Warn("tarnvik-cli: warning: " + choice.warning);
    if (choice.index < 0) stopReason = choice.problem;
    return choice.index;
  });
  const CaptureResult result = workflow.Run([&](int, const DownloadResult& download) {
    if (!download.Complete()) stopReason = IncompleteDownloadReason(download);
    return false;
  });
  if (tour.ui.Interrupted()) {
    *failure = "interrupted";
    return {};
  }
  if (result.outcome != CaptureOutcome::kComplete) {
    *failure = CaptureFailureReason(stopReason, result, tour.request.port);
    return {};
  }
  return picture;
}

// One step: its keys, the wait after them, its picture into NAME.png. False when it failed
// (its record says why).
bool TakeStep(Tour& tour, const TourStep& step) {
  const Clock::time_point start = Clock::now();
  TourRecord record{step.name, step.keys, {}, 0, "ok"};
  std::string failure;
  std::string png;
  const KeyPressResult keys = tour.port.PressKeys(step.keys, tour.request.keyTiming);
  if (keys.outcome != KeyPressResult::Outcome::kPressed) {
    failure = keys.failure;
  } else if (!PauseUnlessCancelled(tour.ui, static_cast<std::uint32_t>(tour.request.settleMs))) {
    failure = "interrupted";
  } else if (const Picture picture = CaptureStepPicture(tour, &failure); !picture.Empty()) {
    record.file = step.name + ".png";
    const std::string path = InFolder(tour.request.output, record.file);
    if (WritePictureFile(picture, path, PictureFileFormat::kPng, tour.request.scale, &failure))
      png = FileBytes(path);
    else
      record.file.clear();
  }
  record.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!failure.empty()) record.outcome = "failed: " + failure;
  tour.records.push_back(record);
  tour.pictures.push_back(png);
  if (!failure.empty()) {
    tour.ui.Warn("tarnvik-cli: tour step " + step.name + " failed: " + failure);
    return false;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", record.seconds);
  tour.ui.Say("step " + step.name + ": " + InFolder(tour.request.output, record.file) + " (" +
              seconds + " s)");
  return true;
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
  setup.colorDepthIndex = request.colorDepthIndex.value_or(0);
  setup.settingsFilePath = context.settings.file;
  setup.settingsDefaultsPath = context.settings.defaults;
  CliFrontEnd ui(port, setup, stderr, &interrupt, isatty(STDERR_FILENO) == 1, request.quiet);
  port.SetFrontEnd(&ui);
  std::unique_ptr<platform::WireTrace> trace;
  if (const int status = ConfigureTraceAndOpen(port, ui, request, "tour failed: ", trace))
    return status;

  Tour tour{request, port, ui, {}, {}};
  bool allTaken = true;
  for (const TourStep& step : request.tour)
    if (!(allTaken = TakeStep(tour, step))) break;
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
