// Test main for window-side tests.
#include "support/QtTestRun.h"

int main(int argc, char** argv) {
  return qv::test::RunQtTests(argc, argv);
}
