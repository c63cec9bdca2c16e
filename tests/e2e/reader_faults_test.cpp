// Three faults of the reader and the hand-off: a stale alternate label, a line feed in a saved
// variable, and a line end taken as the second byte of a double-byte character.
#include <string>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

TEST(ReaderFaults, OptionWithALabelNeverTakesTheAlternateOfAnEarlierJump) {
  Scratch s;
  // GOTO A B finds A in the table at once, so B is never searched; OPTION :X later must not fall
  // back to it when :X is missing.
  s.write_def("T.DEF",
              ":A\n"
              "IF STEP==1 OPTION :X\n"
              "SET STEP=1\n"
              "GOTO A B\n"
              ":B\n"
              "/PRINT_MSG\n"
              "B\n"
              "/END\n");
  RunResult r = s.run({"/M", "T.DEF"}, "a");
  EXPECT_BYTES(r.console,
               sj("ファイル(T.DEF)にラベル(:X)が見つかりません．{LF}" + std::string(kAbortPrompt)));
  EXPECT_BYTES(s.printer(), "");
  EXPECT_EQ(r.exit_code, 1);
}

TEST(ReaderFaults, AVariableHoldingALineFeedSurvivesAHandoff) {
  Scratch s;
  // INKEY answered with a line feed (Enter on a keyboard that sends 10) stores it in KEY_CHAR.
  s.write_def("T.DEF",
              "INKEY\n"
              "SET AFTER=1\n"
              "/PRINT_MSG\n"
              "[%KEY_CHAR%]%AFTER%\n"
              "/END\n"
              "IF DONE==1 GOTO END\n"
              "SET DONE=1\n"
              "EXE true\n"
              "/PRINT_MSG\n"
              "[%KEY_CHAR%]%AFTER%\n"
              "/END\n"
              ":END\n");
  RunResult r = s.run({"/M", "T.DEF"}, "\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), "[\r\n]1\r\n[\r\n]1\r\n");
}

TEST(ReaderFaults, ALineEndIsNeverTheSecondByteOfADoubleByteCharacter) {
  Scratch s;
  s.write_raw("T.DEF",
              "SET B=abc\x88\r\n"
              "SET C=%B%x\r\n"
              "/PRINT_MSG\r\n"
              "[%B%][%C%]\r\n"
              "\x88\r\n"
              "/END\r\n");
  RunResult r = s.run({"/M", "T.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  // In C the lone byte and the x after it form one character, which upper-casing leaves alone.
  EXPECT_BYTES(s.printer(), "[ABC\x88][ABC\x88x]\r\n\x88\r\n");
}

}  // namespace
