// The command interpreter: started or not, whatever the program's own exit status.
#include <sys/stat.h>

#include <string>

#include "gtest/gtest.h"
#include "platform/console.h"
#include "platform/shell.h"
#include "tests/unit/platform_test_util.h"

using platform_test::read_file;
using platform_test::StdoutCatcher;
using platform_test::TempDir;
using platform_test::write_file;

namespace {

// Runs real commands through the shell and checks that the result tells only whether the command
// started: 0 if it did, whatever its exit status or a signal, and -1 for 126 and 127, the shell's
// codes for "not executable" and "not found". A program that exits with 126 or 127 itself
// therefore also counts as not started.
TEST(RunCommandLine, StartedOrNot) {
  TempDir tmp;
  std::string plain = tmp.path("plain.txt");
  write_file(plain, "echo hi\n");
  chmod(plain.c_str(), 0644);
  struct Case {
    std::string command;
    int result;
  } cases[] = {
      {"exit 0", 0},
      {"exit 1", 0},
      {"exit 3", 0},
      {"exit 125", 0},
      {"exit 126", -1},
      {"exit 127", -1},
      {"exit 128", 0},
      {"kill -TERM $$", 0},
      {"no_such_program_for_mok_tests", -1},
      {"'" + plain + "'", -1},  // not executable: 126
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(run_command_line(c.command.c_str()), c.result) << c.command;
}

TEST(RunCommandLine, RunsTheWholeLineThroughTheShell) {
  TempDir tmp;
  std::string out = tmp.path("out");
  std::string command = "echo a > '" + out + "'; echo 'b c' >> '" + out + "'";
  ASSERT_EQ(run_command_line(command.c_str()), 0);
  EXPECT_EQ(read_file(out), "a\nb c\n");
}

TEST(RunCommandLine, ConsoleOutputIsFlushedFirst) {
  TempDir tmp;
  StdoutCatcher out(tmp.path("stdout"));
  console_puts("before ");
  // The child writes straight to descriptor 1. If "before " were still in the console's buffer,
  // "child" would come out ahead of it.
  ASSERT_EQ(run_command_line("printf child"), 0);
  console_puts(" after");
  console_flush();
  EXPECT_EQ(out.text(), "before child after");
}

}  // namespace
