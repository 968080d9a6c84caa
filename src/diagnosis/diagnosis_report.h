#pragma once
// The report of a diagnosis: one plain-text file a user attaches to a bug report, and that
// becomes a recorded session of the test suite (tests/sessions/README). Its first lines say
// what it holds, so that the user can check it before sending it; then the program's version,
// the system and the port (system_facts.h), each step with its result, the phone's model and
// firmware (or that nothing answered, and what was tried), the line speeds tried, and the wire
// trace of the whole diagnosis in the --trace format. It holds no path under the user's home
// folder ("~" in its place) and not the user's name ("<user>"), and stays under
// kMostReportBytes: a longer trace keeps its first and last lines and says how many it left out.

#include <cstddef>
#include <string>
#include <vector>

#include "diagnosis/diagnosis.h"
#include "diagnosis/system_facts.h"

inline constexpr std::size_t kMostReportBytes = 200 * 1024;

// What is taken out of a report: the home folder and the user's name.
struct ReportPrivacy {
  std::string home;  // "/home/anna"; empty or "/": nothing replaced
  std::string user;  // "anna"; replaced where it stands as a word of its own
};
// This process's user (POSIX: $HOME, else the password database; the browser build: none).
ReportPrivacy ThisUsersPrivacy();
// `text` with `privacy`'s home folder as "~" and the user's name as "<user>".
std::string WithoutPrivateNames(std::string text, const ReportPrivacy& privacy);

struct ReportContents {
  std::string program;  // "tarnvik-cli 1.0.2.0"
  SystemFacts system;
  std::string device;
  DiagnosisResult result;
  std::vector<std::string> trace;  // the wire trace's lines
};

// What a report of `diagnosis`'s last run says (run with SetKeepTrace for its trace);
// `program` the program's name and version.
ReportContents ContentsOf(const Diagnosis& diagnosis, const DiagnosisResult& result,
                          const std::string& program);

// The report's text, private names taken out, at most kMostReportBytes long.
std::string DiagnosisReportText(const ReportContents& contents, const ReportPrivacy& privacy);
