/*
 * Maps the three check states to the numbers 0, 1 and 2 in both directions, and narrows user
 * clicks to checked and unchecked.
 */
#include "shell/greyable_check_box.h"

#include <QMouseEvent>

GreyableCheckBox::GreyableCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  setTristate(true);
}

int GreyableCheckBox::StateNumber() const {
  switch (checkState()) {
    case Qt::Unchecked:
      return 0;
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
  }
  return 0;
}

bool GreyableCheckBox::SetStateNumber(int state) {
  switch (state) {
    case 0:
      setCheckState(Qt::Unchecked);
      return true;
    case 1:
      setCheckState(Qt::Checked);
      return true;
    case 2:
      setCheckState(Qt::PartiallyChecked);
      return true;
    default:
      return false;
  }
}

void GreyableCheckBox::nextCheckState() {
  // Qt's tri-state box would cycle through the greyed state; a user's click only toggles.
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void GreyableCheckBox::mouseReleaseEvent(QMouseEvent* event) {
  // The base class toggles the box first, so a slot that reads StateNumber on mouseReleased gets
  // the state after the click.
  QCheckBox::mouseReleaseEvent(event);
  emit mouseReleased();
}
