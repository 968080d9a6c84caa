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
#include <string_view>
#include <vector>

#include "platform/comm_timeouts.h"
#include "platform/serial_error.h"

class Messages;
namespace platform {
class SerialDevice;
class WireTrace;
}  // namespace platform

// The two time-out sets of the port. Start-up: a read returns at once with what is buffered
// (the window's set until the first exchange). Exchange: a read waits for its count or 100 ms
// (SendAndWait installs it and leaves it in force).
inline constexpr platform::CommTimeouts kStartupTimeouts{.ReadIntervalTimeout = 100,
                                                         .ReadTotalTimeoutConstant = 1};
inline constexpr platform::CommTimeouts kExchangeTimeouts{.ReadTotalTimeoutConstant = 100};

// The port's last failure: which operation failed and the device's reason. `error` is empty
// (kind None) where the device gave none (no device held).
struct PortError {
  enum class Operation {
    kNone,
    kOpen,
    kLineSettings,  // no device, or its settings could not be read
    kRefused,       // the device refused a line setting (no message)
    kTimeouts,
    kWrite,
    kRead,
  };
  Operation operation = Operation::kNone;
  platform::SerialError error;

  explicit operator bool() const { return operation != Operation::kNone; }
};

// The message the port shows for `failure` on the port entry `portName` (the texts above);
// empty for a failure that shows none (a refused line setting, no failure).
std::string PortErrorText(const PortError& failure, const std::string& portName);

class TCommPort {
 public:
  // `ui` may be null: messages then go to standard error. See SetFrontEnd.
  explicit TCommPort(Messages* ui = nullptr);
  ~TCommPort();  // closes the device
  TCommPort(const TCommPort&) = delete;
  TCommPort& operator=(const TCommPort&) = delete;

  // The object can exist before its front end (the window's global is created at static
  // initialisation); the front end hands itself over once it exists.
  void SetFrontEnd(Messages* ui) { FUi = ui; }
  Messages* Ui() const { return FUi; }

  // Stores the settings and the time-outs and marks the object configured. Never touches an
  // open device: new values take effect at the next OpenPort.
  void SetPortSettings(const std::string& portName, std::int32_t baudRate, std::int32_t dataBits,
                       const std::string& stopBits, const std::string& parity,
                       const platform::CommTimeouts& timeouts);

  bool IsConfigured() const { return FConfigured; }
  bool IsOpen() const;

  // Not configured: false. Otherwise closes a held device, opens FPortName, applies the
  // stored line settings and time-outs; false at the first failing step (the device stays
  // open after a refused setting).
  bool OpenPort();
  // OpenPort without a message at its failure: the caller reads LastError() and words it (a
  // first open that ends a run at once, with one line that says why).
  bool TryOpenPort();
  // Opens the device named by the port entry up to and including its first colon (the whole
  // name without one). Shows the "COM Port Error" box on failure. On success: configured,
  // FPortName = portName, FATReady cleared.
  bool OpenDevice(const std::string& portName);
  // Takes effect at once on the open device and stores the values. No device: "Error reading
  // DCB", false. Refused by the device: false, no message, nothing stored.
  bool ApplyLineSettings(std::int32_t baudRate, std::int32_t dataBits, const std::string& stopBits,
                         const std::string& parity);
  // Installs and stores the time-outs. Failure (no device): "Error setting COM timeouts".
  bool SetTimeouts(const platform::CommTimeouts& timeouts);
  // Closes a held device; keeps the stored settings.
  void ClosePort();
  // Discards pending input. Writes are synchronous, so no output is ever pending.
  void PurgePort();
  // Ensure-open rule, then one blocking write of all bytes. Returns the count written.
  std::uint32_t WriteBytes(const void* buffer, std::uint32_t count);
  // One blocking read of up to `capacity` bytes under the time-outs in force; never opens.
  std::uint32_t ReadBytes(void* buffer, std::uint32_t capacity);
  // One AT command line out (a CR is appended), the reply collected until "OK", "ERROR" or
  // the time-out; installs and keeps kExchangeTimeouts. Waiting out the time-outs (the
  // default): the first read comes 100 ms after the line went out and waits its own 100 ms.
  // Replies read as they come (SetReplyDriven): the reply is read from the moment the line is
  // out, and the exchange ends as soon as "OK" or "ERROR" is in it.
  std::string SendAndWait(const std::string& command, std::int32_t timeoutMs);

  // How replies are waited for. Off (the default, the window's exchanges): every read waits
  // its time-out out, whatever the reply's length. On: a reply is read until it is whole and
  // the exchange goes on at once; the time-outs stay the bound for a phone that does not
  // answer, and what comes is checked as before. The capture session turns it on for its runs.
  void SetReplyDriven(bool on) { FReplyDriven = on; }
  bool ReplyDriven() const { return FReplyDriven; }
  // Reads until `whole` says the bytes so far are a whole reply, or `timeoutMs` after the
  // call, or the device is gone; then takes what is already waiting behind them (a reply that
  // came twice shows so). kExchangeTimeouts are in force again afterwards. Never opens.
  std::string ReadUntilWhole(bool (*whole)(std::string_view reply), std::uint32_t timeoutMs);
  // Replies read as they come: the last thing on the open port was an AT line the phone
  // answered "OK" (so it is in AT mode, and need not be asked again). Anything written since,
  // and a close, clear it; ForgetAtAnswer too, after a line that switches the phone's mode.
  bool AnsweredAt() const { return FAnsweredAt; }
  void ForgetAtAnswer() { FAnsweredAt = false; }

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
  // The time-outs stored last (installed on the device while it is open).
  const platform::CommTimeouts& Timeouts() const { return FTimeouts; }
  // The last failure of an operation above, kept until ClearLastError (as a serial port's
  // error() is): a caller notes it at the step that failed; the messages stay as they are. An
  // operation that fails because the device could not be opened keeps the open's failure.
  const PortError& LastError() const { return FLastError; }
  void ClearLastError() { FLastError = {}; }
  // True when the last failed read found the device gone (hang-up), not merely a time-out.
  bool LastReadHungUp() const { return FLastReadHungUp; }
  // Every byte that WriteBytes writes and ReadBytes reads from now on also goes to `trace`
  // (one line per transfer, with the line speed in force); null: no trace, the default. The
  // trace must outlive its use here.
  void SetWireTrace(platform::WireTrace* trace) { FTrace = trace; }

 protected:
  // Messages of this layer; they go to the front end, or to standard error without one.
  void ShowMessage(const std::string& text) const;

  std::unique_ptr<platform::SerialDevice> FHandle;
  std::string FDeviceName;
  bool FConfigured = false;
  std::string FPortName;
  platform::CommTimeouts FTimeouts;
  std::int32_t FBaudRate = 0;
  std::int32_t FDataBits = 0;
  std::string FStopBits;
  std::string FParity;
  bool FATReady = false;

 private:
  Messages* FUi = nullptr;
  bool FQuiet = false;  // inside TryOpenPort
  bool FLastReadHungUp = false;
  bool FReplyDriven = false;
  bool FAnsweredAt = false;
  PortError FLastError;
  platform::WireTrace* FTrace = nullptr;

  void Fail(PortError::Operation operation, const platform::SerialError& error = {});
};
