#pragma once
// The window's modal messages. Each returns once the user has closed the box.

#include <QMessageBox>
#include <QString>
#include <string>

// One OK button; `parent` may be null (before the window shows). `detail` goes below the text
// when not empty.
void ShowModalMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                      const QString& text, const QString& detail = {});

// The default error box's text: a full stop is added when the last character sorts after the
// full stop (letters and digits do; "!", ")" and "." itself do not). "" stays "".
std::string WithFullStop(const std::string& text);

// The default error box for an error that a handler did not handle: the error's text with the
// full-stop rule, the application title as caption, the error icon and OK.
void ShowDefaultErrorBox(QWidget* parent, const QString& applicationTitle,
                         const std::string& errorText);
