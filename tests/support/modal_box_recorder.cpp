/*
 * Live recorders share one list, and on each timer tick the newest notes the active message box
 * before pressing its OK.
 */
#include "modal_box_recorder.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

std::vector<ModalBoxRecorder*>& LiveRecorders() {
  static std::vector<ModalBoxRecorder*> recorders;
  return recorders;
}

}  // namespace

ModalBoxRecorder::ModalBoxRecorder() {
  LiveRecorders().push_back(this);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &ModalBoxRecorder::CloseActiveBox);
  timer_.start();
}

ModalBoxRecorder::~ModalBoxRecorder() { std::erase(LiveRecorders(), this); }

void ModalBoxRecorder::CloseActiveBox() {
  if (LiveRecorders().back() != this) return;
  // The cast gives null for other dialogs, which stay open.
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  if (ok == nullptr) return;
  // Copied before the click, which ends the box and may destroy it.
  boxes_.push_back({box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                    box->parentWidget() != nullptr});
  ok->click();
}
