#pragma once
// The zoom of the phone screen window: a whole factor from 1 to 8, or "fit" (the largest whole
// factor at which the picture fits the window, at least 1). Stored in the settings file as the
// factor's digits or "fit".

#include <string>

inline constexpr int kFitZoom = 0;
inline constexpr int kMaxZoom = 8;
inline constexpr int kDefaultZoom = 4;

// "1" to "8", or "fit".
std::string ZoomText(int zoom);
// The zoom a stored text names ("fit" in any case, or 1 to 8 with blanks around); kDefaultZoom
// for anything else.
int ZoomFromText(const std::string& text);
// The factor a zoom shows a `pictureWidth` x `pictureHeight` picture at in an area of
// `areaWidth` x `areaHeight`: the zoom itself, or for "fit" the largest that fits (at least 1).
int ZoomFactor(int zoom, int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);
