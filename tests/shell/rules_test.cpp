// The window's pure rules: finding the stored port in the port list, the port name that is
// stored, and the full stop of the default error box.

#include "rules_test.h"

#include <QTest>

#include "shell/message_box.h"
#include "shell/port_selection.h"

namespace {

std::vector<std::string> FixedComList() {
  std::vector<std::string> entries;
  for (int n = 1; n <= 128; ++n) entries.push_back("COM" + std::to_string(n));
  return entries;
}

}  // namespace

void RulesTest::FindStoredPort_data() {
  QTest::addColumn<std::vector<std::string>>("entries");
  QTest::addColumn<std::string>("stored");
  QTest::addColumn<int>("expected");

  const std::vector<std::string> usb = {"/dev/ttyUSB10: USB serial B",
                                        "/dev/ttyUSB1: USB serial A"};
  const std::vector<std::string> detected = {"COM1: \\Device\\Serial0", "COM3: \\Device\\Serial2"};
  QTest::newRow("COM12 is not COM120") << FixedComList() << std::string("COM12") << 11;
  QTest::newRow("COM1 is the first") << FixedComList() << std::string("COM1") << 0;
  QTest::newRow("COM128, the last") << FixedComList() << std::string("COM128") << 127;
  QTest::newRow("detected entry by its port name") << detected << std::string("COM3") << 1;
  QTest::newRow("a name that begins a later-sorted one") << usb << std::string("/dev/ttyUSB1") << 1;
  QTest::newRow("the longer name") << usb << std::string("/dev/ttyUSB10") << 0;
  QTest::newRow("empty text takes the first") << usb << std::string() << 0;
  QTest::newRow("not in the list") << FixedComList() << std::string("COM200") << -1;
  QTest::newRow("case counts") << FixedComList() << std::string("com1") << -1;
  QTest::newRow("a part of a name is no name") << detected << std::string("COM") << -1;
  QTest::newRow("stored with its colon") << detected << std::string("COM3:") << 1;
  QTest::newRow("empty list") << std::vector<std::string>() << std::string("COM1") << -1;
}

void RulesTest::FindStoredPort() {
  QFETCH(std::vector<std::string>, entries);
  QFETCH(std::string, stored);
  QFETCH(int, expected);
  QCOMPARE(::FindStoredPort(entries, stored), expected);
}

void RulesTest::StoredPortName_data() {
  QTest::addColumn<std::string>("entry");
  QTest::addColumn<std::string>("stored");
  QTest::newRow("detected entry") << std::string("COM3: \\Device\\Serial2") << std::string("COM3");
  QTest::newRow("bare name") << std::string("COM12") << std::string("COM12");
  QTest::newRow("nothing selected") << std::string() << std::string();
  QTest::newRow("first colon only")
      << std::string("/dev/pts/4: virtual phone: 2") << std::string("/dev/pts/4");
}

void RulesTest::StoredPortName() {
  QFETCH(std::string, entry);
  QFETCH(std::string, stored);
  QCOMPARE(QString::fromStdString(::StoredPortName(entry)), QString::fromStdString(stored));
}

void RulesTest::FullStop_data() {
  QTest::addColumn<std::string>("text");
  QTest::addColumn<std::string>("shown");
  QTest::newRow("letter") << std::string("Cannot open") << std::string("Cannot open.");
  QTest::newRow("digit") << std::string("code 7") << std::string("code 7.");
  QTest::newRow("full stop already") << std::string("Done.") << std::string("Done.");
  QTest::newRow("exclamation mark") << std::string("Stop!") << std::string("Stop!");
  QTest::newRow("closing bracket") << std::string("(x)") << std::string("(x)");
  QTest::newRow("minus sorts before") << std::string("a-") << std::string("a-");
  QTest::newRow("slash sorts after") << std::string("a/") << std::string("a/.");
  QTest::newRow("blank") << std::string("a ") << std::string("a ");
  QTest::newRow("empty") << std::string() << std::string();
  QTest::newRow("8-bit letter") << std::string("Gr\xc3\xb6\xc3\x9f")
                                << std::string("Gr\xc3\xb6\xc3\x9f.");
}

void RulesTest::FullStop() {
  QFETCH(std::string, text);
  QFETCH(std::string, shown);
  QCOMPARE(QString::fromStdString(WithFullStop(text)), QString::fromStdString(shown));
}
