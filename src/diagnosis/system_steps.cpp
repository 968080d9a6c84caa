#include "diagnosis/system_steps.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "diagnosis/permission_advice.h"
#include "diagnosis/port_examination.h"
#include "platform/port_registry.h"
#include "platform/serial_error.h"

namespace {

class SystemSteps {
 public:
  SystemSteps(const std::string& device, const platform::PortRegistry* ports, StepReport& report,
              SystemFindings& found)
      : device_(device), ports_(ports), report_(report), found_(found) {}

  bool Run() {
    return Device() && SystemUse() && Permission() && Holders() && NoModemManager() && Adapter();
  }

 private:
  bool Device() {
    node_ = ExamineDeviceNode(device_);
    if (node_.statErrno != 0)
      return report_.Problem(kDeviceStepName,
                             platform::Describe(platform::SerialErrorFromErrno(node_.statErrno)),
                             "plug the cable in, or find its name with 'tarnvik-cli ports'");
    if (!node_.characterDevice)
      return report_.Problem(kDeviceStepName, "not a device file",
                             "name the serial device, e.g. /dev/ttyUSB0");
    return report_.Ok(kDeviceStepName, "a character device");
  }

  // Not fatal: the user named the port, and may mean it. But a console or a login's terminal
  // is read and written by the system, and a virtual phone's port is no other program's.
  bool SystemUse() {
    const std::optional<platform::SerialPortInfo> listed = ListedPort();
    if (listed && listed->servingProcess != 0) found_.servingPhone = listed->servingProcess;
    if (listed && listed->kind == platform::PortKind::kVirtualPhone)
      return report_.Ok("system use", "none; served by the virtual phone" +
                                          (found_.servingPhone != 0
                                               ? ", process " + std::to_string(found_.servingPhone)
                                               : std::string()));
    if (listed && !listed->systemUse.empty()) {
      report_.Add("system use",
                  "the port is " + listed->systemUse +
                      ": the system reads and writes it, so a phone's replies would be lost and "
                      "the phone would be sent what the system prints; name the phone's port "
                      "with --port",
                  false);
      return true;
    }
    return report_.Ok("system use", "neither a console nor a login's terminal");
  }

  // The port as the port list knows it, found by its device (the user may name a link).
  std::optional<platform::SerialPortInfo> ListedPort() const {
    struct stat named {};
    if (ports_ == nullptr || stat(device_.c_str(), &named) != 0 || !S_ISCHR(named.st_mode))
      return std::nullopt;
    for (const platform::SerialPortInfo& port : ports_->Ports()) {
      struct stat listed {};
      if (stat(port.path.c_str(), &listed) == 0 && listed.st_rdev == named.st_rdev) return port;
    }
    return std::nullopt;
  }

  bool Permission() {
    const std::string details = node_.mode + " " + node_.owner + ":" + node_.group;
    if (node_.mayReadWrite) return report_.Ok("permission", "read and write (" + details + ")");
    const PermissionAdvice advice = AdviseOnPermission(node_);
    return report_.Problem("permission", advice.problem, advice.advice);
  }

  // Not fatal by itself: a program that keeps the device open without a lock (a virtual
  // phone's own end, a forgotten shell) lets the capture open it. The open step says whether
  // the device is really taken, and names these then.
  bool Holders() {
    std::string& holders = found_.holders;
    for (const HoldingProcess& holder : ProcessesHolding(device_)) {
      if (holder.pid == found_.servingPhone) continue;  // the phone serving this port, said above
      holders += (holders.empty() ? "" : ", ") + holder.Text();
    }
    if (holders.empty()) return report_.Ok("other programs", "none has the device open");
    report_.Add("other programs", "open in " + holders +
                                      " too; a program that reads from it takes the phone's "
                                      "replies: end it unless it belongs there");
    return true;
  }

  // Not fatal: ModemManager leaves most adapters alone, but probes some.
  bool NoModemManager() {
    if (!ProcessRunning("ModemManager")) return report_.Ok("ModemManager", "not running");
    report_.Add("ModemManager",
                "running; it may probe the port while a capture runs: stop it (sudo systemctl "
                "stop ModemManager) if the phone does not answer");
    return true;
  }

  // Information only: a tty that is no USB adapter is fine.
  bool Adapter() {
    const UsbAdapter adapter = ExamineUsbAdapter(device_);
    if (!adapter.usb) return report_.Ok("USB adapter", "none (not a USB serial device)");
    std::string text = (adapter.product.empty() ? "unnamed" : adapter.product) + ", driver " +
                       (adapter.driver.empty() ? "unknown" : adapter.driver);
    if (adapter.latencyTimer) {
      text += ", latency timer " + std::to_string(*adapter.latencyTimer) + " ms";
      if (*adapter.latencyTimer > 1) {
        report_.Add("USB adapter", text + "; a capture is faster with 1 ms: echo 1 | sudo tee " +
                                       adapter.latencyTimerPath);
        return true;
      }
    }
    return report_.Ok("USB adapter", text);
  }

  const std::string& device_;
  const platform::PortRegistry* ports_;
  StepReport& report_;
  SystemFindings& found_;
  DeviceNode node_;
};

}  // namespace

bool RunSystemSteps(const std::string& device, const platform::PortRegistry* ports,
                    StepReport& report, SystemFindings& found) {
  return SystemSteps(device, ports, report, found).Run();
}
