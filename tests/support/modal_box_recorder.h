#pragma once
// Closes every modal message box that appears while it lives, pressing OK as a user would, and
// keeps what each box showed. It watches for the boxes from a zero-interval timer, which also
// runs inside a box's own event loop, so a box is closed as soon as it is there. While several
// recorders live, the newest one closes and keeps the boxes.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

struct ShownBox {
  QString caption;
  QString text;
  QString detail;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool hadParent = false;
};

class ModalBoxRecorder : public QObject {
 public:
  ModalBoxRecorder();
  ~ModalBoxRecorder() override;
  ModalBoxRecorder(const ModalBoxRecorder&) = delete;
  ModalBoxRecorder& operator=(const ModalBoxRecorder&) = delete;
  const std::vector<ShownBox>& Boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); }

 private:
  void CloseActiveBox();

  QTimer timer_;
  std::vector<ShownBox> boxes_;
};
