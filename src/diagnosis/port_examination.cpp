/*
 * Collects facts about a serial device from stat(), the user and group databases, /proc and /sys.
 * The lookups are independent of each other and may be called in any order. Each result starts
 * from its default values and is filled in as far as the system answers, so a missing device or an
 * absent /sys entry shows up as empty fields. Devices and their holders are matched by what a path
 * resolves to, so links work as names.
 */
#include "diagnosis/port_examination.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A file that is missing or unreadable gives an empty string. The line end that /proc and /sys put
// after a value is dropped, so results can be compared directly.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string ModeText(mode_t mode) {
  std::string text = S_ISCHR(mode) ? "c" : S_ISDIR(mode) ? "d" : "-";
  const char letters[] = "rwx";
  // Bit 8 is the owner's read bit and bit 0 the others' execute bit; (8 - bit) % 3 cycles through
  // r, w, x. A character device with mode 0660 becomes "crw-rw----".
  for (int bit = 8; bit >= 0; --bit) text += (mode & (1u << bit)) ? letters[(8 - bit) % 3] : '-';
  return text;
}

bool AmongProcessGroups(gid_t gid) {
  // The effective group is tested separately because getgroups() need not include it.
  if (getegid() == gid) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // The first call asked for the count, this one fills the list. On failure it returns -1 and the
  // loop does not run.
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  return false;
}

// Asks the databases, not the running process: after a user is added to a group this is true at
// once, while AmongProcessGroups stays false until a new login.
bool ListedInGroup(const struct group& group) {
  const struct passwd* user = getpwuid(getuid());
  if (user == nullptr) return false;
  // A user's primary group is recorded in the password entry and is often absent from the group's
  // member list.
  if (user->pw_gid == group.gr_gid) return true;
  for (char** member = group.gr_mem; *member != nullptr; ++member)
    if (user->pw_name == std::string(*member)) return true;
  return false;
}

bool IsPid(const std::string& name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

DeviceNode ExamineDeviceNode(const std::string& path) {
  DeviceNode node;
  node.path = path;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    // Saved before any other call can overwrite errno.
    node.statErrno = errno;
    return node;
  }
  node.characterDevice = S_ISCHR(st.st_mode);
  node.mayReadWrite = access(path.c_str(), R_OK | W_OK) == 0;
  node.mode = ModeText(st.st_mode);
  if (const struct passwd* owner = getpwuid(st.st_uid)) node.owner = owner->pw_name;
  node.ownedByUser = st.st_uid == geteuid();
  if (const struct group* group = getgrgid(st.st_gid)) {
    node.group = group->gr_name;
    node.inGroupListed = ListedInGroup(*group);
  }
  node.inGroupNow = AmongProcessGroups(st.st_gid);
  return node;
}

std::vector<HoldingProcess> ProcessesHolding(const std::string& path) {
  std::vector<HoldingProcess> holders;
  // The device itself, not its name: a container's /dev/pts/0 is another device than the
  // host's, and a link names the same device as its target.
  struct stat device {};
  if (stat(path.c_str(), &device) != 0) return holders;
  const std::string self = std::to_string(getpid());
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    const std::string pid = process.path().filename().string();
    // /proc also holds entries such as "self" and "meminfo"; only all-digit names are processes.
    if (!IsPid(pid) || pid == self) continue;
    // A process whose fd folder may not be read sets this code and gives an empty loop, so the
    // scan goes on to the next one.
    std::error_code denied;
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", denied)) {
      struct stat open {};
      // stat() follows the fd link to the opened file, so device and inode numbers are compared,
      // not names.
      if (stat(fd.path().c_str(), &open) == 0 && open.st_dev == device.st_dev &&
          open.st_ino == device.st_ino) {
        holders.push_back({std::stol(pid), FirstLine(process.path() / "comm")});
        // One matching descriptor is enough; a process with several is listed once.
        break;
      }
    }
  }
  return holders;
}

bool ProcessRunning(const std::string& name) {
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    // Linux cuts comm to 15 characters, so a longer `name` would not match; "ModemManager" has 12.
    if (IsPid(process.path().filename().string()) && FirstLine(process.path() / "comm") == name)
      return true;
  }
  return false;
}

UsbAdapter ExamineUsbAdapter(const std::string& path) {
  UsbAdapter adapter;
  std::error_code error;
  // Resolves a link such as one under /dev/serial/by-id to the real node, whose file name is the
  // key in /sys/class/tty.
  const fs::path device = fs::canonical(path, error);
  if (error) return adapter;
  const fs::path tty = fs::path("/sys/class/tty") / device.filename();
  const fs::path parent = fs::canonical(tty / "device", error);
  if (error) return adapter;
  adapter.usb = parent.string().find("/usb") != std::string::npos;
  adapter.driver = fs::canonical(tty / "device" / "driver", error).filename().string();
  // The USB device (the one with a product string) is an ancestor of the tty's interface.
  for (fs::path at = parent; adapter.usb && at.has_relative_path(); at = at.parent_path()) {
    // The climb starts at the tty's parent device and stops at the nearest product file, so the
    // adapter is named and not a hub further up.
    if (fs::exists(at / "product", error)) {
      adapter.product = FirstLine(at / "product");
      if (fs::exists(at / "idVendor", error))
        adapter.ids = FirstLine(at / "idVendor") + ":" + FirstLine(at / "idProduct");
      break;
    }
  }
  const fs::path latency = tty / "device" / "latency_timer";
  if (fs::exists(latency, error)) {
    adapter.latencyTimerPath = latency.string();
    const std::string text = FirstLine(latency);
    int ms = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // Stays unset unless the text begins with a number: "16" gives 16, an empty line gives no
    // value.
    if (failure == std::errc() && end != text.data()) adapter.latencyTimer = ms;
  }
  return adapter;
}
