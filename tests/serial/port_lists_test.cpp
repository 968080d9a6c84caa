// The lists of the setup page that TCommPort fills: the port entries and the line-setting
// choices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/port_announcement.h"
#include "platform/port_folder.h"
#include "private_runtime_folder.h"
#include "pty_pair.h"
#include "serial/tcomm_port.h"

namespace fs = std::filesystem;

namespace {

using FillFunction = void (*)(std::vector<std::string>&);

TEST(PortLists, EachFillReplacesTheListWithItsChoices) {
  const struct {
    const char* name;
    FillFunction fill;
    std::vector<std::string> texts;
  } lists[] = {
      {"baud rate",
       &TCommPort::FillBaudRateList,
       {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800",
        "921600", "1843200", "3686400"}},
      {"parity", &TCommPort::FillParityList, {"none", "even", "odd", "mark", "space"}},
      {"stop bits", &TCommPort::FillStopBitsList, {"1", "1.5", "2"}},
      {"data bits", &TCommPort::FillDataBitsList, {"4", "5", "6", "7", "8"}},
  };
  for (const auto& list : lists) {
    // The old entries show that a fill clears the list first; a fill that appended would leave
    // them in front.
    std::vector<std::string> items = {"left over", "from before"};
    list.fill(items);
    EXPECT_EQ(items, list.texts) << list.name;
  }
  std::vector<std::string> baud;
  TCommPort::FillBaudRateList(baud);
  // Positions count from 0, so 7 is the eighth rate. Adding a rate before it would shift what a
  // stored position means.
  EXPECT_EQ(baud.at(7), "115200");  // the settings file's default position
}

// EnumeratePorts reads the system's own sources: a virtual phone announced in a private
// runtime folder made for this test, beside whatever ports the machine has.
class EnumeratePortsTest : public testing::Test {
 protected:
  // The private folder must exist first, because the folder for announced ports is created after
  // it and belongs inside it. A failed assertion here keeps the test body from running.
  void SetUp() override {
    ASSERT_FALSE(runtime_.Path().empty());
    std::string error;
    ASSERT_TRUE(platform::EnsureAnnouncedPortsFolder(&error)) << error;
  }

  // Each test gets a fixture of its own, so links made in one test are not seen by the next.
  testing_support::PrivateRuntimeFolder runtime_;
};

TEST_F(EnumeratePortsTest, AppendsSortedEntriesAfterTheListsOwn) {
  testing_support::PtyPair phone;
  const fs::path link = fs::path(platform::AnnouncedPortsFolder()) / "virtual phone";
  fs::create_symlink(phone.SlavePath(), link);
  platform::AnnouncementLock live;  // held as a running phone holds it
  std::string error;
  ASSERT_TRUE(live.Take(link.string(), &error)) << error;

  TCommPort port;
  std::vector<std::string> list = {"zz first", "COM1"};
  port.EnumeratePorts(list);

  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], "zz first");
  EXPECT_EQ(list[1], "COM1");
  const std::vector<std::string> appended(list.begin() + 2, list.end());
  EXPECT_NE(std::find(appended.begin(), appended.end(), phone.SlavePath() + ": virtual phone"),
            appended.end());
  EXPECT_TRUE(std::is_sorted(appended.begin(), appended.end(), [](std::string a, std::string b) {
    for (std::string* s : {&a, &b}) {
      std::transform(s->begin(), s->end(), s->begin(),
                     [](unsigned char c) { return std::tolower(c); });
    }
    return a < b;
  }));
  EXPECT_FALSE(port.IsConfigured());
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(EnumeratePortsTest, AFolderOthersCanWriteToIsIgnored) {
  testing_support::PtyPair phone;
  const fs::path folder = platform::AnnouncedPortsFolder();
  fs::create_symlink(phone.SlavePath(), folder / "planted");
  platform::AnnouncementLock live;  // it would count in a private folder
  std::string error;
  ASSERT_TRUE(live.Take((folder / "planted").string(), &error)) << error;
  fs::permissions(folder, fs::perms::all);  // 0777

  std::vector<std::string> list;
  TCommPort().EnumeratePorts(list);
  for (const std::string& entry : list) EXPECT_EQ(entry.find("planted"), std::string::npos);
}

}  // namespace
