/*
 * Turns the text of a tour into a checked list of steps, or into one error and no steps.
 * ReadTourFile loads the file and hands its text to ParseTour, which goes line by line and has
 * ReadStep split and check each step. Between these functions an empty string means no problem; a
 * bad step's message gains its line number, then the path, on the way up.
 */
#include "cli/tour_file.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "serial/keypad_keys.h"

namespace {

std::string Trimmed(const std::string& text) {
  // CR counts as a blank because the file is read in binary mode, so lines ending in CR LF still
  // carry it here.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// The step on one line, or the problem with it.
std::string ReadStep(const std::string& line, TourStep& step) {
  // Only the first colon splits; later ones stay in the keys for CheckKeys to judge.
  const auto colon = line.find(':');
  if (colon == std::string::npos) return "\"NAME: KEYS\" expected";
  step.name = Trimmed(line.substr(0, colon));
  step.keys = Trimmed(line.substr(colon + 1));
  if (step.name.empty()) return "a step needs a name before the colon";
  for (const char c : step.name)
    if (!IsNameCharacter(c))
      return "the name \"" + step.name + "\" may hold only letters, digits, - and _";
  if (const KeysCheck check = CheckKeys(step.keys); !check.valid) return check.error;
  return {};
}

}  // namespace

TourFile ParseTour(const std::string& text) {
  TourFile tour;
  std::istringstream lines(text);
  std::string line;
  std::set<std::string> names;
  // Skipped lines are counted too, so the number matches what an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    TourStep step;
    std::string problem = ReadStep(content, step);
    // The name is recorded only for a step that passed ReadStep; insert reports false for a
    // duplicate.
    if (problem.empty() && !names.insert(step.name).second)
      problem = "the name \"" + step.name + "\" is taken by an earlier step";
    if (!problem.empty()) {
      tour.error = "line " + std::to_string(number) + ": " + problem;
      tour.steps.clear();
      return tour;
    }
    tour.steps.push_back(step);
  }
  if (tour.steps.empty()) tour.error = "the tour has no steps";
  return tour;
}

TourFile ReadTourFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return {{}, "cannot read the tour " + path};
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) return {{}, "cannot read the tour " + path};
  TourFile tour = ParseTour(text.str());
  if (!tour.error.empty()) tour.error = path + ": " + tour.error;
  return tour;
}
