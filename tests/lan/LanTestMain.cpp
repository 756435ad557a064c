// Test main for the tests on a LAN of network namespaces: the LAN is built
// before anything else, and this program moves to the console's host on it
// before any thread starts, so that every socket the console opens is on
// that host. Listing the tests builds nothing.
#include <cstring>
#include <memory>

#include "TestLan.h"
#include "support/QtTestRun.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
  std::unique_ptr<qv::test::TestLan> lan;
  if (!listing) {
    qv::test::TestLan::RemoveStale();
    lan = std::make_unique<qv::test::TestLan>();
    if (lan->error().empty()) lan->EnterConsole();
    qv::test::SetLan(lan.get());
  }
  return qv::test::RunQtTests(argc, argv);
}
