// The doctor's advice for a device the user may not open fits its mode and owner: joining the
// group helps only when that group may read and write it and is not root's.

#include "diagnosis/permission_advice.h"

#include <gtest/gtest.h>

namespace diagnosis_testing {
namespace {

// Describes a device without touching a real one. The path is fixed because the expected commands
// name it; ownedByUser and inGroupListed are not set here, so a case that needs one sets it
// afterwards.
DeviceNode Node(const char* mode, const char* owner, const char* group) {
  DeviceNode node;
  node.path = "/dev/ttyUSB0";
  node.characterDevice = true;
  node.mode = mode;
  node.owner = owner;
  node.group = group;
  return node;
}

TEST(PermissionAdvice, FitsTheDevicesModeAndOwner) {
  struct Case {
    DeviceNode node;
    const char* problem;
    const char* advice;
  };
  DeviceNode addedLater = Node("crw-rw----", "root", "dialout");
  // Mode, owner and group are those of the first case below: this flag alone turns the advice from
  // usermod into logging in again.
  addedLater.inGroupListed = true;
  DeviceNode mine = Node("c---------", "pat", "pat");
  mine.ownedByUser = true;
  // A named string, because three cases point into it through c_str() and it must outlive them.
  // They are three ways in which joining the group would not help: the group has no rights
  // (crw-------), it is root's (root:root), or it may only read (crw-r-----).
  const std::string handOver =
      "give it to the group dialout: sudo chgrp dialout /dev/ttyUSB0 && sudo chmod g+rw "
      "/dev/ttyUSB0 (a udev rule with GROUP=\"dialout\", MODE=\"0660\" keeps it so), and be in "
      "that group";
  const Case cases[] = {
      {Node("crw-rw----", "root", "dialout"),
       "denied (crw-rw---- root:dialout); you are not in the group dialout",
       "sudo usermod -aG dialout $USER, then log in again"},
      {addedLater, "denied (crw-rw---- root:dialout); you were added to dialout after this login",
       "log out and in again"},
      {Node("crw-------", "root", "root"),
       "denied (crw------- root:root); only root may read and write it", handOver.c_str()},
      {Node("crw-rw----", "root", "root"),
       "denied (crw-rw---- root:root); only root may read and write it", handOver.c_str()},
      {Node("crw-r-----", "root", "uucp"),
       "denied (crw-r----- root:uucp); only root may read and write it", handOver.c_str()},
      {mine, "denied (c--------- pat:pat); it is yours, but without read and write permission",
       "chmod u+rw /dev/ttyUSB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.mode + " " + c.node.group);
    const PermissionAdvice advice = AdviseOnPermission(c.node);
    EXPECT_EQ(advice.problem, c.problem);
    EXPECT_EQ(advice.advice, c.advice);
  }
}

}  // namespace
}  // namespace diagnosis_testing
