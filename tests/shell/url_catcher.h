#pragma once
// Stands in for the desktop's browser: keeps the addresses it is asked to open.

#include <QObject>
#include <QUrl>
#include <vector>

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  const std::vector<QUrl>& Opened() const { return opened_; }

 public slots:
  void OpenUrl(const QUrl& url) { opened_.push_back(url); }

 private:
  std::vector<QUrl> opened_;
};
