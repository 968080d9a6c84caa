// The port registry against a fake sysfs tree laid out as the kernel lays it out, and an
// announced-ports folder whose links point at real pseudo-terminals.

#include "platform/port_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fake_sysfs.h"
#include "platform/port_announcement.h"
#include "pty_pair.h"
#include "scratch_folder.h"
#include "tty_io.h"

namespace fs = std::filesystem;
using platform::PortKind;
using platform::PortRegistry;
using platform::SerialPortInfo;
using testing_support::FakeSysfs;
using testing_support::WriteFile;

namespace {

// Each tty built here must either match one line of the list at the end or be absent from it. The
// fixtures differ in where the naming strings sit: on the USB device, on its interface, or only in
// the driver bound along the way.
TEST(PortRegistryKernel, NamesEachRealPortAndLeavesOutTheRest) {
  testing_support::ScratchFolder temp;
  FakeSysfs sys(temp.Path() / "sys");

  // An FTDI adapter: usb-serial port device below the interface below the USB device.
  const fs::path ftdi =
      sys.Device("pci0000:00/usb1/1-1",
                 {{"idVendor", "0403"}, {"product", "FT232R USB UART"}, {"manufacturer", "FTDI"}});
  const fs::path ftdiIf = sys.Device("pci0000:00/usb1/1-1/1-1:1.0", {{"bInterfaceNumber", "00"}});
  // The tty's device sits two levels below the folder holding the product strings, so the lookup
  // has to climb past the port and the interface to reach them. ftdi_sio is bound at both levels
  // yet must not appear, because a product string wins over a driver name.
  const fs::path ftdiPort = sys.Device("pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0");
  sys.Bind(ftdiIf, "usb", "ftdi_sio");
  sys.Bind(ftdiPort, "usb-serial", "ftdi_sio");
  // DEVNAME comes third here, so reading only the first line of uevent would miss it.
  sys.Tty("ttyUSB0", ftdiPort, {{"uevent", "MAJOR=188\nMINOR=0\nDEVNAME=ttyUSB0"}});

  // A modem whose ACM interface names itself; the tty hangs off the interface.
  sys.Device("pci0000:00/usb1/1-2",
             {{"idVendor", "05c6"}, {"product", "Gobi Modem"}, {"manufacturer", "Qualcomm"}});
  // The interface string goes between product and maker, giving "Gobi Modem - NMEA (Qualcomm)".
  // The FTDI interface has no such string, and its entry has no dash.
  const fs::path acmIf = sys.Device("pci0000:00/usb1/1-2/1-2:1.2",
                                    {{"bInterfaceNumber", "02"}, {"interface", "NMEA"}});
  sys.Bind(acmIf, "usb", "cdc_acm");
  sys.Tty("ttyACM0", acmIf, {{"uevent", "DEVNAME=ttyACM0"}});

  // A cable without product or manufacturer strings: the driver names it.
  sys.Device("pci0000:00/usb1/1-3", {{"idVendor", "067b"}});
  const fs::path plIf = sys.Device("pci0000:00/usb1/1-3/1-3:1.0", {{"bInterfaceNumber", "00"}});
  const fs::path plPort = sys.Device("pci0000:00/usb1/1-3/1-3:1.0/ttyUSB1");
  sys.Bind(plPort, "usb-serial", "pl2303");
  sys.Tty("ttyUSB1", plPort, {{"uevent", "DEVNAME=ttyUSB1"}});

  // Control characters in a product string must not reach the entry.
  sys.Device("pci0000:00/usb1/1-4",
             {{"idVendor", "1234"}, {"product", "Evil\x1b[2J\tCable"}, {"manufacturer", ""}});
  // ESC and tab each become one space while the printable "[2J" stays, giving "Evil [2J Cable".
  // The empty manufacturer must not leave a pair of empty brackets.
  const fs::path evilIf = sys.Device("pci0000:00/usb1/1-4/1-4:1.0", {{"bInterfaceNumber", "00"}});
  sys.Bind(evilIf, "usb", "cdc_acm");
  sys.Tty("ttyACM1", evilIf, {{"uevent", "DEVNAME=ttyACM1"}});

  // Two UARTs: one behind the serial-base "port" device of newer kernels, one of the old
  // layout; an empty ttyS slot; an i.MX UART whose lower-case name sorts among the others.
  const fs::path pnp = sys.Device("pnp0/00:01");
  sys.Bind(pnp, "pnp", "serial");
  const fs::path ctrl = sys.Device("pnp0/00:01/00:01:0");
  sys.Bind(ctrl, "serial-base", "ctrl");
  // The two nearest drivers, port and ctrl, belong to the serial-base bus and say nothing about
  // the hardware. The expected name, serial, comes from the pnp device above them.
  const fs::path port = sys.Device("pnp0/00:01/00:01:0/00:01:0.0");
  sys.Bind(port, "serial-base", "port");
  sys.Tty("ttyS0", port, {{"type", "4"}, {"uevent", "DEVNAME=ttyS0"}});
  const fs::path platform8250 = sys.Device("platform/serial8250");
  sys.Bind(platform8250, "platform", "serial8250");
  sys.Tty("ttyS10", platform8250, {{"type", "4"}, {"uevent", "DEVNAME=ttyS10"}});
  // Same device and driver as ttyS10, so the type value 0 alone is what keeps this one out of the
  // list.
  sys.Tty("ttyS2", platform8250, {{"type", "0"}, {"uevent", "DEVNAME=ttyS2"}});
  const fs::path imx = sys.Device("soc/2020000.serial");
  sys.Bind(imx, "platform", "imx-uart");
  // This tty has no type attribute and is still listed: a missing type must not be read as type 0.
  sys.Tty("ttymxc0", imx, {{"uevent", "DEVNAME=ttymxc0"}});

  // A tty in a sub-folder of /dev, without a uevent: "!" stands for "/".
  const fs::path gadget = sys.Device("platform/gadget");
  sys.Bind(gadget, "platform", "g_serial");
  // With no DEVNAME to go by, the path has to come from the class folder's name: gs!0 becomes
  // /dev/gs/0.
  sys.Tty("gs!0", gadget);

  // Virtual ttys, and a tty whose device has gone (dangling link).
  sys.Tty("tty0", {});
  sys.Tty("console", {});
  const fs::path gone = sys.Device("platform/gone");
  // The uevent still gives a device name, so only the vanished device can keep this entry out. The
  // folder has to exist while the link to it is made and is removed afterwards.
  sys.Tty("ttyUSB9", gone, {{"uevent", "DEVNAME=ttyUSB9"}});
  fs::remove_all(gone);  // leaves class/tty/ttyUSB9 dangling

  const PortRegistry registry(sys.Root().string(), (temp.Path() / "no-folder").string());
  // Comparing the whole list checks the order and the absences too. ttymxc0 stands before ttyS0
  // because case is ignored; in byte order the small m would sort after both S and U.
  EXPECT_EQ(registry.Entries(), (std::vector<std::string>{
                                    "/dev/gs/0: g_serial",
                                    "/dev/ttyACM0: Gobi Modem - NMEA (Qualcomm)",
                                    "/dev/ttyACM1: Evil [2J Cable",
                                    "/dev/ttymxc0: imx-uart",
                                    "/dev/ttyS0: serial",
                                    "/dev/ttyS10: serial8250",
                                    "/dev/ttyUSB0: FT232R USB UART (FTDI)",
                                    "/dev/ttyUSB1: pl2303",
                                }));
}

// Bluetooth links count whether connected or not, and are named by their far end: a bound
// link has no device; a connected one hangs off the adapter, whose USB strings name the adapter.
TEST(PortRegistryKernel, EachPortSaysWhatKindOfLineItIs) {
  testing_support::ScratchFolder temp;
  FakeSysfs sys(temp.Path() / "sys");
  sys.Device("pci0000:00/usb1/1-1", {{"idVendor", "067b"}, {"product", "USB-Serial Controller"}});
  const fs::path plIf = sys.Device("pci0000:00/usb1/1-1/1-1:1.0", {{"bInterfaceNumber", "00"}});
  sys.Bind(plIf, "usb", "pl2303");
  sys.Tty("ttyUSB0", plIf, {{"uevent", "DEVNAME=ttyUSB0"}});
  sys.Device("pci0000:00/usb1/1-2", {{"idVendor", "0bda"}, {"product", "Bluetooth Radio"}});
  // The connected link sits below an adapter whose product is "Bluetooth Radio". Climbing to the
  // USB strings as for a cable would give that name and the kind kUsb, both wrong for rfcomm1.
  const fs::path hci = sys.Device("pci0000:00/usb1/1-2/1-2:1.0/bluetooth/hci0/hci0:12");
  // An empty path means no device. That leaves tty0 out in the test above, but an rfcomm tty is
  // listed all the same.
  sys.Tty("rfcomm0", {},
          {{"uevent", "DEVNAME=rfcomm0"}, {"address", "00:1a:2b:3c:4d:5e"}, {"channel", "1"}});
  sys.Tty("rfcomm1", hci,
          {{"uevent", "DEVNAME=rfcomm1"}, {"address", "00:0e:07:aa:bb:cc"}, {"channel", "3"}});
  // Without address and channel the description falls back to the bare word "Bluetooth".
  sys.Tty("rfcomm2", {}, {{"uevent", "DEVNAME=rfcomm2"}});
  const fs::path uart = sys.Device("platform/serial8250");
  sys.Bind(uart, "platform", "serial8250");
  sys.Tty("ttyS0", uart, {{"type", "4"}, {"uevent", "DEVNAME=ttyS0"}});

  // The test does not rely on any order from Ports(), so it sorts by path to line the result up
  // with the table below.
  std::vector<SerialPortInfo> ports =
      PortRegistry(sys.Root().string(), (temp.Path() / "no-folder").string()).Ports();
  std::sort(ports.begin(), ports.end(),
            [](const auto& a, const auto& b) { return a.path < b.path; });
  const struct {
    const char* path;
    const char* description;
    PortKind kind;
  } expected[] = {
      {"/dev/rfcomm0", "Bluetooth 00:1a:2b:3c:4d:5e channel 1", PortKind::kBluetooth},
      {"/dev/rfcomm1", "Bluetooth 00:0e:07:aa:bb:cc channel 3", PortKind::kBluetooth},
      {"/dev/rfcomm2", "Bluetooth", PortKind::kBluetooth},
      {"/dev/ttyS0", "serial8250", PortKind::kBuiltIn},
      {"/dev/ttyUSB0", "USB-Serial Controller", PortKind::kUsb},
  };
  // This must stop the test on a mismatch, since the loop indexes expected by the size of ports.
  ASSERT_EQ(ports.size(), std::size(expected));
  for (std::size_t i = 0; i < ports.size(); ++i) {
    EXPECT_EQ(ports[i].path, expected[i].path);
    EXPECT_EQ(ports[i].description, expected[i].description) << ports[i].path;
    EXPECT_EQ(ports[i].kind, expected[i].kind) << ports[i].path;
  }
}

TEST(PortRegistryKernel, NoSysfsMeansNoPorts) {
  testing_support::ScratchFolder temp;
  const PortRegistry registry((temp.Path() / "nothing").string(),
                              (temp.Path() / "nothing").string());
  EXPECT_TRUE(registry.Ports().empty());
}

// The announced ports: a folder of links that virtual phones make for their ptys.
class PortRegistryAnnounced : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = temp_.Path() / "ports";
    fs::create_directory(folder_);
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    // Only the pts driver counts as a tty here unless a test says otherwise.
    struct stat st {};
    ASSERT_EQ(stat(phone_.SlavePath().c_str(), &st), 0);
    ptsLine_ = "pty_slave            /dev/pts      " + std::to_string(major(st.st_rdev)) +
               " 0-1048575 pty:slave\n";
    WriteFile(drivers_, "serial               /dev/ttyS       4 64-111 serial\n" + ptsLine_);
  }
  PortRegistry Registry() const {
    return PortRegistry((temp_.Path() / "no-sysfs").string(), folder_.string(), drivers_.string());
  }
  // An announcement of a live phone: the link, and its lock held (by this process).
  void Link(const std::string& name, const fs::path& target) {
    fs::create_symlink(target, folder_ / name);
    auto lock = std::make_unique<platform::AnnouncementLock>();
    std::string error;
    ASSERT_TRUE(lock->Take((folder_ / name).string(), &error)) << error;
    locks_.push_back(std::move(lock));
  }

  testing_support::ScratchFolder temp_;
  fs::path folder_;
  fs::path drivers_ = temp_.Path() / "drivers";
  std::string ptsLine_;
  testing_support::PtyPair phone_;
  testing_support::PtyPair phone2_;
  std::vector<std::unique_ptr<platform::AnnouncementLock>> locks_;
};

TEST_F(PortRegistryAnnounced, ListsTheLinksToTtysOnly) {
  Link("virtual phone", phone_.SlavePath());
  Link("Virtual Phone 2", phone2_.SlavePath());
  Link("dangling", temp_.Path() / "gone");
  // /dev/null is a character device, but its major number is not in the drivers list, so being a
  // character device is not enough.
  Link("not a tty", "/dev/null");
  WriteFile(temp_.Path() / "plain", "x");
  Link("a plain file", temp_.Path() / "plain");
  WriteFile(folder_ / "not a link", "x");
  // The target behind this path is a working pty, so the colon alone keeps it out. Entries put a
  // colon between path and description.
  fs::create_symlink(phone_.SlavePath(), temp_.Path() / "with:colon");
  Link("colon in the path", temp_.Path() / "with:colon");
  // Points at the same pty as "virtual phone": two links to one tty give two ports. The newline in
  // the name becomes a space.
  Link("line\nbreak", phone_.SlavePath());

  std::vector<SerialPortInfo> ports = Registry().Ports();
  std::sort(ports.begin(), ports.end(),
            [](const auto& a, const auto& b) { return a.description < b.description; });
  // Three of the eight items in the folder remain. The sort is by bytes, so capital V comes first,
  // then l, then small v.
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].description, "Virtual Phone 2");
  EXPECT_EQ(ports[0].path, phone2_.SlavePath());
  EXPECT_EQ(ports[1].description, "line break");
  EXPECT_EQ(ports[2].description, "virtual phone");
  EXPECT_EQ(ports[2].path, phone_.SlavePath());
  for (const SerialPortInfo& port : ports) EXPECT_EQ(port.kind, PortKind::kVirtualPhone);
}

// A child process that takes the lock of the announcement at `link`, as a phone does, and
// waits to be killed.
pid_t LockingChild(const fs::path& link) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    platform::AnnouncementLock lock;
    const bool taken = lock.Take(link.string(), nullptr);
    if (write(ready[1], taken ? "y" : "n", 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 0;
  const bool taken = read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);
  if (!taken && pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

// The announcement of a phone that died (killed, so it could not clean up) counts no more,
// whatever its link points at now (in the worst case another program's pseudo-terminal under
// the same name), and the reader removes it.
TEST_F(PortRegistryAnnounced, ADeadPhonesAnnouncementIsRemovedNotListed) {
  const fs::path killed = folder_ / "virtual phone";
  const fs::path unlocked = folder_ / "virtual phone 2";
  const pid_t phone = LockingChild(killed);
  ASSERT_GT(phone, 0);
  fs::create_symlink(phone_.SlavePath(), killed);
  fs::create_symlink(phone2_.SlavePath(), unlocked);  // never locked by anyone

  const auto whileAlive = Registry().Ports();
  ASSERT_EQ(whileAlive.size(), 1u);
  EXPECT_EQ(whileAlive[0].path, phone_.SlavePath());
  EXPECT_EQ(whileAlive[0].servingProcess, phone);
  EXPECT_FALSE(fs::is_symlink(unlocked)) << "the reader left a stale announcement";

  ASSERT_EQ(kill(phone, SIGKILL), 0);
  ASSERT_EQ(waitpid(phone, nullptr, 0), phone);
  EXPECT_TRUE(fs::is_symlink(killed));
  EXPECT_TRUE(Registry().Ports().empty());
  EXPECT_FALSE(fs::is_symlink(killed));
  EXPECT_FALSE(fs::exists(platform::AnnouncementLockPath(killed.string())));

  // The name is free for the next phone.
  platform::AnnouncementLock next;
  std::string error;
  EXPECT_TRUE(next.Take(killed.string(), &error)) << error;
}

TEST_F(PortRegistryAnnounced, ALiveAnnouncementsNameIsNotTakenTwice) {
  Link("virtual phone", phone_.SlavePath());
  platform::AnnouncementLock second;
  std::string error = "unchanged";
  EXPECT_FALSE(second.Take((folder_ / "virtual phone").string(), &error));
  EXPECT_EQ(error, "") << "a taken name is no error: the phone tries the next one";
  EXPECT_EQ(Registry().Ports().size(), 1u);
}

TEST_F(PortRegistryAnnounced, ARelativeLinkIsTakenFromTheFolder) {
  fs::create_symlink(phone_.SlavePath(), temp_.Path() / "pty");
  Link("virtual phone", "../pty");
  const auto ports = Registry().Ports();
  ASSERT_EQ(ports.size(), 1u);
  // From the ports folder "../pty" leads to pty beside it, and the path is expected without the
  // "ports/.." detour. It is not followed further to the pty's own name, although pty is itself a
  // link.
  EXPECT_EQ(ports[0].path, (temp_.Path() / "pty").string());
}

TEST_F(PortRegistryAnnounced, TtysAreKnownByTheDriversList) {
  Link("virtual phone", phone_.SlavePath());
  // The link still leads to a real terminal, but without the pts line its major number is unknown
  // and the port disappears.
  WriteFile(drivers_, "serial               /dev/ttyS       4 64-111 serial\n");
  EXPECT_TRUE(Registry().Ports().empty());
  // Lines that do not parse, and empty ones, are passed over without losing the good line after
  // them. Once the list is removed, no announced port counts.
  WriteFile(drivers_, "garbage\n\n" + ptsLine_);
  EXPECT_EQ(Registry().Ports().size(), 1u);
  fs::remove(drivers_);
  EXPECT_TRUE(Registry().Ports().empty());
}

TEST_F(PortRegistryAnnounced, OnlyAPrivateFolderCounts) {
  Link("virtual phone", phone_.SlavePath());
  // The folder itself is private and would be accepted; reaching it through a link is what makes
  // it count for nothing.
  const fs::path linkToFolder = temp_.Path() / "link-to-ports";
  fs::create_directory_symlink(folder_, linkToFolder);
  EXPECT_TRUE(
      PortRegistry((temp_.Path() / "no-sysfs").string(), linkToFolder.string(), drivers_.string())
          .Ports()
          .empty());

  // What decides is write permission for group or others, the bits 022: 0755 has neither and is
  // listed, 0770 has the group's and 0702 the others'. Read access for others does no harm.
  const struct {
    mode_t mode;
    bool listed;
  } modes[] = {{0700, true}, {0755, true}, {0777, false}, {0770, false}, {0702, false}};
  for (const auto& m : modes) {
    ASSERT_EQ(chmod(folder_.c_str(), m.mode), 0);
    EXPECT_EQ(Registry().Ports().size(), m.listed ? 1u : 0u) << std::oct << m.mode;
  }
  // Back to an accepted mode, so that in the next check the foreign owner is the only reason for
  // an empty list.
  ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
  if (geteuid() == 0) {  // only root can give the folder to someone else
    ASSERT_EQ(chown(folder_.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(Registry().Ports().empty());
  }
}

TEST_F(PortRegistryAnnounced, EntriesJoinBothSourcesSortedWithoutRegardToCase) {
  FakeSysfs sys(temp_.Path() / "sys");
  const fs::path uart = sys.Device("platform/serial8250");
  sys.Bind(uart, "platform", "serial8250");
  sys.Tty("ttyS0", uart, {{"type", "4"}, {"uevent", "DEVNAME=ttyS0"}});
  // Byte order would put "ttyB" before "ttya".
  fs::create_symlink(phone_.SlavePath(), temp_.Path() / "ttyB");
  fs::create_symlink(phone2_.SlavePath(), temp_.Path() / "ttya");
  Link("virtual phone", temp_.Path() / "ttyB");
  Link("virtual phone 2", temp_.Path() / "ttya");

  // Sorting is by the whole path, so /dev/ttyS0 comes first only if the scratch folder's path
  // sorts after /dev, as one under /tmp does.
  const std::string base = temp_.Path().string();
  EXPECT_EQ(PortRegistry(sys.Root().string(), folder_.string(), drivers_.string()).Entries(),
            (std::vector<std::string>{"/dev/ttyS0: serial8250", base + "/ttya: virtual phone 2",
                                      base + "/ttyB: virtual phone"}));
}

// The ports the system uses: its consoles, from either list, and a login's terminal, from the
// processes' controlling terminals. Real pseudo-terminals stand in for the UARTs.
class PortRegistrySystemUse : public testing::Test {
 protected:
  // A built-in port whose device is `pty`'s slave, as /dev/<name>.
  void AddUart(const std::string& ttyName, const testing_support::PtyPair& pty) {
    const fs::path uart = sys_.Device("platform/serial8250." + ttyName);
    sys_.Bind(uart, "platform", "serial8250");
    sys_.Tty(ttyName, uart, {{"type", "4"}, {"uevent", "DEVNAME=" + pty.SlavePath().substr(5)}});
  }
  std::vector<SerialPortInfo> Ports(const std::string& procRoot) const {
    return PortRegistry(sys_.Root().string(), (temp_.Path() / "none").string(), "/proc/tty/drivers",
                        procRoot)
        .Ports();
  }
  static std::string UseOf(const std::vector<SerialPortInfo>& ports, const std::string& path) {
    for (const SerialPortInfo& port : ports)
      if (port.path == path) return port.systemUse;
    return "(not listed)";
  }

  testing_support::ScratchFolder temp_;
  FakeSysfs sys_{temp_.Path() / "sys"};
  testing_support::PtyPair console_;
  testing_support::PtyPair free_;
};

TEST_F(PortRegistrySystemUse, ConsolesFromEitherListAreMarked) {
  AddUart("ttyS0", console_);
  AddUart("ttyS1", free_);
  const std::string name = console_.SlavePath().substr(5);  // "pts/N"
  const struct {
    const char* source;
    std::string active;        // <sysfs>/class/tty/console/active
    std::string procConsoles;  // <proc>/consoles
  } cases[] = {
      {"active consoles", "tty0 " + name + "\n", ""},
      {"registered consoles", "tty0\n", name + "                -W- (EC  p a)    136:3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    WriteFile(sys_.Root() / "class/tty/console/active", c.active);
    const fs::path proc = temp_.Path() / "proc";
    WriteFile(proc / "consoles", c.procConsoles);
    const auto ports = Ports(proc.string());
    EXPECT_EQ(UseOf(ports, console_.SlavePath()), "the system console");
    EXPECT_EQ(UseOf(ports, free_.SlavePath()), "");
    fs::remove_all(proc);
  }
  // The list shows the use after the description.
  WriteFile(sys_.Root() / "class/tty/console/active", name + "\n");
  const auto entries = PortRegistry(sys_.Root().string(), (temp_.Path() / "none").string(),
                                    "/proc/tty/drivers", (temp_.Path() / "no-proc").string())
                           .Entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(),
                      console_.SlavePath() + ": serial8250 (the system console)"),
            entries.end());
}

TEST_F(PortRegistrySystemUse, ALoginsTerminalIsMarked) {
  testing_support::PtyPair login;
  AddUart("ttyS0", login);
  AddUart("ttyS1", free_);
  // A session leader that opens a tty makes it its controlling terminal, as a getty does.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t getty = fork();
  if (getty == 0) {
    close(ready[0]);
    const bool ok = setsid() > 0 && open(login.SlavePath().c_str(), O_RDWR) >= 0;
    if (write(ready[1], ok ? "y" : "n", 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char answer = 0;
  const bool started = read(ready[0], &answer, 1) == 1 && answer == 'y';
  close(ready[0]);

  const auto ports = Ports("/proc");
  kill(getty, SIGKILL);
  waitpid(getty, nullptr, 0);
  ASSERT_TRUE(started);
  const std::string use = UseOf(ports, login.SlavePath());
  EXPECT_EQ(use.rfind("a login (", 0), 0u) << use;
  EXPECT_NE(use.find(", process " + std::to_string(getty) + ")"), std::string::npos) << use;
  EXPECT_EQ(UseOf(ports, free_.SlavePath()), "");
}

}  // namespace
