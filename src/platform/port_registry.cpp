#include "platform/port_registry.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/port_announcement.h"
#include "platform/port_folder.h"
#include "platform/port_name.h"
#include "platform/system_ttys.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// The first line of a small sysfs attribute, without its line break; nullopt when missing.
std::optional<std::string> ReadAttribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Device strings come from the hardware and link names from whoever made the link: neither
// may break the one line that an entry is.
std::string Printable(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return text;
}

std::string LinkTargetName(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  return ec ? std::string() : target.filename().string();
}

// The device path of a kernel tty: its DEVNAME from uevent, else its name with "!" standing
// for "/" as the kernel writes it.
std::string DevicePath(const fs::path& ttyDir, std::string name) {
  std::ifstream in(ttyDir / "uevent");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("DEVNAME=") && line.size() > 8) return "/dev/" + line.substr(8);
  }
  std::replace(name.begin(), name.end(), '!', '/');
  return "/dev/" + name;
}

struct Naming {
  std::string description;
  bool usb = false;  // a USB device was on the way up
};

// Walks from the tty's device up towards the root of the device tree, collecting what names it.
Naming Describe(const fs::path& ttyDir, const fs::path& sysfsRoot) {
  std::error_code ec;
  fs::path node = fs::canonical(ttyDir / "device", ec);
  if (ec) return {};
  const fs::path stop = fs::canonical(sysfsRoot, ec);

  std::optional<std::string> interfaceName, product, manufacturer, driver;
  for (int depth = 0; depth < 64 && !node.empty() && node != stop && node != node.parent_path();
       ++depth, node = node.parent_path()) {
    if (!interfaceName && fs::exists(node / "bInterfaceNumber", ec)) {
      interfaceName = ReadAttribute(node / "interface").value_or("");
    }
    if (!product && fs::exists(node / "idVendor", ec)) {
      product = ReadAttribute(node / "product").value_or("");
      manufacturer = ReadAttribute(node / "manufacturer").value_or("");
    }
    // Newer kernels put a generic "port" device of the serial-base bus between a UART and its
    // driver; that bus's drivers name nothing a person would recognise.
    if (!driver && fs::is_symlink(node / "driver", ec) &&
        LinkTargetName(node / "subsystem") != "serial-base") {
      driver = LinkTargetName(node / "driver");
    }
  }

  const bool usb = product.has_value();
  if (!product || product->empty()) {
    if (manufacturer && !manufacturer->empty()) return {Printable(*manufacturer), usb};
    return {Printable(driver.value_or("")), usb};
  }
  std::string text = *product;
  if (interfaceName && !interfaceName->empty() && *interfaceName != *product) {
    text += " - " + *interfaceName;
  }
  if (manufacturer && !manufacturer->empty()) text += " (" + *manufacturer + ")";
  return {Printable(text), usb};
}

// An rfcomm tty names its far end itself; its device, when connected, is the Bluetooth
// adapter, whose name would only mislead.
std::string BluetoothDescription(const fs::path& ttyDir) {
  std::string text = "Bluetooth";
  if (const auto address = ReadAttribute(ttyDir / "address"); address && !address->empty())
    text += " " + *address;
  if (const auto channel = ReadAttribute(ttyDir / "channel"); channel && !channel->empty())
    text += " channel " + *channel;
  return Printable(text);
}

// The character devices that are ttys: major number and first and last minor of each driver.
struct TtyRange {
  unsigned majorNumber;
  unsigned firstMinor;
  unsigned lastMinor;
};

std::optional<unsigned> Number(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A line in a form we do not know is skipped: it names no tty we could recognise.
std::vector<TtyRange> ReadTtyDrivers(const std::string& file) {
  std::vector<TtyRange> ranges;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (words.size() < 5) continue;
    // name, node, major, minor range ("a" or "a-b"), type; the name is the only free text.
    const auto majorNumber = Number(words[words.size() - 3]);
    const std::string& minors = words[words.size() - 2];
    const std::size_t dash = minors.find('-');
    const auto first = Number(minors.substr(0, dash));
    const auto last = dash == std::string::npos ? first : Number(minors.substr(dash + 1));
    if (majorNumber && first && last) ranges.push_back({*majorNumber, *first, *last});
  }
  return ranges;
}

bool IsTty(const struct stat& st, const std::vector<TtyRange>& ttys) {
  if (!S_ISCHR(st.st_mode)) return false;
  const unsigned maj = major(st.st_rdev);
  const unsigned min = minor(st.st_rdev);
  return std::any_of(ttys.begin(), ttys.end(), [&](const TtyRange& r) {
    return r.majorNumber == maj && min >= r.firstMinor && min <= r.lastMinor;
  });
}

std::string Folded(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

PortRegistry::PortRegistry()
    : sysfsRoot_("/sys"),
      announcedFolder_(AnnouncedPortsFolder()),
      ttyDriversFile_("/proc/tty/drivers"),
      procRoot_("/proc"),
      systemFolder_(true) {}

PortRegistry::PortRegistry(std::string sysfsRoot, std::string announcedFolder,
                           std::string ttyDriversFile, std::string procRoot)
    : sysfsRoot_(std::move(sysfsRoot)),
      announcedFolder_(std::move(announcedFolder)),
      ttyDriversFile_(std::move(ttyDriversFile)),
      procRoot_(std::move(procRoot)),
      systemFolder_(false) {}

std::string SerialPortInfo::Entry() const { return PortName::Entry(path, ShownDescription()); }

std::string SerialPortInfo::ShownDescription() const {
  if (systemUse.empty()) return description;
  return description.empty() ? systemUse : description + " (" + systemUse + ")";
}

std::vector<SerialPortInfo> PortRegistry::KernelPorts() const {
  std::vector<SerialPortInfo> ports;
  const SystemTtys systemTtys(sysfsRoot_, procRoot_);
  std::error_code ec;
  const fs::path classDir = fs::path(sysfsRoot_) / "class" / "tty";
  for (fs::directory_iterator it(classDir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path ttyDir = it->path();
    const std::string name = ttyDir.filename().string();
    if (name.starts_with("rfcomm")) {
      const std::string path = DevicePath(ttyDir, name);
      ports.push_back(
          {path, BluetoothDescription(ttyDir), PortKind::kBluetooth, systemTtys.UseOf(path)});
      continue;
    }
    std::error_code linkError;
    if (!fs::exists(ttyDir / "device", linkError)) continue;                          // virtual tty
    if (name.starts_with("ttyS") && ReadAttribute(ttyDir / "type") == "0") continue;  // no UART
    const Naming naming = Describe(ttyDir, sysfsRoot_);
    const std::string path = DevicePath(ttyDir, name);
    ports.push_back({path, naming.description, naming.usb ? PortKind::kUsb : PortKind::kBuiltIn,
                     systemTtys.UseOf(path)});
  }
  return ports;
}

std::vector<SerialPortInfo> PortRegistry::AnnouncedPorts() const {
  std::vector<SerialPortInfo> ports;
  const bool trusted =
      systemFolder_ ? AnnouncedPortsFolderIsTrusted() : IsPrivateFolder(announcedFolder_);
  if (!trusted) return ports;
  const std::vector<TtyRange> ttys = ReadTtyDrivers(ttyDriversFile_);

  std::error_code ec;
  for (fs::directory_iterator it(announcedFolder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    if (!it->is_symlink(linkError)) continue;
    const AnnouncementState announcement = CheckAnnouncement(it->path().string());
    if (!announcement.live) continue;  // its phone is gone (and so is the link now)
    fs::path target = fs::read_symlink(it->path(), linkError);
    if (linkError) continue;
    if (target.is_relative()) target = fs::path(announcedFolder_) / target;
    const std::string path = target.lexically_normal().string();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !IsTty(st, ttys)) continue;  // dangling, or no tty
    if (!PortName::CanBeNamed(path)) continue;
    ports.push_back({path, Printable(it->path().filename().string()), PortKind::kVirtualPhone, "",
                     announcement.process});
  }
  return ports;
}

std::vector<SerialPortInfo> PortRegistry::Ports() const {
  std::vector<SerialPortInfo> ports = KernelPorts();
  std::vector<SerialPortInfo> announced = AnnouncedPorts();
  ports.insert(ports.end(), std::make_move_iterator(announced.begin()),
               std::make_move_iterator(announced.end()));
  return ports;
}

std::vector<std::string> PortRegistry::Entries() const {
  std::vector<std::string> entries;
  for (const SerialPortInfo& port : Ports()) entries.push_back(port.Entry());
  // Equal texts but for case keep one fixed order, so the list does not change between runs.
  std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = Folded(a), fb = Folded(b);
    return fa != fb ? fa < fb : a < b;
  });
  return entries;
}

}  // namespace platform
