#pragma once
// cmbPort's kind: a pick-only list that tells its window just before its entries drop down,
// so that ports plugged in since start-up can be added first. (No Q_OBJECT of its own: to
// everything else it is the QComboBox of the design.)

#include <QComboBox>
#include <functional>
#include <utility>

class PortListBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void SetAboutToDropDown(std::function<void()> handler) { aboutToDropDown_ = std::move(handler); }
  void showPopup() override {
    if (aboutToDropDown_) aboutToDropDown_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> aboutToDropDown_;
};
