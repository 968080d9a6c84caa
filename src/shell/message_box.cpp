#include "shell/message_box.h"

void ShowModalMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                      const QString& text, const QString& detail) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  if (!detail.isEmpty()) box.setInformativeText(detail);
  box.exec();
}

std::string WithFullStop(const std::string& text) {
  // Byte order, as the 8-bit texts compare: bytes above 127 sort after the full stop too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}

void ShowDefaultErrorBox(QWidget* parent, const QString& applicationTitle,
                         const std::string& errorText) {
  ShowModalMessage(parent, QMessageBox::Critical, applicationTitle,
                   QString::fromStdString(WithFullStop(errorText)));
}
