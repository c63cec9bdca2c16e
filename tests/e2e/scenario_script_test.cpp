// A definition file as an interactive menu: names typed at an INPUT prompt, variables in a
// program line, in a message section and in data records, jumps back and forward, and EXIT.
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

const char kSeparator[] =
    "-------------------------------------------------------------------------------{LF}";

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

}  // namespace
