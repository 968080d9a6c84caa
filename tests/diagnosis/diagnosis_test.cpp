// The diagnosis as a front end receives it, against the virtual phone: each step handed over
// while the run goes on (before the phone is asked the next thing), the same steps in the
// result, and the front end's cancel request ending the run with the phone in AT mode.

#include "diagnosis/diagnosis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "phone/virtual_phone.h"
#include "recording_front_end.h"

namespace diagnosis_testing {
namespace {

std::vector<std::string> NamesOf(const std::vector<DiagnosisStep>& steps) {
  std::vector<std::string> names;
  for (const DiagnosisStep& step : steps) names.push_back(step.name);
  return names;
}

CaptureRequest RequestFor(const phone::VirtualPhone& phone) {
  CaptureRequest request;
  request.port = phone.DevicePath();
  request.baudRate = 115200;
  return request;
}

TEST(Diagnosis, HandsOverEachStepAsItIsFound) {
  phone::VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  RecordingFrontEnd ui;
  Diagnosis diagnosis(RequestFor(phone), ui, ui, nullptr);
  EXPECT_EQ(diagnosis.Device(), phone.DevicePath());

  std::vector<DiagnosisStep> seen;
  std::size_t heardAtOpen = 0;
  phone::PhoneMode modeAtAtStep = phone::PhoneMode::kBfb;
  const DiagnosisResult result = diagnosis.Run([&](const DiagnosisStep& step) {
    seen.push_back(step);
    if (step.name == "open") heardAtOpen = phone.TraceLines().size();
    if (step.name == "phone in AT mode") modeAtAtStep = phone.Mode();
  });

  EXPECT_TRUE(result.ready);
  EXPECT_EQ(seen, result.steps);
  EXPECT_EQ(NamesOf(result.steps),
            (std::vector<std::string>{"device", "system use", "permission", "other programs",
                                      "ModemManager", "USB adapter", "open", "phone in AT mode",
                                      "model and version", "BFB mode", "memory reads",
                                      "display type", "back to AT mode"}));
  // Reported before the phone was sent anything, and before it was asked into BFB mode.
  EXPECT_EQ(heardAtOpen, 0u);
  EXPECT_EQ(modeAtAtStep, phone::PhoneMode::kAt);
  ASSERT_GE(result.steps.size(), 2u);
  // Without a port list the port is no console's and no login's.
  EXPECT_EQ(result.steps[1],
            (DiagnosisStep{"system use", true, "ok, neither a console nor a login's terminal"}));
  EXPECT_EQ(DiagnosisLine(result.steps[0], diagnosis.Device()),
            "device " + phone.DevicePath() + ": ok, a character device");
  EXPECT_EQ(DiagnosisLine(result.steps.back(), diagnosis.Device()), "back to AT mode: ok");
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
}

// The cancel request, raised while BFB mode is reached, skips the memory reads; the phone is
// still sent back to AT mode and the run is not ready.
TEST(Diagnosis, CancelEndsTheRunInAtMode) {
  phone::VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  RecordingFrontEnd ui;
  Diagnosis diagnosis(RequestFor(phone), ui, ui, nullptr);
  const DiagnosisResult result = diagnosis.Run([&](const DiagnosisStep& step) {
    if (step.name == "BFB mode") ui.cancelRequested = true;
  });
  EXPECT_FALSE(result.ready);
  const std::vector<std::string> names = NamesOf(result.steps);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "back to AT mode");
  EXPECT_EQ(std::count(names.begin(), names.end(), "memory reads"), 0);
  EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
}

TEST(DiagnosisLine, ShowsTheDeviceInItsStepOnly) {
  struct Case {
    DiagnosisStep step;
    const char* line;
  };
  const Case cases[] = {
      {{"device", false, "not a device file"}, "device /dev/ttyUSB0: not a device file"},
      {{"open", true, "ok"}, "open: ok"},
      {ResultStep(true), "result: ok, a capture should work"},
      {ResultStep(false), "result: a capture would fail; see above"},
  };
  for (const Case& c : cases) EXPECT_EQ(DiagnosisLine(c.step, "/dev/ttyUSB0"), c.line);
}

}  // namespace
}  // namespace diagnosis_testing
