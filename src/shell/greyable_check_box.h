#pragma once
// A check box with the three states of the settings file (0 unchecked, 1 checked, 2 greyed).
// Code may set any state; the user only toggles: a click on a greyed box checks it, never greys
// it. mouseReleased is emitted after the box has handled any mouse button's release.

#include <QCheckBox>

class GreyableCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  GreyableCheckBox(const QString& text, QWidget* parent);

  // 0, 1 or 2 as stored in the settings file.
  int StateNumber() const;
  // Values outside 0 to 2 are refused (false, state unchanged).
  bool SetStateNumber(int state);

 signals:
  void mouseReleased();

 protected:
  void nextCheckState() override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
