// The announcement in the port folder: it appears with the phone, numbered when several run,
// points at the device, and goes when the phone stops; a leftover of a killed phone is reused.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "phone/virtual_phone.h"
#include "platform/port_folder.h"
#include "private_runtime_folder.h"

namespace phone_test {
namespace {

namespace fs = std::filesystem;

std::string LinkTarget(const std::string& path) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(path, ec);
  return ec ? std::string() : target.string();
}

// A private runtime folder for the test, so that the announcements of phones that other
// programs run on this machine stay out of it.
class AnnouncementTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(runtime_.Path().empty()); }
  std::string Folder() const { return platform::AnnouncedPortsFolder(); }

  testing_support::PrivateRuntimeFolder runtime_;
};

TEST_F(AnnouncementTest, AppearsNumberedAndGoesWithThePhone) {
  phone::PhoneOptions options;
  options.announce = true;
  auto first = std::make_unique<phone::VirtualPhone>(options);
  phone::VirtualPhone second(options);
  ASSERT_TRUE(first->Start());
  ASSERT_TRUE(second.Start());

  const std::string firstLink = Folder() + "/virtual phone";
  const std::string secondLink = Folder() + "/virtual phone 2";
  EXPECT_EQ(first->AnnouncementPath(), firstLink);
  EXPECT_EQ(second.AnnouncementPath(), secondLink);
  EXPECT_EQ(LinkTarget(firstLink), first->DevicePath());
  EXPECT_EQ(LinkTarget(secondLink), second.DevicePath());
  EXPECT_TRUE(platform::AnnouncedPortsFolderIsTrusted());

  first->Stop();
  EXPECT_FALSE(fs::is_symlink(firstLink));
  EXPECT_TRUE(fs::is_symlink(secondLink));
  // The freed name is taken by the next phone.
  phone::VirtualPhone third(options);
  ASSERT_TRUE(third.Start());
  EXPECT_EQ(third.AnnouncementPath(), firstLink);
  first.reset();
  EXPECT_EQ(LinkTarget(firstLink), third.DevicePath()) << "a stopped phone removed a link "
                                                          "that is no longer its own";
}

TEST_F(AnnouncementTest, ALeftoverOfAKilledPhoneIsReused) {
  std::string error;
  ASSERT_TRUE(platform::EnsureAnnouncedPortsFolder(&error)) << error;
  const std::string leftover = Folder() + "/virtual phone";
  ASSERT_EQ(symlink("/dev/pts/no-such-device", leftover.c_str()), 0);
  phone::PhoneOptions options;
  options.announce = true;
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  EXPECT_EQ(phone.AnnouncementPath(), leftover);
  EXPECT_EQ(LinkTarget(leftover), phone.DevicePath());
}

TEST_F(AnnouncementTest, NoAnnouncementUnlessAsked) {
  phone::VirtualPhone phone;
  ASSERT_TRUE(phone.Start());
  EXPECT_EQ(phone.AnnouncementPath(), "");
  EXPECT_FALSE(fs::exists(Folder() + "/virtual phone"));
}

}  // namespace
}  // namespace phone_test
