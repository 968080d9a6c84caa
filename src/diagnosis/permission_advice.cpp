#include "diagnosis/permission_advice.h"

namespace {

// The group of a serial device on Debian, the one to hand a device over to.
constexpr char kSerialGroup[] = "dialout";

bool GroupMayReadWrite(const DeviceNode& node) {
  return node.mode.size() >= 7 && node.mode[4] == 'r' && node.mode[5] == 'w';
}

}  // namespace

PermissionAdvice AdviseOnPermission(const DeviceNode& node) {
  const std::string denied = "denied (" + node.mode + " " + node.owner + ":" + node.group + "); ";
  if (node.ownedByUser)
    return {denied + "it is yours, but without read and write permission",
            "chmod u+rw " + node.path};
  // A group that may not read and write it, or root's own, is no way in: the device needs a
  // group that is meant for users first.
  if (!GroupMayReadWrite(node) || node.group == "root" || node.group.empty()) {
    const std::string who = node.owner.empty() ? "its owner" : node.owner;
    return {denied + "only " + who + " may read and write it",
            "give it to the group " + std::string(kSerialGroup) + ": sudo chgrp " + kSerialGroup +
                " " + node.path + " && sudo chmod g+rw " + node.path +
                " (a udev rule with GROUP=\"" + kSerialGroup +
                "\", MODE=\"0660\" keeps it so), and be in that group"};
  }
  if (node.inGroupListed && !node.inGroupNow)
    return {denied + "you were added to " + node.group + " after this login",
            "log out and in again"};
  return {denied + "you are not in the group " + node.group,
          "sudo usermod -aG " + node.group + " $USER, then log in again"};
}
