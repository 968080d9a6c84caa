#include "serial/phone_info.h"

#include <string>

#include "core/front_end.h"
#include "serial/tat_command.h"

void RereadPhoneInfo(TATCommand& port, FrontEnd& ui) {
  ui.ShowLinkActive();

  std::string model = port.GetModel();
  ui.SetModelCaption(model);
  std::string version = port.GetRevision();
  ui.SetVersionCaption(version);

  // The phone may have been busy with the first query; each gets one more chance.
  if (model == "error") {
    model = port.GetModel();
    ui.SetModelCaption(model);
  }
  if (version == "error") {
    version = port.GetRevision();
    ui.SetVersionCaption(version);
  }

  if (model != "error" && version != "error") {
    ui.SetApplicationTitle("Screenshot " + model + " v" + version);
  } else {
    ui.SetApplicationTitle("Tarnvik");
  }
}
