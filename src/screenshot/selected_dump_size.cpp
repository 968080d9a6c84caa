#include "screenshot/selected_dump_size.h"

#include "core/front_end.h"

int SelectedDumpSize(FrontEnd& ui) {
  switch (ui.ColorDepthIndex()) {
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
