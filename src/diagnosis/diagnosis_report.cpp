/*
 * Turns one finished diagnosis into the text of its report. ContentsOf gathers the facts, and
 * DiagnosisReportText lays them out, deriving the phone and speed lines from the steps by name.
 * The part before the trace is finished and cleared of private names first, since its length
 * decides how much of the trace is kept.
 */
#include "diagnosis/diagnosis_report.h"

#include <cctype>
#include <string>
#include <string_view>

#include "bfb/line_speeds.h"

namespace {

// The user decides by this text whether to send the report, so it has to change along with what
// DiagnosisReportText writes.
constexpr std::string_view kHeading =
    "Tarnvik diagnosis report\n"
    "This file holds: the program's version, the operating system and kernel, the serial port\n"
    "(its kind, driver, USB ids, who may open it), each step of the diagnosis with its result,\n"
    "the phone's model and firmware when it answered, the line speeds tried, and every byte\n"
    "sent to and read from the phone during the diagnosis (\"TX\" and \"RX\" lines with their\n"
    "times). Paths in your home folder are written with ~ and your user name as <user>.\n"
    "Please read it before you send it.\n";

// The cast is needed because isalnum is undefined for a negative char. An underscore belongs to
// the word but a hyphen does not: for the user anna, "anna_2" stays and "anna-pc" becomes
// "<user>-pc".
bool WordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to,
                bool wholeWords) {
  // An empty string is found at every position, so the loop would insert `to` without end.
  if (from.empty()) return;
  std::size_t at = text.find(from);
  while (at != std::string::npos) {
    const std::size_t end = at + from.size();
    const bool word = !wholeWords || ((at == 0 || !WordCharacter(text[at - 1])) &&
                                      (end == text.size() || !WordCharacter(text[end])));
    if (!word) {
      at = text.find(from, end);
      continue;
    }
    text.replace(at, from.size(), to);
    // The search goes on behind the inserted text. For a user called "user", the replacement
    // "<user>" holds the name again and would otherwise be replaced forever.
    at = text.find(from, at + to.size());
  }
}

// The first step of that name, or null. The pointer is into result.steps and holds only while that
// vector lives unchanged.
const DiagnosisStep* StepNamed(const DiagnosisResult& result, std::string_view name) {
  for (const DiagnosisStep& step : result.steps)
    if (step.name == name) return &step;
  return nullptr;
}

// The phone as the steps found it: its model and firmware, or what was tried.
std::string PhoneLine(const DiagnosisResult& result) {
  // The checks run from the latest step back to the earliest, so the line tells the furthest point
  // reached. A leading "ok, " is cut off, as only the model and version are wanted here.
  if (const DiagnosisStep* model = StepNamed(result, "model and version"); model && model->ok)
    return model->text.rfind("ok, ", 0) == 0 ? model->text.substr(4) : model->text;
  if (const DiagnosisStep* at = StepNamed(result, "phone in AT mode"); at && !at->ok)
    return "nothing answered as a phone does: " + at->text;
  if (const DiagnosisStep* open = StepNamed(result, "open"); open && !open->ok)
    return "not asked: the port did not open";
  return "not asked: an earlier step stood in the way";
}

// The steps that tried a line speed (speed_steps.h): each is named by the speed's row.
std::vector<const DiagnosisStep*> SpeedSteps(const DiagnosisResult& result) {
  std::vector<const DiagnosisStep*> speeds;
  // The order is that of the offered speeds, not of the steps; a speed without a step, as when
  // speeds were not tried, is passed over.
  for (const LineSpeed* speed : OfferedHighSpeeds())
    if (const DiagnosisStep* step = StepNamed(result, std::to_string(speed->baud)))
      speeds.push_back(step);
  return speeds;
}

// The trace's lines, the middle ones left out when they would not fit in `room` bytes.
std::string TraceText(const std::vector<std::string>& lines, std::size_t room) {
  std::size_t all = 0;
  for (const std::string& line : lines) all += line.size() + 1;
  std::string text;
  if (all <= room) {
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
  // The 100 bytes held back from each half make space for the line about what was left out. With
  // room 1000, half is 400: of 30 lines of 39 characters (40 with the newline), the first ten and
  // last ten stay and 10 are left out.
  const std::size_t half = room / 2 - 100;
  std::size_t head = 0, headBytes = 0;
  while (head < lines.size() && headBytes + lines[head].size() + 1 <= half)
    headBytes += lines[head++].size() + 1;
  std::size_t tail = lines.size(), tailBytes = 0;
  // Stopping at head keeps a line from being written twice.
  while (tail > head && tailBytes + lines[tail - 1].size() + 1 <= half)
    tailBytes += lines[--tail].size() + 1;
  for (std::size_t n = 0; n < head; ++n) text += lines[n] + "\n";
  text += "... " + std::to_string(tail - head) + " lines left out to keep the report small ...\n";
  for (std::size_t n = tail; n < lines.size(); ++n) text += lines[n] + "\n";
  return text;
}

}  // namespace

// `result` has to come from the diagnosis's latest run, because each Run replaces the findings and
// trace lines read here.
ReportContents ContentsOf(const Diagnosis& diagnosis, const DiagnosisResult& result,
                          const std::string& program) {
  return {program, ExamineSystem(diagnosis.Device(), diagnosis.Findings()), diagnosis.Device(),
          result, diagnosis.TraceLines()};
}

std::string WithoutPrivateNames(std::string text, const ReportPrivacy& privacy) {
  // The home folder goes first, since it often contains the user's name: were "/home/anna" already
  // "/home/<user>", it would no longer be found.
  if (privacy.home.size() > 1) ReplaceAll(text, privacy.home, "~", false);
  ReplaceAll(text, privacy.user, "<user>", true);
  return text;
}

std::string DiagnosisReportText(const ReportContents& contents, const ReportPrivacy& privacy) {
  std::string text(kHeading);
  text += "\nprogram: " + contents.program + "\n";
  text += "system: " + contents.system.system + "\n";
  text += "port: " + contents.device + "\n";
  for (const std::string& line : contents.system.port) text += "  " + line + "\n";
  text += "\nsteps:\n";
  for (const DiagnosisStep& step : contents.result.steps)
    text += "  " + DiagnosisLine(step, contents.device) + "\n";
  // The closing step is not among the result's steps, so it is made here from `ready`.
  text += "  " + DiagnosisLine(ResultStep(contents.result.ready), contents.device) + "\n";
  text += "\nphone: " + PhoneLine(contents.result) + "\n";
  const std::vector<const DiagnosisStep*> speeds = SpeedSteps(contents.result);
  text += "speeds tried:";
  if (speeds.empty()) text += " none";
  for (const DiagnosisStep* step : speeds) text += "\n  " + step->name + ": " + step->text;
  // This counts the whole trace, including lines that TraceText then leaves out.
  text += "\n\ntrace (" + std::to_string(contents.trace.size()) + " lines):\n";
  text = WithoutPrivateNames(std::move(text), privacy);
  const std::size_t room = kMostReportBytes > text.size() ? kMostReportBytes - text.size() : 0;
  return text + WithoutPrivateNames(TraceText(contents.trace, room), privacy);
}
