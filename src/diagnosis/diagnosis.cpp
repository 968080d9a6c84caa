#include "diagnosis/diagnosis.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "diagnosis/phone_steps.h"
#include "diagnosis/system_steps.h"
#include "platform/port_name.h"
#include "screenshot/capture_session.h"

namespace {

// A file of our own for a run's wire trace, removed with this object.
class TemporaryTrace {
 public:
  explicit TemporaryTrace(bool wanted) {
    if (!wanted) return;
    std::error_code error;
    std::string name =
        (std::filesystem::temp_directory_path(error) / "tarnvik-trace-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return;
    close(fd);
    path_ = name;
  }
  ~TemporaryTrace() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  TemporaryTrace(const TemporaryTrace&) = delete;
  TemporaryTrace& operator=(const TemporaryTrace&) = delete;

  const std::string& Path() const { return path_; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::ifstream file(path_);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

 private:
  std::string path_;
};

// The capture's request with "auto" ticked: the phone steps try each speed a capture would.
CaptureRequest WithEverySpeed(CaptureRequest request) {
  request.autoBaudRate = true;
  return request;
}

}  // namespace

Diagnosis::Diagnosis(const CaptureRequest& request, Messages& messages, CaptureView& view,
                     const platform::PortRegistry* ports)
    : request_(WithEverySpeed(request)),
      view_(view),
      ports_(ports),
      messages_(messages),
      device_(platform::PortName::Parse(request.port).DevicePath()) {}

Diagnosis::~Diagnosis() = default;

DiagnosisResult Diagnosis::Run(const StepFound& found) {
  StepReport report(found);
  findings_ = {};
  traceLines_.clear();
  CaptureRequest request = request_;
  const TemporaryTrace trace(keepTrace_ && request.traceFile.empty());
  if (!trace.Path().empty()) request.traceFile = trace.Path();
  bool ready = RunSystemSteps(device_, ports_, report, findings_);
  if (ready) {
    // A session of the run's own: its trace is whole once it is gone.
    CaptureSession session(request, messages_, view_);
    ready = RunPhoneSteps(session, request, view_, findings_, report, trySpeeds_);
  }
  if (!trace.Path().empty()) traceLines_ = trace.Lines();
  return {ready, report.Steps()};
}
