// The hand-off of an EXE line: the files it leaves, and the resumed run.
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "shared/launch.h"
#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

std::string restart_line(const std::string& rest) {
  return std::string("mok_ovl ") + kLaunchMarker + " /S" + rest;
}

TEST(Handoff, AnExeLineLeavesTheFourFilesAndTheErrorFile) {
  Scratch s;
  // Offsets with CR LF line ends: :START 0, SET A 8, :NEXT 17, SET B 24, SET C 35, EXE 44, and
  // the line after the EXE line starts at 57.
  s.write_def("A.DEF",
              ":START\n"
              "SET A=1\n"
              ":NEXT\n"
              "SET B=two\n"
              "SET C=3\n"
              "EXE echo hi\n"
              "SET D=4\n");
  s.write_def("B.DEF", "");
  RunResult r = s.run_engine({kLaunchMarker, "/M", "A.DEF", "B.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(r.console, "");
  EXPECT_BYTES(s.read("mok_prg.$$$"), " echo hi");
  EXPECT_BYTES(s.read("mok_tmp.$$$"), restart_line("57 A.DEF B.DEF"));
  EXPECT_BYTES(s.read("mok_env.$$$"), "SET A=1\r\nSET B=TWO\r\nSET C=3\r\n");
  EXPECT_BYTES(s.read("mok_label.$$$"), ":START\r\n8\r\n:NEXT\r\n24\r\n");
  EXPECT_BYTES(s.read("mok_err.$$$"), "1");
  for (const char* name : {"mok_prg.$$$", "mok_tmp.$$$", "mok_env.$$$", "mok_label.$$$"}) {
    SCOPED_TRACE(name);
    struct stat st;
    ASSERT_EQ(::lstat(s.path(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

TEST(Handoff, TheRestartLineNamesTheFilesFromTheCurrentOne) {
  Scratch s;
  s.write_def("A.DEF", "");
  s.write_def("B.DEF", "EXE true\n");
  s.write_def("C.DEF", "");
  RunResult r = s.run_engine({kLaunchMarker, "/M", "A.DEF", "B.DEF", "C.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(s.read("mok_prg.$$$"), " true");
  EXPECT_BYTES(s.read("mok_tmp.$$$"), restart_line("10 B.DEF C.DEF"));
  EXPECT_BYTES(s.read("mok_env.$$$"), "");
  EXPECT_BYTES(s.read("mok_label.$$$"), "");
}

TEST(Handoff, AnExeInAnIncludedFileResumesAfterTheIncludeLine) {
  Scratch s;
  s.write_def("A.DEF", "/INCLUDE_FILE=SUB.DEF\nSET Y=1\n");  // the include line is 23 bytes
  s.write_def("SUB.DEF", "SET X=1\nEXE true\n");
  RunResult r = s.run_engine({kLaunchMarker, "/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(s.read("mok_tmp.$$$"), restart_line("23 A.DEF"));
  EXPECT_BYTES(s.read("mok_env.$$$"), "SET X=1\r\n");
}

TEST(Handoff, TheResumedRunKeepsEveryVariableAndLabelExactly) {
  Scratch s;
  // Values that the preprocessing of a script line would change come back unchanged.
  const std::string env =
      "SET NAME=two words\r\n"
      "SET RATE=50%\r\n"
      "SET PCT=%X%\r\n"
      "SET NOTE=a;b\r\n"
      "SET DIR=C:\\WORK\\\r\n"
      "SET LEAD=  x\r\n";
  const std::string labels = ":MENU\r\n120\r\n:END\r\n-3\r\n";
  s.write_raw("mok_env.$$$", env);
  s.write_raw("mok_label.$$$", labels);
  s.write_def("A.DEF", ":TOP\nEXE next\n");  // the EXE line starts at 6 and ends at 16
  RunResult r = s.run_engine({kLaunchMarker, "/S6", "A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(r.console, sj("reading(mok_label.$$$)....{ESC}[K{CR}"
                             "reading(A.DEF)...{ESC}[K{CR}"
                             "reading(mok_env.$$$)...{ESC}[K{CR}"));
  EXPECT_BYTES(s.read("mok_env.$$$"), env);
  EXPECT_BYTES(s.read("mok_label.$$$"), labels);
  EXPECT_BYTES(s.read("mok_tmp.$$$"), restart_line("16 A.DEF"));
}

// A table that no run of this launcher left (a killed run's, say) is removed with a notice and
// never read, so a jump cannot land where that run's file had its label.
TEST(Handoff, ALabelTableLeftBeforeTheRunIsRemovedAndNotRead) {
  Scratch s;
  s.write_def("A.DEF", "GOTO LATER\n/PRINT_MSG\nmiddle\n/END\n:LATER\n/PRINT_MSG\nlater\n/END\n");
  s.write_raw("mok_label.$$$", ":LATER\r\n11\r\n");  // the second line of A.DEF
  s.write_raw("mok_env.$$$", "SET X=old\r\n");
  RunResult r = s.run({"A.DEF"});
  EXPECT_BYTES(r.console, sj(std::string("前回の実行の引継ぎﾌｧｲﾙ(mok_env.$$$)を削除しました．{LF}"
                                         "前回の実行の引継ぎﾌｧｲﾙ(mok_label.$$$)を削除しました．{LF}"
                                         "reading(A.DEF)...{ESC}[K{CR}"
                                         " Serching(:LATER)...{ESC}[K{CR}") +
                             kFinished));
  EXPECT_BYTES(s.printer(), "later\r\n");
  EXPECT_FALSE(s.exists("mok_label.$$$"));
  EXPECT_FALSE(s.exists("mok_env.$$$"));
}

TEST(Handoff, TheLauncherRunsTheProgramAndTheEngineGoesOn) {
  Scratch s;
  s.write_raw("SHOW", "#!/bin/sh\necho \"[$*]\"\n");
  ::chmod(s.path("SHOW").c_str(), 0755);
  const char* path = std::getenv("PATH");
  std::map<std::string, std::string> env = {
      {"PATH", s.dir() + ":" + (path ? path : "/usr/bin:/bin")}};
  s.write_def("A.DEF",
              ":FIRST\n"
              "SET X=HELLO\n"
              "EXE echo %X%>ran.txt\n"
              "SHOW %X%\n"
              "EXE echo again>two.txt\n"
              "SHOW done\n");
  s.write_def("B.DEF", "SHOW b\n");
  RunResult r = s.run({"/M", "A.DEF", "B.DEF"}, "", env);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("ran.txt"), "HELLO\n");
  EXPECT_BYTES(s.read("two.txt"), "again\n");
  // The resumed runs start from the defaults: /M is not kept.
  EXPECT_BYTES(r.console, sj(std::string("reading(mok_label.$$$)....{ESC}[K{CR}"
                                         "reading(A.DEF)...{ESC}[K{CR}"
                                         "reading(mok_env.$$$)...{ESC}[K{CR}"
                                         "[HELLO]{LF}"
                                         "reading(mok_label.$$$)....{ESC}[K{CR}"
                                         "reading(A.DEF)...{ESC}[K{CR}"
                                         "reading(mok_env.$$$)...{ESC}[K{CR}"
                                         "[done]{LF}"
                                         "reading(B.DEF)...{ESC}[K{CR}"
                                         "[b]{LF}") +
                             kFinished));
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "B.DEF", "SHOW", "ran.txt", "two.txt"}));
}

// Through the real launcher: values that the preprocessing of a script line would change or cut
// come back exactly, a label with a second word (found only through the table) is found at once,
// and the second definition file is read after the resumed first one.
TEST(Handoff, ARoundTripKeepsVariablesAndLabels) {
  Scratch s;
  s.write_def("A.DEF",
              "SET P=50\\%\n"
              "SET S=a\\;b\n"
              "SET B=C:\\\\WORK\\\\\n"
              "INPUT\n"
              ":SHOW now\n"
              "/IF DONE==1\n"
              "/PRINT_MSG\n"
              "[%P%][%S%][%B%][%KEY_STR%][%KEY_CHAR%]\n"
              "/END\n"
              "/ENDIF\n"
              "/IF NOT DONE==1\n"
              "SET DONE=1\n"
              "EXE echo ran>left.txt\n"
              "GOTO SHOW\n"
              "/ENDIF\n");
  s.write_def("B.DEF", "/PRINT_MSG\nB %DONE%\n/END\n");
  RunResult r = s.run({"A.DEF", "B.DEF"}, "two  words \r");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("left.txt"), "ran\n");
  EXPECT_BYTES(s.printer(), "[50%][A;B][C:\\WORK\\][TWO  words ][CR]\r\nB 1\r\n");
  EXPECT_BYTES(r.console, sj(std::string("reading(A.DEF)...{ESC}[K{CR}"
                                         "two  words {CR}"
                                         "reading(mok_label.$$$)....{ESC}[K{CR}"
                                         "reading(A.DEF)...{ESC}[K{CR}"
                                         "reading(mok_env.$$$)...{ESC}[K{CR}"
                                         " Serching(:SHOW)...{ESC}[K{CR}"
                                         "reading(B.DEF)...{ESC}[K{CR}") +
                             kFinished));
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "B.DEF", "left.txt", "prn.out"}));
}

// An EXE in the second file: the resumed run reads only that file and the later ones.
TEST(Handoff, AnExeInTheSecondFileResumesThere) {
  Scratch s;
  s.write_def("A.DEF", "/PRINT_MSG\nA\n/END\n");
  s.write_def("B.DEF", "/PRINT_MSG\nB1\n/END\nEXE true\n/PRINT_MSG\nB2\n/END\n");
  s.write_def("C.DEF", "/PRINT_MSG\nC\n/END\n");
  RunResult r = s.run({"/M", "A.DEF", "B.DEF", "C.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), "A\r\nB1\r\nB2\r\nC\r\n");
  EXPECT_BYTES(r.console, sj(std::string("reading(mok_label.$$$)....{ESC}[K{CR}"
                                         "reading(B.DEF)...{ESC}[K{CR}"
                                         "reading(mok_env.$$$)...{ESC}[K{CR}"
                                         "reading(C.DEF)...{ESC}[K{CR}") +
                             kFinished));
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "B.DEF", "C.DEF", "prn.out"}));
}

// An EXE on a last line without a line end resumes at the end of that file.
TEST(Handoff, AnExeOnALastLineWithoutALineEnd) {
  Scratch s;
  s.write_raw("A.DEF", "SET X=1\r\nEXE true");
  s.write_def("B.DEF", "");
  RunResult r = s.run_engine({kLaunchMarker, "/M", "A.DEF", "B.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(s.read("mok_prg.$$$"), " true");
  EXPECT_BYTES(s.read("mok_tmp.$$$"), restart_line("17 A.DEF B.DEF"));
  EXPECT_BYTES(s.read("mok_env.$$$"), "SET X=1\r\n");
}

// The resumed run starts from the default page format, port and printer codes.
TEST(Handoff, TheResumedRunStartsFromTheDefaults) {
  const std::string page =
      "/PAGE_FORMAT\n"
      "１行=30\n"
      "ポート=OUT.TXT\n"
      "/END\n";
  const std::string print = "/PRINT_DATA\n/END\n";
  {
    SCOPED_TRACE("without EXE the settings hold");
    Scratch s;
    s.write_def("A.DEF", page + print);
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_BYTES(s.read("OUT.TXT"), sj("{x11}{ESC}T30"));
  }
  Scratch s;
  s.write_def("A.DEF", page + "EXE true\n" + print);
  RunResult r = s.run({"/M", "A.DEF"}, "\r");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), sj("{x11}{ESC}T20"));
  EXPECT_FALSE(s.exists("OUT.TXT"));
  // /M is not kept either: the listing shows the defaults.
  EXPECT_NE(r.console.find(sj("{TAB}１行= 20 ドット{TAB}")), std::string::npos) << show(r.console);
  EXPECT_NE(r.console.find(sj("{TAB}ポート= PRN{TAB}")), std::string::npos) << show(r.console);
}

// Ctrl-Z read by INKEY is a byte 26 in KEY_CHAR: it comes back, and so do the variables after it.
TEST(Handoff, AKeyOfCtrlZComesBackWithTheLaterVariables) {
  Scratch s;
  s.write_def("A.DEF",
              "INKEY\n"
              "SET LATER=1\n"
              "EXE true\n"
              "/PRINT_MSG\n"
              "[%KEY_CODE%][%KEY_CHAR%][%LATER%]\n"
              "/END\n");
  RunResult r = s.run({"/M", "A.DEF"}, "\x1a");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), "[26][\x1a][1]\r\n");
}

TEST(Handoff, AHandoffFileThatCannotBeCreatedIsReported) {
  Scratch s;
  ::mkdir(s.path("mok_env.$$$").c_str(), 0700);
  s.write_def("A.DEF", "SET X=1\nEXE true\nSET Y=2\n");
  for (const char* answer : {"A", "C"}) {
    SCOPED_TRACE(answer);
    RunResult r = s.run_engine({kLaunchMarker, "/M", "A.DEF"}, answer);
    EXPECT_BYTES(r.console, sj("ﾌｧｲﾙ(mok_env.$$$)がオープンできません．{LF}"
                               "{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}"));
    // A hand-off that is not whole ends the run whatever the answer: the files written before
    // the failed one go too, so that no program runs and nothing resumes.
    EXPECT_FALSE(s.exists("mok_prg.$$$"));
    EXPECT_FALSE(s.exists("mok_tmp.$$$"));
    EXPECT_FALSE(s.exists("mok_label.$$$"));
    EXPECT_EQ(r.exit_code, 1);
  }
}

}  // namespace
