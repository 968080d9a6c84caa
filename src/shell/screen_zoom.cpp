/*
 * Converts the zoom between its stored text and number, and works out the factor to draw at.
 */
#include "shell/screen_zoom.h"

#include <algorithm>
#include <cctype>

std::string ZoomText(int zoom) { return zoom == kFitZoom ? "fit" : std::to_string(zoom); }

int ZoomFromText(const std::string& text) {
  std::string word;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (word == "fit") return kFitZoom;
  // "10" has two characters, so it gives the default.
  if (word.size() == 1 && word[0] >= '1' && word[0] <= '0' + kMaxZoom) return word[0] - '0';
  return kDefaultZoom;
}

int ZoomFactor(int zoom, int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
  if (zoom != kFitZoom) return zoom;
  if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
  // A 500 x 400 area and a 101 x 80 picture give min(4, 5) = 4.
  return std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
}
