// The lists of the setup page that TCommPort fills: the known ports and the line-setting
// choices. None of them uses or changes the port object's state.

#include <vector>

#include "platform/port_registry.h"
#include "serial/tcomm_port.h"

void TCommPort::EnumeratePorts(std::vector<std::string>& list) const {
  const std::vector<std::string> entries = platform::PortRegistry().Entries();
  list.insert(list.end(), entries.begin(), entries.end());
}

void TCommPort::FillBaudRateList(std::vector<std::string>& list) {
  list = {"1200",   "2400",   "4800",   "9600",   "19200",   "38400",  "57600",
          "115200", "230400", "460800", "921600", "1843200", "3686400"};
}

void TCommPort::FillParityList(std::vector<std::string>& list) {
  list = {"none", "even", "odd", "mark", "space"};
}

void TCommPort::FillStopBitsList(std::vector<std::string>& list) { list = {"1", "1.5", "2"}; }

void TCommPort::FillDataBitsList(std::vector<std::string>& list) {
  list = {"4", "5", "6", "7", "8"};
}
