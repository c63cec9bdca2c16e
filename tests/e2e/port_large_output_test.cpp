// Output of many buffers on a port: all of it is out before a program runs or another port
// writes, in the order written, and a failed write is reported as for a short job.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

constexpr int kLines = 8000;  // some 1.6 MB on the port, many writer buffers

// A line of the section: its number and letters, 200 bytes in all.
std::string long_line(int i) {
  std::string line = std::to_string(100000 + i);
  while (line.size() < 200) line += static_cast<char>('a' + (line.size() + i) % 26);
  return line;
}

// The lines of a section, each ending in "\n", and the same lines as a port stores them.
void many_lines(std::string* section, std::string* stored) {
  for (int i = 0; i < kLines; ++i) {
    *section += long_line(i) + "\n";
    *stored += long_line(i) + "\r\n";
  }
}

TEST(PortLargeOutput, EveryByteIsOutBeforeTheNextWriterInOrder) {
  std::string section, stored;
  many_lines(&section, &stored);
  struct Case {
    const char* name;
    std::string def;
    std::string expected;  // after the lines as stored
  };
  const std::vector<Case> cases = {
      {"a program that appends to the printer file",
       "/ECHO > PRN\n" + section + "/END\nCOM echo second >>prn.out\n", "second\n"},
      {"a message section on the printer",
       "/ECHO > PRN\n" + section + "/END\n/PRINT_MSG\nmsg\n/END\n", "msg\r\n"},
      {"a program that counts the bytes",
       "/ECHO > PRN\n" + section + "/END\nCOM wc -c <prn.out >count.txt\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    std::string printed = s.printer();
    EXPECT_EQ(printed.size(), stored.size() + c.expected.size());
    EXPECT_TRUE(printed == stored + c.expected) << "the printer file differs";
    if (s.exists("count.txt")) {
      EXPECT_EQ(std::stoul(s.read("count.txt")), stored.size());
    }
  }
}

TEST(PortLargeOutput, AFailedWriteOfALongJobIsReportedOnce) {
  std::string section, stored;
  many_lines(&section, &stored);
  for (const char* answer : {"C", "A"}) {
    SCOPED_TRACE(answer);
    Scratch s;
    s.write_def("A.DEF", "/PRINT_MSG\n" + section + "/END\n");
    RunResult r = s.run({"/P/dev/full", "A.DEF"}, answer);
    const std::string message = sj(std::string("出力ポート(/dev/full)に書き込めません．{LF}"));
    EXPECT_EQ(count_of(r.console, message), 1) << show(r.console);
    EXPECT_EQ(count_of(r.console, sj(kAbortPrompt)), 1) << show(r.console);
    EXPECT_EQ(count_of(r.console, sj(kFinished)), 0) << show(r.console);
    EXPECT_EQ(r.exit_code, 1);
  }
}

}  // namespace
