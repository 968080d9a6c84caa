#pragma once
// The connection and identification panels: whether the link is active, what the phone said
// it is, and the BFB mode label of the developer page.

#include <string>

class ConnectionPanel {
 public:
  virtual ~ConnectionPanel() = default;

  // Active: close button shown, link label green "connection active".
  virtual void ShowLinkActive() = 0;
  // Runs what a click on the close-port button does (hide it, red "connection not active",
  // close the port, "---" in both identification labels).
  virtual void ClickClosePort() = 0;
  virtual void SetModelCaption(const std::string& text) = 0;
  virtual void SetVersionCaption(const std::string& text) = 0;
  // Application title (task-bar text) and tray-icon hint together.
  virtual void SetApplicationTitle(const std::string& text) = 0;
  // The developer label: true "BFB Mode Online" green, false "BFB Mode Offline" red.
  virtual void SetBfbModeLabel(bool online) = 0;
};
