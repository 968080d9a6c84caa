#pragma once
// What the "read" button of the identification panel does, without the window: the window's
// cmdRereadPhoneInfoClick is one call of RereadPhoneInfo, and the command line can run it too.

class ConnectionPanel;
class TATCommand;

// Marks the link active first (kept even when the phone does not answer), then asks the phone
// for its model and its software version through `port`, asking each once more when the first
// answer is "error". Both results go to the identification labels, "error" included. When both
// were read, the application title and the tray hint become "Screenshot <model> v<version>";
// otherwise they go back to "Tarnvik". Shows no message of its own (the port may show its
// failures). Blocks for the exchanges: about 1.6 s (eight AT probes) when the phone is silent.
void RereadPhoneInfo(TATCommand& port, ConnectionPanel& panel);
