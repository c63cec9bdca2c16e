// Layout definitions through the real launcher: data lines, label formats, header files and
// printer codes.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

// Writes small definition files into a Scratch folder, runs the launcher on them and checks the
// console, the printer output and the exit code. Expected text is written with marks such as {CR}
// or {75*x20}, which sj turns into the bytes to compare. Table-driven tests make a new Scratch for
// each case, so no file or printer output carries over from one to the next. Runs without /M stop
// at the start prompt, so their keys must end in "\r", after any answers to error prompts. Runs
// with /M need keys only where an error prompt is expected.
TEST(DataLines, EachRecordIsEchoedOnOneConsoleLine) {
  Scratch s;
  // The 77 letters put the first byte of 表 at byte 78 and its second at byte 79, so the echo limit
  // falls inside the character.
  s.write_def("A.DEF", "/PAGE_FORMAT\nラベル行数=1\n/END\n/PRINT_DATA\n1,2\n" +
                           std::string(100, 'a') + "\n" + std::string(77, 'b') +
                           "表c\n\n;note\n   \n/END\n");
  RunResult r = s.run({"A.DEF"}, "\r");
  std::string started = sj(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}");
  size_t at = r.console.find(started);
  ASSERT_NE(at, std::string::npos) << show(r.console);
  // Each echo is filled or cut to 78 bytes: "1,2" is 3 bytes plus 75 blanks, and the 100 letters
  // come out as 78. The fill wipes what a longer record left on the same console line. Comparing
  // to the end of the console also shows that nothing else is written between the last echo and
  // the closing message.
  EXPECT_BYTES(r.console.substr(at + started.size()),
               sj("{CR}{ESC}[K1,2{75*x20}{CR}"
                  "{CR}{ESC}[K{78*x61}{CR}"
                  "{CR}{ESC}[K{77*x62}{SP}{CR}"  // a character cut at 78 bytes is dropped whole
                  "{CR}{ESC}[K{LF}{77*x20}{CR}"  // an empty line is its line end
                  "{CR}{ESC}[K{78*x20}{CR}"      // a comment alone is nothing
                  "{CR}{ESC}[K{78*x20}{CR}"      // blanks alone are one blank
                  " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

// No keys are passed, so the exit code of 0 also shows that /M leaves no start prompt waiting for
// an answer.
TEST(DataLines, NoEchoUnderOptionM) {
  Scratch s;
  s.write_def("A.DEF", "/PRINT_DATA\n1,2\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(DataLines, OddLabelLineCountsAndManyCommasRunToTheEnd) {
  // Values count from 0 and fields from 1, so field 30 holds v29 and field 31 holds v30. The
  // record has 32 fields in all.
  std::string commas31 = "v0";
  for (int i = 1; i <= 31; ++i) commas31 += ",v" + std::to_string(i);
  std::string commas300 = "w";
  for (int i = 0; i < 300; ++i) commas300 += ",w";
  const struct {
    int lines;
    bool last_field_printed;  // field 30 shows on label line 30 of the default layout
  } cases[] = {{0, false}, {-3, false}, {200, true}, {30, true}, {8, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    Scratch s;
    // The second record has 301 fields and the third is 250 commas with nothing between them. Both
    // have to pass without ending the run early.
    s.write_def("A.DEF", "/PAGE_FORMAT\nラベル行数=" + std::to_string(c.lines) +
                             "\n/END\n/PRINT_DATA\n" + commas31 + "\n" + commas300 + "\n" +
                             std::string(250, ',') + "\n/END\n");
    RunResult r = s.run({"A.DEF"}, "\r");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.console.find(sj(" <<< MOK.EXE を終了しました．>>>")), std::string::npos)
        << show(r.console);
    std::string printed = s.printer();
    // With 30 or 200 label lines the default layout reaches field 30. With 8, 0 or -3 it does not.
    EXPECT_EQ(printed.find("v29") != std::string::npos, c.last_field_printed) << show(printed);
    // Even 200 label lines print nothing past field 30, so v30 and v31 stay out in all cases.
    EXPECT_EQ(printed.find("v30"), std::string::npos);
    EXPECT_EQ(printed.find("v31"), std::string::npos);
  }
}

TEST(DataLines, QuotesGoOnlyWhenQuoteCutIsOne) {
  const struct {
    const char* setting;
    // The comma behind the backslash belongs to the field and the backslash itself is dropped,
    // whatever the setting. Leaving the setting out gives the same result as 1.
    const char* printed;
  } cases[] = {
      {"", "qq,x{CR}"}, {"括弧カット=1\n", "qq,x{CR}"}, {"括弧カット=0\n", "\"qq,x\"{CR}"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Scratch s;
    s.write_def("A.DEF", std::string("/PAGE_FORMAT\nラベル行数=1\n") + c.setting +
                             "/END\n/PRINT_DATA\n\"qq\\,x\",2\n/END\n");
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    // The mark starts at the line code and ends at {CR}, so a quote left over at either end of the
    // field makes the search fail.
    EXPECT_NE(s.printer().find(sj(std::string("{ESC}T20") + c.printed)), std::string::npos)
        << show(s.printer());
  }
}

TEST(LabelFormat, CopiesPerRecord) {
  const struct {
    const char* directive;
    const char* record;
    // Copies stand side by side, 35 columns apart: the default width of 33 plus the default right
    // gap of 2. After the two letters of "qq" that leaves 33 blanks before the next copy.
    const char* printed;  // the text slot line of label line 1
  } cases[] = {
      {"/LABEL_FORMAT=X2", "qq", "qq{33*x20}qq{CR}"},
      {"/label_format=x3", "qq", "qq{33*x20}qq{33*x20}qq{CR}"},
      {"/LABEL_FORMAT=1", "3,qq", "qq{33*x20}qq{33*x20}qq{CR}"},
      {"/LABEL_FORMAT=", "qq", "qq{CR}"},
      {"/LABEL_FORMAT=0", "qq", "qq{CR}"},
      // The X becomes a minus sign in front of what follows: "- 2" and "--2" read no digits.
      {"/LABEL_FORMAT=X 2", "qq", "qq{CR}"},
      {"/LABEL_FORMAT=X-2", "3,1", "1{CR}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directive);
    Scratch s;
    // A record with a comma keeps its printed text in field 2. For /LABEL_FORMAT=1 field 1 is the
    // number of copies, so "3,qq" prints qq three times.
    std::string field = std::string(c.record).find(',') == std::string::npos ? "1" : "2";
    s.write_def("A.DEF", std::string(c.directive) + "\n文字=(1,1)標準[" + field +
                             "]\n/END\n/PRINT_DATA\n" + c.record + "\n/END\n");
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    std::string printed = s.printer();
    // The {CR} directly after the last copy makes one copy too many fail as well as one too few.
    std::string line = sj(std::string("{ESC}T20") + c.printed);
    EXPECT_NE(printed.find(line), std::string::npos) << show(printed);
  }
}

TEST(LabelFormat, TheHundredAndFiftiethLineIsReported) {
  const struct {
    // Every line from the 150th on is reported, so 152 lines give three reports.
    int lines;
    const char* keys;
    int reports;
    int exit_code;
  } cases[] = {
      {149, "", 0, 0}, {150, "C", 1, 0}, {152, "cCc", 3, 0}, {150, "A", 1, 1}, {151, "xC", 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    Scratch s;
    std::string def = "/LABEL_FORMAT=\n";
    for (int i = 0; i < c.lines; ++i) def += "文字=(1," + std::to_string(i % 30 + 1) + ")標準\n";
    def += "/END\n";
    s.write_def("A.DEF", def);
    RunResult r = s.run({"/M", "A.DEF"}, c.keys);
    EXPECT_EQ(
        count_of(r.console, sj(std::string("ラベルフォーマットオーバー．{LF}") + kAbortPrompt)),
        c.reports)
        << show(r.console);
    EXPECT_EQ(r.exit_code, c.exit_code);
  }
}

TEST(LabelFormat, EmptyAndCommentLinesAreStoredToo) {
  Scratch s;
  // 148 empty lines and the comment make 149, which puts the 文字 item on the 150th line. If either
  // kind were skipped, no report would appear.
  std::string def =
      "/LABEL_FORMAT=\n" + std::string(148, '\n') + "; comment\n文字=(2,1)標準\n/END\n";
  s.write_def("A.DEF", def + "/PRINT_DATA\nqq\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"}, "C");
  EXPECT_BYTES(r.console, sj(std::string("ラベルフォーマットオーバー．{LF}") + kAbortPrompt));
  EXPECT_EQ(r.exit_code, 0);
  // The 150th line is stored and compiled: column 2 of label line 1.
  EXPECT_NE(s.printer().find(sj("{ESC}T20{SP}qq{CR}")), std::string::npos) << show(s.printer());
}

// In the format line scans a double-byte character is never a delimiter: the second byte of ー
// (81 5B) does not open the field group, so [2] is read.
TEST(LabelFormat, SecondBytesAreNoDelimiters) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\nラベル行数=1\n/END\n"
              "/LABEL_FORMAT=\n文字=(1,1)標準\"コード\"[2]\n/END\n"
              "/PRINT_DATA\nqq1,qq2\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  // The field is printed before the quoted text, although the format line names the text first.
  EXPECT_NE(s.printer().find(sj("{ESC}T20qq2コード{CR}")), std::string::npos) << show(s.printer());
}

TEST(LabelFormat, AnEndWithoutALineEndCompilesTheFormat) {
  Scratch s;
  // The file has to stop right after /END, so it is written raw with its own line ends and
  // encoding.
  s.write_raw("A.DEF", to_sjis("/LABEL_FORMAT=\r\n文字=(3,1)標準\r\n/END"));
  s.write_def("B.DEF", "/PRINT_DATA\nqq\n/END\n");
  RunResult r = s.run({"/M", "A.DEF", "B.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  // The format compiled from A.DEF is still in force for the data in B.DEF. The two blanks come
  // from column 3; the default layout would start qq in column 1.
  EXPECT_NE(s.printer().find(sj("{ESC}T20{SP}{SP}qq{CR}")), std::string::npos) << show(s.printer());
}

TEST(LabelFormat, TheHundredAndFiftiethLineIsStoredAndLaterOnesAreNot) {
  Scratch s;
  std::string def = "/LABEL_FORMAT=\n";
  // The MEMO lines take up 149 places but are no label items, so the listing does not show them.
  for (int i = 0; i < 149; ++i) def += "MEMO " + std::to_string(i) + "\n";
  def += "文字=(3,2)標準[1]\n文字=(4,4)標準[2]\n/END\n/PRINT_DATA\n/END\n";
  s.write_def("A.DEF", def);
  RunResult r = s.run({"A.DEF"}, "CC\r");
  EXPECT_EQ(r.exit_code, 0);
  std::string heading =
      sj("--------------------------------【ラベル定義】---------------------------------{LF}");
  size_t at = r.console.find(heading);
  ASSERT_NE(at, std::string::npos) << show(r.console);
  std::string listed = sj("{TAB}座標( 3, 2)文字=(3,2)標準[1]{LF}-------");
  EXPECT_BYTES(r.console.substr(at + heading.size(), listed.size()), listed);
}

TEST(PageFormat, EitherPortOptionLocksBothPortNames) {
  const struct {
    const char* option;
    // With only the error port given, the print port stays at its default: output goes to prn.out
    // and not to the OTHER.TXT that the definition names.
    const char* printed_to;
  } cases[] = {{"/POUT.TXT", "OUT.TXT"}, {"/EERR2.TXT", "prn.out"}, {"-pOUT.TXT", "OUT.TXT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    Scratch s;
    s.write_def("A.DEF",
                "/PAGE_FORMAT\nポート=OTHER.TXT\nエラーポート=ERR.TXT\n/END\n"
                "/PRINT_DATA\nqq1\n/END\n");
    RunResult r = s.run({c.option, "/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(s.read(c.printed_to).find("qq1\r"), std::string::npos) << show(s.read(c.printed_to));
    EXPECT_FALSE(s.exists("OTHER.TXT"));
    EXPECT_FALSE(s.exists("ERR.TXT"));
  }
}

TEST(HeaderFile, IsReadAtTheEndOfEveryLabelFormat) {
  Scratch s;
  // The header file prints a message, so each reading of it leaves a trace in the printer output,
  // in order with BETWEEN.
  s.write_def("HEAD.DEF", "/PRINT_MSG\nFROM HEAD\n/END\n");
  s.write_def("A.DEF",
              "/PAGE_FORMAT\nヘッダ=HEAD.DEF\n/END\n"
              "/LABEL_FORMAT=\n文字=標準\n/END\n"
              "/PRINT_MSG\nBETWEEN\n/END\n"
              "/LABEL_FORMAT=\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), sj("FROM HEAD{CRLF}BETWEEN{CRLF}FROM HEAD{CRLF}"));
}

TEST(HeaderFile, ALeadingBlankGoesWhenPrintingStarts) {
  Scratch s;
  s.write_def("HEAD.DEF", "/PRINT_MSG\nFROM HEAD\n/END\n");
  // The empty /PRINT_DATA section is needed: starting to print is what removes the blank from the
  // name. Without it the name with its blank cannot be opened, as the last case of
  // NamesThatCannotBeRead shows.
  s.write_def("A.DEF",
              "/PAGE_FORMAT\nヘッダ= HEAD.DEF\n/END\n"
              "/PRINT_DATA\n/END\n"
              "/LABEL_FORMAT=\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
  // The start and line codes come from the empty data section, the message from the header read
  // afterwards.
  EXPECT_BYTES(s.printer(), sj("{x11}{ESC}T20FROM HEAD{CRLF}"));
}

TEST(HeaderFile, NamesThatCannotBeRead) {
  const struct {
    const char* name;
    const char* keys;
    const char* message;
    int exit_code;
  } cases[] = {
      {"A.DEF", "C", "ﾍｯﾀﾞﾌｧｲﾙ名(A.DEF)が不正です．{LF}", 0},
      {"A.DEF", "a", "ﾍｯﾀﾞﾌｧｲﾙ名(A.DEF)が不正です．{LF}", 1},
      {" HEAD.DEF", "C", "印刷(定義)ﾌｧｲﾙ( HEAD.DEF)がオープンできません．{LF}", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("HEAD.DEF", "/PRINT_MSG\nFROM HEAD\n/END\n");
    s.write_def("A.DEF", std::string("/PAGE_FORMAT\nヘッダ=") + c.name +
                             "\n/END\n/LABEL_FORMAT=\n文字=標準\n/END\n/PRINT_MSG\nAFTER\n/END\n");
    RunResult r = s.run({"/M", "A.DEF"}, c.keys);
    EXPECT_BYTES(r.console, sj(std::string(c.message) + kAbortPrompt));
    EXPECT_EQ(r.exit_code, c.exit_code);
    // Going on skips only the header, so the section after the label format still prints. After an
    // abort nothing is printed.
    EXPECT_BYTES(s.printer(), c.exit_code == 0 ? sj("AFTER{CRLF}") : "");
  }
}

TEST(HeaderFile, AChainOfHeaderFilesEndsAtTheNestingLimit) {
  const struct {
    const char* keys;
    int exit_code;
  } cases[] = {{"A", 1}, {"C", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Scratch s;
    s.write_def("A.DEF", "/PAGE_FORMAT\nヘッダ=H1.DEF\n/END\n/LABEL_FORMAT=\n文字=標準\n/END\n");
    // H1 and H2 name each other, so neither names itself and only the nesting limit ends the
    // chain. The names in small letters must still find the files.
    s.write_def("H1.DEF", "/PAGE_FORMAT\nヘッダ=h2.def\n/END\n/LABEL_FORMAT=\n/END\n");
    s.write_def("H2.DEF", "/PAGE_FORMAT\nヘッダ=h1.def\n/END\n/LABEL_FORMAT=\n/END\n");
    RunResult r = s.run({"/M", "A.DEF"}, c.keys);
    EXPECT_EQ(r.exit_code, c.exit_code);
    // One report is enough for the whole chain: after C the outer levels finish without asking
    // again, since a second prompt would find no key and end with code 1.
    EXPECT_EQ(count_of(r.console, sj("の入れ子が深すぎます．")), 1) << show(r.console);
  }
}

TEST(PrinterCodes, ASectionReplacesTheWholeTable) {
  const struct {
    // A code left out of the section is not sent at all: with only 始め given, the default line code
    // is missing too.
    std::string codes;
    const char* printed;
  } cases[] = {
      {"始め=[65]\"BC\"\n", "ABC"},
      {"始め=[ESC]\"@\"\n１行=[ESC]\"3\"[c]\n", "{ESC}@{ESC}3{x07}"},
      {"１行=[ESC]\"T\"[n3]\n", "{ESC}T007"},
      {"１行=[ESC]\"T\"[i]\n", "{ESC}T{x07}{x00}"},
      {"始め=\"unclosed\n１行=[27\n", ""},
      {"始め=" + std::string(30, 'x') + "\"" + std::string(30, 'y') + "\"\n", "{20*x79}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codes);
    Scratch s;
    // The 7 set here is what the groups in the １行 code print: [c] as one byte, [n3] as the digits
    // 007, [i] as two bytes with the low one first. An empty data section is enough to send the
    // codes.
    s.write_def("A.DEF", "/PAGE_FORMAT\n１行=7\n/END\n/PRINTER_CODE\n" + c.codes +
                             "/END\n/PRINT_DATA\n/END\n");
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_BYTES(s.printer(), sj(c.printed));
  }
}

}  // namespace
