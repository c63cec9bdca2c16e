// One print job from the operator's side: the launcher, the listing and its prompt, the records
// shown as they print, and the bytes the printer receives, row by row.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

// The echo of one data record: erased line, the record padded to 78 bytes, carriage return.
std::string record(const std::string& text) {
  return "{CR}{ESC}[K" + text + std::string(78 - text.size(), ' ') + "{CR}";
}

// A label line without barcodes under the default codes: the two band feeds, the line pitch
// after the bands and the line pitch with its line feed.

TEST(ScenarioPrintJob, ListingPromptRowsFormFeedAndPartialRow) {
  Scratch s;
  s.write_def("LABELS.DEF",
              "/PAGE_FORMAT\n"
              "横枚数=2\n"
              "縦枚数=2\n"
              "ラベル行数=2\n"
              "ラベル下=1\n"
              "ラベル横幅=6\n"
              "ラベル右=1\n"
              "/END\n"
              "/LABEL_FORMAT=\n"
              "文字=(1,1)標準[1]\n"
              "文字=(2,2)強調[2]\n"
              "/END\n"
              "/PRINT_DATA\n"
              "A1,B1\n"
              "A2,B2\n"
              "A3,B3\n"
              "A4,B4\n"
              "A5,B5\n"
              "/END\n");
  RunResult r = s.run({"LABELS.DEF"}, "\r");

  std::string console =
      std::string("reading(LABELS.DEF)...{ESC}[K{CR}") + "{ESC}[2J" + kSeparator +
      "         タグ印刷ユーティリティー(MOK.EXE ver 1.0){LF}"
      "--------------------------------【ページ定義】---------------------------------{LF}"
      "{TAB}１行= 20 ドット{TAB}{TAB}{TAB}文字間= 0 ドット{LF}"
      "{TAB}頭送り= 0 行{TAB}{TAB}{TAB}左空き= 0 文字{LF}"
      "{TAB}横枚数= 2 枚{TAB}{TAB}{TAB}縦枚数= 2 枚{LF}"
      "{TAB}ラベル横幅= 6 文字{TAB}{TAB}ラベル行数= 2 行{LF}"
      "{TAB}ラベル右= 1 文字{TAB}{TAB}ラベル下= 1 行{LF}"
      "{TAB}ページ送り= 1 (0/1){TAB}{TAB}括弧カット= 1 (0/1){LF}"
      "{TAB}ＴＡＢ= 8 文字{TAB}{TAB}{TAB}ヘッダ= NON{LF}"
      "{TAB}ポート= PRN{TAB}{TAB}{TAB}エラーポート= CON{LF}"
      "{TAB}印刷(定義)ﾌｧｲﾙ= LABELS.DEF{10*x20}{LF}"
      "--------------------------------【ラベル定義】---------------------------------{LF}"
      "{TAB}座標( 1, 1)文字=(1,1)標準[1]{LF}"
      "{TAB}座標( 2, 2)文字=(2,2)強調[2]{LF}" +
      kSeparator + " [RETERN]キーで、印刷開始(else Quit){CR}" +
      " <<< 印刷中(LABELS.DEF) >>{ESC}[K{LF}" + record("A1,B1") + record("A2,B2") +
      record("A3,B3") + record("A4,B4") + record("A5,B5") +
      " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}";
  EXPECT_BYTES(r.console, sj(console));

  // Labels 6 wide with a gap of 1: the second label of a row starts at column 7. The second
  // label line is bold and starts one column in.
  auto row = [](const std::string& a, const std::string& b) {
    return "A" + a + "{5*x20}A" + b + "{CR}" + kLineEnd + "{ESC}!{SP}B" + a + "{5*x20}B" + b +
           "{ESC}\"{CR}" + kLineEnd;
  };
  std::string printer = std::string("{x11}{ESC}T20") + row("1", "2") + "{CRLF}" + row("3", "4") +
                        "{FF}" + "A5{CR}" + kLineEnd + "{ESC}!{SP}B5{ESC}\"{CR}" + kLineEnd +
                        "{CRLF}";
  EXPECT_BYTES(s.printer(), sj(printer));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(s.files(), (std::vector<std::string>{"LABELS.DEF", "prn.out"}));
}

// The operator answers the start prompt with any other key: the stop message, nothing printed,
// and the launcher reports the early end.
TEST(ScenarioPrintJob, DeclinedStartPrintsNothing) {
  Scratch s;
  s.write_def("LABELS.DEF", "/PRINT_DATA\nA1\n/END\n/PRINT_MSG\nnever\n/END\n");
  RunResult r = s.run({"LABELS.DEF"}, "q");
  std::string stop =
      sj(" [RETERN]キーで、印刷開始(else Quit){CR}"
         " 印刷を中止しました．               {LF}{BEL}");
  ASSERT_GE(r.console.size(), stop.size());
  EXPECT_BYTES(r.console.substr(r.console.size() - stop.size()), stop);
  EXPECT_FALSE(s.exists("prn.out"));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"LABELS.DEF"}));
}

}  // namespace
