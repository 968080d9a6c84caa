#pragma once
// Runs `action` on every turn of the event loop (the pumps of a running capture and the loops
// of modal dialogs included) until it returns true.

#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

class EveryTurn {
 public:
  explicit EveryTurn(std::function<bool()> action) : action_(std::move(action)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (action_()) timer_.stop();
    });
    timer_.start();
  }

 private:
  std::function<bool()> action_;
  QTimer timer_;
};
