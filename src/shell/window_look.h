#pragma once
// The few looks of the window's design: label colours and the bold link/state labels.

#include <QColor>

class QLabel;
class QWidget;

inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(0, 128, 0);
inline const QColor kBlue(0, 0, 255);

void SetTextColour(QWidget* widget, const QColor& colour);

// The application's style: Qt's "Windows" style, whose group boxes, check boxes and lists have
// the measures the window's design was made for (a group's title sits on its frame, so the
// controls placed below it clear it). Call once after the application object exists; without
// that style Qt's default stays.
void ApplyApplicationStyle();
// Sets the text and resizes the label to it, as a self-sizing label does.
void SetAutoSizedText(QLabel* label, const QString& text);
