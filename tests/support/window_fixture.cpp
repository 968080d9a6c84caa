/*
 * Writes the settings file, builds the window on it with a chosen port list, and reads the file
 * back as sections, keys and values.
 */
#include "window_fixture.h"

#include <fstream>
#include <sstream>

WindowFixture::WindowFixture(const char* settingsText, std::vector<std::string> detectedPorts)
    : folder_(dir_.Path().string()),
      settingsPath_(folder_ + "/tarnvik.INI"),
      detected_(std::move(detectedPorts)) {
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // Open() runs.
  if (settingsText != nullptr) std::ofstream(settingsPath_, std::ios::binary) << settingsText;
}

TForm1& WindowFixture::Open() {
  window_ = std::make_unique<TForm1>(port_, settingsPath_, [this](std::vector<std::string>& list) {
    ++enumerateCalls_;
    // Reads detected_ at each call, so ports set later show up the next time the window asks.
    list.insert(list.end(), detected_.begin(), detected_.end());
  });
  return *window_;
}

// Needs an earlier Open(); window_ is null until then.
void WindowFixture::Close() { window_->close(); }

std::vector<SettingsLine> WindowFixture::ReadSettings() const {
  std::vector<SettingsLine> lines;
  std::ifstream file(settingsPath_, std::ios::binary);
  std::string line;
  std::string section;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const auto equals = line.find('=');
    // Only the first equals sign splits: "a=b=c" gives "a" and "b=c". Without one, the whole line
    // is the key and the value is empty.
    lines.push_back({section, line.substr(0, equals),
                     equals == std::string::npos ? std::string() : line.substr(equals + 1)});
  }
  return lines;
}
