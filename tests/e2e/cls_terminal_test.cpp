// CLS on a terminal homes the cursor as well; elsewhere its bytes stay ESC [2J.
#include <string>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

TEST(ClsOnATerminal, ClearsAndHomes) {
  Scratch s;
  s.write_def("T.DEF", "CLS\n");
  RunResult plain = s.run({"/M", "T.DEF"});
  EXPECT_BYTES(plain.console, "\x1b[2J");

  // script(1) gives the launcher a terminal for its standard output.
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script is missing";
  std::string command = "'";
  command += build_dir() + "/mok' /M T.DEF";
  RunResult tty = s.run_program("script", {"-qec", command, "/dev/null"});
  EXPECT_EQ(tty.exit_code, 0);
  EXPECT_NE(tty.console.find("\x1b[2J\x1b[H"), std::string::npos) << show(tty.console);
}

}  // namespace
