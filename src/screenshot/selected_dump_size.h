#pragma once
// The size of the screen dump for the colour depth chosen on the capture page. The user's
// choice alone sets it; the display type the phone reports is only logged.

class SetupPage;

// Entry 0 "(black / white) (101 * 80)": 1040; entry 1 "256 (101 * 80) (S55)": 8080; entry 2
// "4096 (101 * 80) (SL55, M55, A60, C60, ...)": 16160; no entry or any other: -1.
int SelectedDumpSize(const SetupPage& setup);
