#pragma once
// TCommPort: the serial port object. Every byte to and from the phone passes through it. It
// keeps the chosen port and line settings, opens the device on first use, applies the line
// settings and the read/write time-outs, reads and writes raw bytes, discards pending input,
// and runs the text exchange of the phone's AT mode (SendAndWait). It also fills the setup
// page's lists.
//
// Failures are results (false, 0, the empty text) and are shown to the user at the point of
// failure through the front end's modal messages, with the texts below:
//   "Error opening the port: <name>. Port already in use?"  (ShowPortError, "COM Port Error")
//   "Error reading DCB", "Error setting COM timeouts", "Error sending commands to COM Port",
//   "can't read from COM Port"                               (ShowMessage)
// Every operation blocks the caller's thread; none processes front-end events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FrontEnd;
namespace platform {
class SerialDevice;
}

class TCommPort {
 public:
  // `ui` may be null: messages then go to standard error. See SetFrontEnd.
  explicit TCommPort(FrontEnd* ui = nullptr);
  ~TCommPort();  // closes the device
  TCommPort(const TCommPort&) = delete;
  TCommPort& operator=(const TCommPort&) = delete;

  // The object can exist before its front end (the window's global is created at static
  // initialisation); the front end hands itself over once it exists.
  void SetFrontEnd(FrontEnd* ui) { FUi = ui; }
  FrontEnd* Ui() const { return FUi; }

  // Stores the settings and the five time-outs (ReadIntervalTimeout,
  // ReadTotalTimeoutMultiplier, ReadTotalTimeoutConstant, WriteTotalTimeoutMultiplier,
  // WriteTotalTimeoutConstant, in ms) and marks the object configured. Never touches an open
  // device: new values take effect at the next OpenPort.
  void SetPortSettings(const std::string& portName, std::int32_t baudRate, std::int32_t dataBits,
                       const std::string& stopBits, const std::string& parity,
                       std::uint32_t readIntervalTimeout, std::uint32_t readTotalTimeoutMultiplier,
                       std::uint32_t readTotalTimeoutConstant,
                       std::uint32_t writeTotalTimeoutMultiplier,
                       std::uint32_t writeTotalTimeoutConstant);

  bool IsConfigured() const { return FConfigured; }
  bool IsOpen() const;

  // Not configured: false. Otherwise closes a held device, opens FPortName, applies the
  // stored line settings and time-outs; false at the first failing step (the device stays
  // open after a refused setting).
  bool OpenPort();
  // Opens the device named by the port entry up to and including its first colon (the whole
  // name without one). Shows the "COM Port Error" box on failure. On success: configured,
  // FPortName = portName, FATReady cleared.
  bool OpenDevice(const std::string& portName);
  // Takes effect at once on the open device and stores the values. No device: "Error reading
  // DCB", false. Refused by the device: false, no message, nothing stored.
  bool ApplyLineSettings(std::int32_t baudRate, std::int32_t dataBits, const std::string& stopBits,
                         const std::string& parity);
  // Installs and stores the time-outs. Failure (no device): "Error setting COM timeouts".
  bool SetTimeouts(std::uint32_t readIntervalTimeout, std::uint32_t readTotalTimeoutMultiplier,
                   std::uint32_t readTotalTimeoutConstant,
                   std::uint32_t writeTotalTimeoutMultiplier,
                   std::uint32_t writeTotalTimeoutConstant);
  // Closes a held device; keeps the stored settings.
  void ClosePort();
  // Discards pending input. Writes are synchronous, so no output is ever pending.
  void PurgePort();
  // Ensure-open rule, then one blocking write of all bytes. Returns the count written.
  std::uint32_t WriteBytes(const void* buffer, std::uint32_t count);
  // One blocking read of up to `capacity` bytes under the time-outs in force; never opens.
  std::uint32_t ReadBytes(void* buffer, std::uint32_t capacity);
  // One AT command line out (a CR is appended), the reply collected until "OK", "ERROR" or
  // the time-out; installs and keeps the exchange time-outs 0, 0, 100, 0, 0.
  std::string SendAndWait(const std::string& command, std::int32_t timeoutMs);

  // Appends "port name: device name" entries for the ports the system knows, sorted.
  void EnumeratePorts(std::vector<std::string>& list) const;
  // Replace the list's contents with the choices of the setup page.
  static void FillBaudRateList(std::vector<std::string>& list);
  static void FillParityList(std::vector<std::string>& list);
  static void FillStopBitsList(std::vector<std::string>& list);
  static void FillDataBitsList(std::vector<std::string>& list);

  // Read access for callers and tests.
  const std::string& PortName() const { return FPortName; }
  const std::string& DeviceName() const { return FDeviceName; }
  std::int32_t BaudRate() const { return FBaudRate; }
  std::int32_t DataBits() const { return FDataBits; }
  const std::string& StopBits() const { return FStopBits; }
  const std::string& Parity() const { return FParity; }
  std::uint32_t ReadIntervalTimeout() const { return FReadIntervalTimeout; }
  std::uint32_t ReadTotalTimeoutMultiplier() const { return FReadTotalTimeoutMultiplier; }
  std::uint32_t ReadTotalTimeoutConstant() const { return FReadTotalTimeoutConstant; }
  std::uint32_t WriteTotalTimeoutMultiplier() const { return FWriteTotalTimeoutMultiplier; }
  std::uint32_t WriteTotalTimeoutConstant() const { return FWriteTotalTimeoutConstant; }
  // True when the last failed read found the device gone (hang-up), not merely a time-out.
  bool LastReadHungUp() const { return FLastReadHungUp; }

 protected:
  // Messages of this layer; they go to the front end, or to standard error without one.
  void ShowMessage(const std::string& text) const;

  std::unique_ptr<platform::SerialDevice> FHandle;
  std::string FDeviceName;
  bool FConfigured = false;
  std::string FPortName;
  std::uint32_t FReadIntervalTimeout = 0;
  std::uint32_t FReadTotalTimeoutMultiplier = 0;
  std::uint32_t FReadTotalTimeoutConstant = 0;
  std::uint32_t FWriteTotalTimeoutMultiplier = 0;
  std::uint32_t FWriteTotalTimeoutConstant = 0;
  std::int32_t FBaudRate = 0;
  std::int32_t FDataBits = 0;
  std::string FStopBits;
  std::string FParity;
  bool FATReady = false;

 private:
  FrontEnd* FUi = nullptr;
  bool FLastReadHungUp = false;
};
