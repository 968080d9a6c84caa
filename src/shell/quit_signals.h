#pragma once
// QuitSignals: SIGTERM (kill, a closed session), SIGHUP (the terminal or the login went away)
// and SIGINT (Ctrl-C in the terminal that started the window) turned into a Qt signal, so that
// the window can close as its close box closes it: a capture or live view is cancelled and
// returns the phone, the port is closed and the settings are saved. The handler only writes
// the signal's number into a socket pair that the event loop watches, also the loops that a
// capture runs while it waits.
//
// One shot: a second signal of the same kind ends the program at once, the way out when the
// phone does not answer. A signal the program was started with ignored (nohup's SIGHUP) stays
// ignored. Only one QuitSignals may live at a time; the previous handlers come back with it.

#include <QObject>

class QSocketNotifier;

class QuitSignals : public QObject {
  Q_OBJECT

 public:
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The first signal that arrived, 0 for none.
  int Caught() const { return caught_; }

 signals:
  // The first signal has arrived (emitted once, from the event loop).
  void Arrived(int signal);

 private:
  void ReadSignal();

  QSocketNotifier* notifier_ = nullptr;
  int caught_ = 0;
};
