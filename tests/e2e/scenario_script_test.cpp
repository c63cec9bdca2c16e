// A definition file as an interactive menu: names typed at an INPUT prompt, variables in a
// program line, in a message section and in data records, jumps back and forward, and EXIT.
#include <string>
#include <vector>

#include "shared/launch.h"
#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

// The INPUT prompt on the console: line start and erase, the default colours, the prompt text;
// then the typed keys as they are echoed.
std::string input_prompt(const std::string& typed) {
  return "{CR}{ESC}[K{ESC}[0;37m名前?" + typed;
}

TEST(ScenarioScript, InputLoopProgramMessageDataAndExit) {
  Scratch s;
  s.write_def("MENU.DEF",
              "/PAGE_FORMAT\n"
              "横枚数=1\n"
              "ラベル行数=2\n"
              "/END\n"
              ":ASK\n"
              "input 名前?\n"
              "IF KEY_STR==END GOTO DONE\n"
              "SET name=%KEY_STR%\n"
              "COM echo %NAME%>>com.txt\n"
              "GOTO ask\n"
              ":DONE\n"
              "/PRINT_MSG\n"
              "LAST=%NAME% KEY=%KEY_CODE%/%key_char%\n"
              "/END\n"
              "/PRINT_DATA\n"
              "%NAME%,%KEY_STR%\n"
              "/END\n"
              "EXIT\n"
              "/PRINT_MSG\n"
              "never\n"
              "/END\n");
  RunResult r = s.run({"MENU.DEF"}, "taro\rhanako\rend\r\r");

  std::string console =
      "reading(MENU.DEF)...{ESC}[K{CR}" + input_prompt("taro{CR}") +
      " Serching(:ASK)...{ESC}[K{CR}" + input_prompt("hanako{CR}") +
      " Serching(:ASK)...{ESC}[K{CR}" + input_prompt("end{CR}") + " Serching(:DONE)...{ESC}[K{CR}" +
      "{ESC}[2J" + kSeparator +
      "         タグ印刷ユーティリティー(MOK.EXE ver 1.0){LF}"
      "--------------------------------【ページ定義】---------------------------------{LF}"
      "{TAB}１行= 20 ドット{TAB}{TAB}{TAB}文字間= 0 ドット{LF}"
      "{TAB}頭送り= 0 行{TAB}{TAB}{TAB}左空き= 0 文字{LF}"
      "{TAB}横枚数= 1 枚{TAB}{TAB}{TAB}縦枚数= 6 枚{LF}"
      "{TAB}ラベル横幅= 33 文字{TAB}{TAB}ラベル行数= 2 行{LF}"
      "{TAB}ラベル右= 2 文字{TAB}{TAB}ラベル下= 3 行{LF}"
      "{TAB}ページ送り= 1 (0/1){TAB}{TAB}括弧カット= 1 (0/1){LF}"
      "{TAB}ＴＡＢ= 8 文字{TAB}{TAB}{TAB}ヘッダ= NON{LF}"
      "{TAB}ポート= PRN{TAB}{TAB}{TAB}エラーポート= CON{LF}"
      "{TAB}印刷(定義)ﾌｧｲﾙ= MENU.DEF{10*x20}{LF}"
      "--------------------------------【ラベル定義】---------------------------------{LF}"
      "{TAB}ラベル未設定(既定値){LF}" +
      kSeparator + " [RETERN]キーで、印刷開始(else Quit){CR}" +
      " <<< 印刷中(MENU.DEF) >>{ESC}[K{LF}" + "{CR}{ESC}[KHANAKO,END{68*x20}{CR}";
  EXPECT_BYTES(r.console, sj(console));

  // The message section, then the job: the default layout puts field 1 on label line 1 and
  // field 2 on label line 2; the row ends with the gap of three lines.
  const std::string line_end = "{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}";
  EXPECT_BYTES(s.printer(), sj("LAST=HANAKO KEY=13/CR{CRLF}"
                               "{x11}{ESC}T20"
                               "HANAKO{CR}" +
                               line_end + "END{CR}" + line_end + "{CRLF}{CRLF}{CRLF}"));
  EXPECT_BYTES(s.read("com.txt"), "TARO\nHANAKO\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"MENU.DEF", "com.txt", "prn.out"}));
}

// The same menu silenced by OPTION /M: no progress messages, no listing, no colours, while the
// prompts, the typed keys and the bell still reach the console.
TEST(ScenarioScript, OptionSilencesTheRestOfTheRun) {
  Scratch s;
  s.write_def("MENU.DEF",
              "OPTION /M\n"
              "COLOR 3,R\n"
              ":ASK\n"
              "INKEY Y/N?\n"
              "IF NOT KEY_CHAR==Y GOTO ASK\n"
              "BEL\n"
              "/PRINT_DATA\n"
              "%KEY_CODE%\n"
              "/END\n");
  RunResult r = s.run({"MENU.DEF"}, "ny");
  EXPECT_BYTES(r.console, sj("reading(MENU.DEF)...{ESC}[K{CR}"
                             "{CR}{ESC}[K{CR}Y/N?{LF}"
                             "{CR}{ESC}[K{CR}Y/N?{LF}"
                             "{BEL}"));
  const std::string line_end = "{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}";
  std::string rest;
  for (int i = 1; i < 8; ++i) rest += line_end;
  EXPECT_BYTES(s.printer(), sj("{x11}{ESC}T20"
                               "89{CR}" +
                               line_end + rest + "{CRLF}{CRLF}{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(s.files(), (std::vector<std::string>{"MENU.DEF", "prn.out"}));
}

// A program run through the launcher in the middle of the first of two definition files: the
// hand-off files as the program finds them, the resumed run with its variable and its label, the
// defaults back in force (/M is not kept), and the second file read afterwards.
TEST(ScenarioScript, HandOffResumeAndTheSecondFile) {
  Scratch s;
  const std::vector<std::string> lines = {
      "SET who=Taro",
      ":TOP",
      "/IF EXIST done.txt",
      "GOTO FINISH",
      "/ENDIF",
      "EXE cat 'mok_prg.$$$' 'mok_tmp.$$$' 'mok_env.$$$' 'mok_label.$$$' >saved.txt && echo "
      "ran>done.txt",
      "/PRINT_MSG",
      "resumed %WHO%",
      "/END",
      "GOTO top",
      ":FINISH",
      "/PRINT_MSG",
      "finished %who%",
      "/END",
  };
  std::string def;
  long after_top = 0, after_exe = 0, offset = 0;
  for (const std::string& l : lines) {
    def += l + "\n";
    offset += static_cast<long>(l.size()) + 2;  // stored with CR LF
    if (l == ":TOP") after_top = offset;
    if (l.rfind("EXE ", 0) == 0) after_exe = offset;
  }
  s.write_def("A.DEF", def);
  s.write_def("B.DEF", "/PRINT_MSG\nB %WHO%\n/END\n");
  s.write_raw("mok_err.$$$", "1");  // stale, from an earlier run
  RunResult r = s.run({"/M", "A.DEF", "B.DEF"});

  EXPECT_BYTES(s.read("saved.txt"),
               " cat 'mok_prg.$$$' 'mok_tmp.$$$' 'mok_env.$$$' 'mok_label.$$$' >saved.txt && "
               "echo ran>done.txt" +
                   std::string("mok_ovl ") + kLaunchMarker + " /S" + std::to_string(after_exe) +
                   " A.DEF B.DEF" + "SET WHO=TARO\r\n" + ":TOP\r\n" + std::to_string(after_top) +
                   "\r\n");
  EXPECT_BYTES(r.console, sj("reading(mok_label.$$$)....{ESC}[K{CR}"
                             "reading(A.DEF)...{ESC}[K{CR}"
                             "reading(mok_env.$$$)...{ESC}[K{CR}"
                             " Serching(:TOP)...{ESC}[K{CR}"
                             " Serching(:FINISH)...{ESC}[K{CR}"
                             "reading(B.DEF)...{ESC}[K{CR}"
                             " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  EXPECT_BYTES(s.printer(), sj("resumed TARO{CRLF}finished TARO{CRLF}B TARO{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(s.files(),
            (std::vector<std::string>{"A.DEF", "B.DEF", "done.txt", "prn.out", "saved.txt"}));
}

// Records built from variables and escapes: a doubled backslash is one backslash by the time the
// record is split, so it joins the comma after it; quotes around a field are cut; an included
// file adds its records and prints its partial row at its end.
TEST(ScenarioScript, RecordsFromVariablesEscapesAndAnIncludedFile) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n"
              "横枚数=2\n"
              "ラベル行数=1\n"
              "ラベル横幅=8\n"
              "ラベル右=0\n"
              "ラベル下=0\n"
              "/END\n"
              "SET sep=\\;\n"
              "/LABEL_FORMAT=X1\n"
              "文字=(1,1)標準[1]\":\"\n"
              "文字=(1,1)標準[2]\n"
              "/END\n"
              "/PRINT_DATA\n"
              "a\\\\,b,c\n"
              "\"q\",%SEP%x\n"
              "/INCLUDE_FILE=MORE.DEF\n"
              "z\n"
              "/END\n");
  s.write_def("MORE.DEF", "m1\n");
  RunResult r = s.run({"/M", "A.DEF"});
  // Slot 0 shows field 1 with a colon, slot 1 field 2, both from column 0 of each label.
  const std::string line_end = "{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}";
  EXPECT_BYTES(s.printer(), sj("{x11}{ESC}T20"
                               "a,b:{4*x20}q:{CR}c{7*x20};x{CR}" +
                               line_end + "m1:{CR}" + line_end + "z:{CR}" + line_end));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// Screen state through a menu: default colours and a cursor position used by a prompt sent to
// the printer, an echo section indented by the position and reset to the default colours at its
// end, a prompt from the environment, and a key whose byte is 0.
TEST(ScenarioScript, ColoursPositionsPromptsAndAZeroKey) {
  Scratch s;
  s.write_def("A.DEF",
              "DEFCOLOR 6,H\n"
              "LOCATE 10,5\n"
              "INPUT Name > PRN\n"
              "COLOR 3,R\n"
              "/ECHO\n"
              "x\n"
              "/END\n"
              "INKEY %MOKVAR%\n"
              "IF KEY_CODE==0 GOTO zero\n"
              "EXIT\n"
              ":ZERO\n"
              "/PRINT_MSG\n"
              "[%KEY_STR%][%KEY_CHAR%]\n"
              "/END\n");
  RunResult r = s.run({"A.DEF"}, std::string("ab\r") + '\0', {{"MOKVAR", "hello world"}});
  EXPECT_BYTES(r.console, sj("reading(A.DEF)...{ESC}[K{CR}"
                             "{ESC}[1;36m{ESC}[5;10H"
                             "{ESC}[1;36mab{CR}"
                             "{ESC}[7;33m"
                             "{ESC}[10Cx{LF}{ESC}[1;36m"
                             "{CR}{ESC}[K{ESC}[1;36m{CR}HELLO world{LF}"
                             " Serching(:ZERO)...{ESC}[K{CR}"
                             "{ESC}[1;36m"  // the colour is not 7: every /END sets the defaults
                             " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  EXPECT_BYTES(s.printer(), sj("{CR}{ESC}[10CName{SP}[AB][]{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// Conditions that run commands: the command after a condition is upper-cased and rejoined with
// single blanks, a condition's command may be another condition, and a variable set to the
// empty value differs from one never set.
TEST(ScenarioScript, CommandsRunByConditions) {
  Scratch s;
  s.write_raw("t.txt", "shown\r\n");
  s.write_def("A.DEF",
              "SET A=1\n"
              "IF A==1 INPUT Your   name\n"
              "IF KEY_STR==yes IF NOT KEY_CODE==27 TYPE t.txt\n"
              "IF X== GOTO empty\n"
              "SET X=\n"
              "IF X== GOTO empty\n"
              "EXIT\n"
              ":EMPTY\n");
  RunResult r = s.run({"/M", "A.DEF"}, "Yes\r");
  EXPECT_BYTES(r.console, sj("{CR}{ESC}[KYOUR NAMEYes{CR}shown{LF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// A typed text holding a percent sign, a semicolon, a backslash and a blank survives a hand-off
// exactly; an escaped include opens a section whose lines are dropped, and an include written
// in mixed case is read.
TEST(ScenarioScript, TypedTextAcrossAHandOffAndIncludesInOtherForms) {
  Scratch s;
  s.write_def("A.DEF",
              "INPUT\n"
              "EXE true\n"
              "/PRINT_MSG\n"
              "[%KEY_STR%][%KEY_CODE%][%KEY_CHAR%]\n"
              "/END\n"
              "\\/INCLUDE_FILE=X\n"
              "/PRINT_MSG\n"
              "dropped\n"
              "/END\n"
              "/Include_File=SUB.DEF\n");
  s.write_def("SUB.DEF", "/PRINT_MSG\nsub\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"}, "a%b;c\\d e\t");
  EXPECT_BYTES(s.printer(), sj("[A%B;C\\D e][9][TAB]{CRLF}sub{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "SUB.DEF", "prn.out"}));
}

// What the engine and the programs it runs write to the console arrives in the order written.
TEST(ScenarioScript, ConsoleOrderWithProgramsInPlaceAndThroughTheLauncher) {
  Scratch s;
  s.write_def("A.DEF",
              "/ECHO\nbefore\n/END\n"
              "COM echo child\n"
              "INPUT in?\n"
              "/ECHO\nafter\n/END\n"
              "EXE echo exe\n"
              "BEL\n");
  RunResult r = s.run({"/M", "A.DEF"}, "k\r");
  EXPECT_BYTES(r.console, sj("before{LF}child{LF}{CR}{ESC}[Kin?k{CR}after{LF}exe{LF}"
                             "reading(mok_label.$$$)....{ESC}[K{CR}"
                             "reading(A.DEF)...{ESC}[K{CR}"
                             "reading(mok_env.$$$)...{ESC}[K{CR}"
                             "{BEL} <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

}  // namespace
