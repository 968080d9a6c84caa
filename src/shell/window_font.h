#pragma once
// The window's font: the closest match to "MS Sans Serif" 8 pt (11 pixels high) whose texts fit
// the window's fixed boxes. In order of preference:
//  1. Wine's "MS Sans Serif" outline font with its 11-pixel bitmaps (package fonts-wine), found
//     under the system's data folders. Its widths match the original's.
//  2. "DejaVu Sans Condensed" at 11 pixels, narrow enough for every fixed box.
// Wine's sserife.fon is not taken: Qt renders that bitmap font with fixed-pitch advances, too
// wide for the check boxes.

#include <QFont>

QFont WindowFont();
