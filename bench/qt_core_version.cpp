// The least a Qt Core program does to print its version: the start that tarnvik-cli --version
// is measured against (start_bench.cpp). A QCoreApplication, as tarnvik-cli has, and one line.

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  std::printf("qt-core-version %s\n", TARNVIK_VERSION);
  return 0;
}
