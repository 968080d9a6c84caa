#include "screenshot/selected_dump_size.h"

#include "front_end/setup_page.h"

int SelectedDumpSize(const SetupPage& setup) {
  switch (setup.ColorDepthIndex()) {
    case 0:
      return 1040;
    case 1:
      return 8080;
    case 2:
      return 16160;
    default:
      return -1;
  }
}
