#pragma once
// The size of the screen dump for the colour depth chosen on the capture page. The user's
// choice alone sets it; the display type the phone reports is only logged.

class SetupPage;

// Entry 0 "(black / white) (101 * 80)": 1040; entry 1 "256 (101 * 80) (S55)": 8080; entry 2
// "4096 (101 * 80) (SL55, M55, A60, C60, ...)": 16160; no entry or any other: -1.
int SelectedDumpSize(const SetupPage& setup);

// The dump size of colour-depth entry `index` by the same rule.
int DumpSizeFor(int index);

// The colour-depth entry for a display of `colours` colours: 2 gives 0, 256 gives 1, 4096
// gives 2; any other count -1 (no depth this program decodes).
int ColorDepthIndexFor(int colours);
