#include "serial/phone_info.h"

#include <string>

#include "front_end/phone_identity.h"
#include "serial/tat_command.h"

std::string RereadPhoneInfo(TATCommand& port, PhoneIdentity& identity) {
  std::string model = port.GetModel();
  identity.SetModelCaption(model);
  std::string version = port.GetRevision();
  identity.SetVersionCaption(version);

  // The phone may have been busy with the first query; each gets one more chance.
  if (model == "error") {
    model = port.GetModel();
    identity.SetModelCaption(model);
  }
  if (version == "error") {
    version = port.GetRevision();
    identity.SetVersionCaption(version);
  }

  if (model != "error" && version != "error") return "Screenshot " + model + " v" + version;
  return kNoPhoneInfoTitle;
}
