/*
 * Maps colour counts to entry indexes, and indexes to dump sizes in bytes.
 */
#include "screenshot/selected_dump_size.h"

#include "front_end/setup_page.h"

int SelectedDumpSize(const SetupPage& setup) { return DumpSizeFor(setup.ColorDepthIndex()); }

int ColorDepthIndexFor(int colours) {
  switch (colours) {
    case 2:
      return 0;
    case 256:
      return 1;
    case 4096:
      return 2;
    default:
      return -1;
  }
}

int DumpSizeFor(int index) {
  switch (index) {
    case 0:
      // A row of 101 bits pads to 13 bytes, and 13 * 80 is 1040.
      return 1040;
    case 1:
      return 8080;
    case 2:
      // Two bytes a pixel: 101 * 80 * 2.
      return 16160;
    default:
      return -1;
  }
}
