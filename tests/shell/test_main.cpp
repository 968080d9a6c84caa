// Runs the window's test classes in one application on the offscreen platform. Test functions
// named on the command line go to the class that has them; a class with none of them is skipped.

#include <QApplication>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTest>

#include "rules_test.h"
#include "shell/window_look.h"
#include "window_test.h"

namespace {

bool HasSlot(const QObject& test, const QString& name) {
  const QMetaObject* meta = test.metaObject();
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    if (QString::fromLatin1(meta->method(i).name()) == name) return true;
  }
  return false;
}

int Run(QObject& test, const QStringList& arguments) {
  static const QRegularExpression function(QStringLiteral("^([A-Za-z_]\\w*)(:.*)?$"));
  QStringList own = {arguments.front()};
  bool named = false;
  bool mine = false;
  for (const QString& argument : arguments.mid(1)) {
    const auto match = function.match(argument);
    if (!match.hasMatch()) {
      own << argument;
      continue;
    }
    named = true;
    if (HasSlot(test, match.captured(1))) {
      own << argument;
      mine = true;
    }
  }
  if (named && !mine) return 0;
  return QTest::qExec(&test, own);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ApplyApplicationStyle();  // as the program does
  // Closing the last window must not end the application between tests.
  QApplication::setQuitOnLastWindowClosed(false);
  const QStringList arguments = QApplication::arguments();
  int failures = 0;
  RulesTest rules;
  failures += Run(rules, arguments);
  WindowTest window;
  failures += Run(window, arguments);
  return failures == 0 ? 0 : 1;
}
