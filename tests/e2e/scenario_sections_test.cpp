// Sections working together over one run: a new label format that feeds the page, echo sections
// to a file and to the console with their colours, a text file shown between two labels after
// the label table was rebuilt.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

TEST(ScenarioSections, NewLabelFormatFeedsTheStartedPage) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n"
              "横枚数=1\n"
              "縦枚数=3\n"
              "ラベル行数=1\n"
              "ラベル下=0\n"
              "頭送り=1\n"
              "/END\n"
              "/LABEL_FORMAT=\n"
              "文字=(1,1)標準[1]\n"
              "/END\n"
              "/PRINT_DATA\n"
              "one\n"
              "/END\n"
              "/LABEL_FORMAT=\n"
              "文字=(3,1)標準[2]\n"
              "/END\n"
              "/PRINT_DATA\n"
              "x,two\n"
              "/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  // The second label format finds one row on the page: a form feed, and the next job starts
  // a page with its head feed.
  EXPECT_BYTES(s.printer(), sj(std::string("{x11}{ESC}T20{CRLF}one{CR}") + kLineEnd + "{FF}" +
                               "{x11}{ESC}T20{CRLF}{SP}{SP}two{CR}" + kLineEnd));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

TEST(ScenarioSections, EchoToAFileThenToTheConsole) {
  Scratch s;
  s.write_def("A.DEF",
              "/ECHO 5,3,2,R > ECHO.TXT\n"
              "first\n"
              "\n"
              "   \n"
              ";only a comment\n"
              "\\/END\n"
              "/END\n"
              "/ECHO\n"
              "plain\n"
              "/END\n");
  RunResult r = s.run({"A.DEF"});
  // Position and colours go to the console; the reverse attribute is reset at the first /END.
  EXPECT_BYTES(r.console, sj(std::string(kReading) + "{ESC}[3;5H{CR}{ESC}[7;32m{ESC}[0;37m" +
                             "plain{LF}" + kFinished));
  EXPECT_BYTES(s.read("ECHO.TXT"), sj("{ESC}[5Cfirst{CRLF}"
                                      "{CRLF}"
                                      "{ESC}[5C{SP}{CRLF}"
                                      "{ESC}[5C{CRLF}"
                                      "{ESC}[5C/END{CRLF}"));
  EXPECT_FALSE(s.exists("prn.out"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

TEST(ScenarioSections, CheckedLabelsTypedPartAndJump) {
  Scratch s;
  s.write_raw("help.txt", "intro\r\n:PART1\r\none\r\n:part2\r\ntwo\r\n");
  s.write_def("A.DEF",
              "CHK_LABEL\n"
              "TYPE help.txt :part1 :PART2\n"
              "GOTO END\n"
              "/PRINT_MSG\n"
              "skipped\n"
              "/END\n"
              ":DUP\n"
              ":END\n"
              ":dup\n"
              "/PRINT_MSG\n"
              "after\n"
              "/END\n");
  RunResult r = s.run({"A.DEF"}, "c");
  EXPECT_BYTES(r.console, sj(std::string(kReading) + " label checking...{ESC}[K" +
                             "ラベル名(:DUP)が重複しています．{LF}" +
                             "{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}" + "one{LF}" +
                             " Serching(:END)...{ESC}[K{CR}" + kFinished));
  EXPECT_BYTES(s.printer(), sj("after{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// A label line inside a message section is entered in the label table like any other: a jump
// to it goes on with the lines after it read as script lines, outside any section.
TEST(ScenarioSections, LabelInsideASectionIsAJumpTarget) {
  Scratch s;
  s.write_def("A.DEF",
              "/PRINT_MSG\n"
              ":HERE\n"
              "[comment]\n"
              "/END\n"
              "SET n=%n%x\n"
              "IF N==XXX GOTO OUT\n"
              "GOTO HERE\n"
              ":OUT\n"
              "/PRINT_MSG\n"
              "N=%N%\n"
              "/END\n");
  RunResult r = s.run({"A.DEF"});
  EXPECT_BYTES(r.console,
               sj(std::string(kReading) + " Serching(:HERE)...{ESC}[K{CR}" +
                  " Serching(:HERE)...{ESC}[K{CR}" + " Serching(:OUT)...{ESC}[K{CR}" + kFinished));
  EXPECT_BYTES(s.printer(), sj(":HERE{CRLF}[comment]{CRLF}N=XXX{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// The end of an echo section leaves its port open and named: a TYPE after it opens that port
// again, emptying the file, and leaves the console as the echo port for the next one.
TEST(ScenarioSections, TypeAfterAnEchoSectionUsesItsPort) {
  Scratch s;
  s.write_raw("t.txt", "l1\r\nl2\r\n");
  s.write_def("A.DEF",
              "/ECHO > E.TXT\n"
              "echo line\n"
              "/END\n"
              "TYPE t.txt\n"
              "TYPE t.txt 2 2\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_BYTES(r.console, "l2\n");
  EXPECT_BYTES(s.read("E.TXT"), "l1\r\nl2\r\n");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// A data section in a file included by the second definition file is listed as the first
// file's: nested reads stand for entry 0 of the file list.
TEST(ScenarioSections, ListingOfADataSectionInAnIncludedFile) {
  Scratch s;
  s.write_def("A.DEF", "SET a=1\n");
  s.write_def("B.DEF", "/INCLUDE_FILE=SUB.DEF\n/PRINT_DATA\n/END\n");
  s.write_def("SUB.DEF", "/PRINT_DATA\n/END\n");
  RunResult r = s.run({"A.DEF", "B.DEF"}, "\r\r");
  const std::string in_sub = sj("{TAB}印刷(定義)ﾌｧｲﾙ= A.DEF B.DEF{9*x20}{LF}");
  const std::string in_b = sj("{TAB}印刷(定義)ﾌｧｲﾙ= B.DEF{9*x20}{LF}");
  size_t first = r.console.find(in_sub);
  ASSERT_NE(first, std::string::npos) << show(r.console);
  size_t printing = r.console.find(sj(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}"), first);
  ASSERT_NE(printing, std::string::npos) << show(r.console);
  size_t second = r.console.find(in_b, printing);
  ASSERT_NE(second, std::string::npos) << show(r.console);
  EXPECT_NE(r.console.find(sj(" <<< 印刷中(B.DEF) >>{ESC}[K{LF}"), second), std::string::npos);
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

}  // namespace
