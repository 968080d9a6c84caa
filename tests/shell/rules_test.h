/*
 * Declares a Qt Test class in which a _data slot supplies the rows for each rule's test.
 */
#pragma once
#include <QObject>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

class RulesTest : public QObject {
  Q_OBJECT
 private slots:
  void FindStoredPort_data();
  void FindStoredPort();
  void StoredPortName_data();
  void StoredPortName();
  void FullStop_data();
  void FullStop();
};
