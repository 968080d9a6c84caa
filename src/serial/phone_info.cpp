#include "serial/phone_info.h"

#include <string>

#include "front_end/connection_panel.h"
#include "serial/tat_command.h"

void RereadPhoneInfo(TATCommand& port, ConnectionPanel& panel) {
  panel.ShowLinkActive();

  std::string model = port.GetModel();
  panel.SetModelCaption(model);
  std::string version = port.GetRevision();
  panel.SetVersionCaption(version);

  // The phone may have been busy with the first query; each gets one more chance.
  if (model == "error") {
    model = port.GetModel();
    panel.SetModelCaption(model);
  }
  if (version == "error") {
    version = port.GetRevision();
    panel.SetVersionCaption(version);
  }

  if (model != "error" && version != "error") {
    panel.SetApplicationTitle("Screenshot " + model + " v" + version);
  } else {
    panel.SetApplicationTitle("Tarnvik");
  }
}
