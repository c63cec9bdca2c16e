// Error messages, the error port and the abort prompt, and failed writes on the ports.
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

const char kNoneOpen[] = "印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{LF}";
const char kReadingB[] = "reading(B.DEF)...{ESC}[K{CR}";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ErrorPrompt : public ::testing::Test {
 protected:
  void SetUp() override { s.write_def("B.DEF", ""); }
  Scratch s;
};

TEST_F(ErrorPrompt, TheAnswerDecidesWhetherTheRunGoesOn) {
  struct Case {
    const char* keys;
    int prompts;
    bool goes_on;
  };
  const Case cases[] = {
      {"A", 1, false},  {"a", 1, false}, {"C", 1, true},  {"c", 1, true},
      {"xyc", 3, true}, {"", 1, false},  {"q", 2, false}, {"{x0D}{x1B}A", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunResult r = s.run({"NONE.DEF", "B.DEF"}, sj(c.keys));
    std::string expected = kNoneOpen;
    for (int i = 0; i < c.prompts; ++i) expected += kAbortPrompt;
    if (c.goes_on) expected += std::string(kReadingB) + kFinished;
    EXPECT_BYTES(r.console, sj(expected));
    EXPECT_EQ(r.exit_code, c.goes_on ? 0 : 1);
    EXPECT_FALSE(s.exists("mok_err.$$$"));  // the launcher deletes it at its end
  }
}

TEST_F(ErrorPrompt, MessagesOffKeepsErrorsAndThePrompt) {
  RunResult r = s.run({"/M", "NONE.DEF", "B.DEF"}, "C");
  EXPECT_BYTES(r.console, sj(std::string(kNoneOpen) + kAbortPrompt));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(ErrorPrompt, AnErrorPortOtherThanCONEndsTheRunAtTheFirstError) {
  struct Case {
    const char* option;
    const char* console;
    const char* printer;
  };
  const Case cases[] = {
      {"/EPRN", "", "印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{CRLF}"},
      {"/Elpt1", "", "印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{CRLF}"},
      {"/Econ", kNoneOpen, ""},
      {"/ENUL", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Scratch t;
    t.write_def("B.DEF", "");
    RunResult r = t.run({c.option, "NONE.DEF", "B.DEF"}, "C");
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_BYTES(t.printer(), sj(c.printer));
    EXPECT_EQ(r.exit_code, 1);
  }
}

TEST_F(ErrorPrompt, AFileErrorPortHoldsOnlyTheLastMessage) {
  // /S with no saved variables: that report is not looked at and reading goes on; the missing
  // file then ends the run, and its message replaces the first in the file.
  s.write_def("A.DEF", "\n\n\n");
  RunResult r = s.run({"/M", "/EERR.TXT", "/S2", "A.DEF", "NONE.DEF", "B.DEF"}, "C");
  EXPECT_BYTES(s.read("ERR.TXT"), sj("印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{CRLF}"));
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 1);
}

TEST_F(ErrorPrompt, AnErrorPortThatCannotOpenEndsTheRun) {
  RunResult r = s.run({"/M", "/Eno-such-folder/ERR.TXT", "NONE.DEF", "B.DEF"}, "C");
  EXPECT_BYTES(r.console, sj("出力ポート(no-such-folder/ERR.TXT)がオープンできません．{LF}{BEL}"));
  EXPECT_EQ(r.exit_code, 1);
}

// Output lost on the print port is reported when the port closes; the run then does not end as
// a success.
TEST_F(ErrorPrompt, AFailedPrintWriteIsReported) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a full device",
       {"/P/dev/full", "A.DEF"},
       {},
       "出力ポート(/dev/full)に書き込めません．{LF}"},
      {"a printer command that fails",
       {"A.DEF"},
       {{"MOK_PRINTER", "|cat >/dev/null; exit 3"}},
       "出力ポート(PRN)に書き込めません．{LF}"},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"C", "A"}) {
      SCOPED_TRACE(std::string(c.name) + " " + answer);
      Scratch t;
      t.write_def("A.DEF", "/PRINT_MSG\nhello\n/END\n");
      RunResult r = t.run(c.args, answer, c.env);
      EXPECT_TRUE(contains(r.console, sj(std::string(c.message) + kAbortPrompt)))
          << show(r.console);
      EXPECT_FALSE(contains(r.console, sj(kFinished))) << show(r.console);
      EXPECT_EQ(r.exit_code, 1);
    }
  }
}

// A section left open at the end of the run: its end code goes out when the job is closed.
TEST_F(ErrorPrompt, AJobLeftOpenIsClosedAtTheEnd) {
  s.write_def("A.DEF", "/PRINT_MSG\nhello\n");
  RunResult r = s.run({"/M", "/Pout.txt", "A.DEF"});
  EXPECT_BYTES(s.read("out.txt"), sj("hello{CRLF}{ESC}A"));
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);

  // On the console the end code follows the closing message.
  r = s.run({"/PCON", "A.DEF"});
  const std::string tail = sj(std::string("hello{LF}") + kFinished + "{ESC}A");
  ASSERT_GE(r.console.size(), tail.size());
  EXPECT_BYTES(r.console.substr(r.console.size() - tail.size()), tail);
  EXPECT_EQ(r.exit_code, 0);

  // A printer command that fails at the close: no closing message.
  for (const char* answer : {"C", ""}) {
    SCOPED_TRACE(answer);
    r = s.run({"/M", "A.DEF"}, answer, {{"MOK_PRINTER", "|cat >/dev/null; exit 3"}});
    EXPECT_BYTES(r.console,
                 sj(std::string("出力ポート(PRN)に書き込めません．{LF}") + kAbortPrompt));
    EXPECT_EQ(r.exit_code, 1);
  }
}

// Each opening of a port that is a file empties it; the printer file keeps every job; a device
// name is one in any letter case; a DOS name finds its folder.
TEST(Ports, EachOpeningOfAFilePortEmptiesIt) {
  struct Case {
    const char* option;
    const char* file;  // where the lines go
    const char* bytes;
    const char* console;
  };
  const Case cases[] = {
      {"/Pout.txt", "out.txt", "second{CRLF}", ""},
      {"/Psub\\OUT.TXT", "sub/OUT.TXT", "second{CRLF}", ""},
      {"/PPRN", "prn.out", "first{CRLF}second{CRLF}", ""},
      {"/Pprn", "prn.out", "first{CRLF}second{CRLF}", ""},
      {"/PLpt1", "prn.out", "first{CRLF}second{CRLF}", ""},
      {"/Pcon", nullptr, "", "first{LF}second{LF}"},
      {"/Pnul", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Scratch s;
    ASSERT_EQ(::mkdir(s.path("sub").c_str(), 0700), 0);
    s.write_def("A.DEF", "/PRINT_MSG\nfirst\n/END\n/PRINT_MSG\nsecond\n/END\n");
    RunResult r = s.run({"/M", c.option, "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_BYTES(r.console, sj(c.console));
    std::vector<std::string> files = {"A.DEF", "sub"};
    if (c.file != nullptr) {
      EXPECT_BYTES(s.read(c.file), sj(c.bytes));
      if (std::string(c.file).find('/') == std::string::npos) files.push_back(c.file);
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(s.files(), files);
  }
}

TEST(Ports, EachEchoSectionEmptiesItsFile) {
  Scratch s;
  s.write_def("A.DEF", "/ECHO > ECHO.TXT\nfirst\n/END\n/ECHO > ECHO.TXT\nsecond\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, "");
  EXPECT_BYTES(s.read("ECHO.TXT"), "second\r\n");
}

TEST_F(ErrorPrompt, AfterAPrintPortThatCannotOpenNothingIsPrinted) {
  s.write_def("A.DEF", "/PRINT_MSG\nhello\n/END\n");
  RunResult r = s.run({"/M", "/Pno-such-folder/OUT.TXT", "A.DEF", "B.DEF"}, "C");
  EXPECT_BYTES(r.console,
               sj(std::string("出力ポート(no-such-folder/OUT.TXT)がオープンできません．{LF}") +
                  kAbortPrompt));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), "");
}

}  // namespace
