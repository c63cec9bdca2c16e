// Section directives through the real launcher: ends of sections, /PRINT_MSG and /ECHO output,
// /PRINT_FILE= copies and the start of a /PRINT_DATA section.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

std::string closing() {
  return sj(u8" <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}");
}

struct Case {
  const char* what;
  std::string file;  // A.DEF, UTF-8 with line ends of "\n"
  std::string printed;
  std::string console;
};

// Runs each case with /M in a fresh folder and compares the printer and the console.
void run_cases(const std::vector<Case>& cases, const std::string& keys = "") {
  for (const Case& c : cases) {
    Scratch s;
    s.write_def("A.DEF", c.file);
    RunResult r = s.run({"/M", "A.DEF"}, keys);
    EXPECT_BYTES(s.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, c.console) << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

TEST(Sections, OnlyAnEndWordEndsASection) {
  run_cases({
      {"only /END and /end end it",
       "/print_msg\n/End\n/ENDIF\n/endif\n\\/END\n  \\/end here\n/Endif\n/end\n" +
           print_msg_section("next"),
       "/End\r\n/ENDIF\r\n/endif\r\n/END\r\n  /end here\r\n/Endif\r\nnext\r\n", ""},
      {"a longer word ends it", "/PRINT_MSG\nx\n/ENDING\n" + print_msg_section("y"), "x\r\ny\r\n",
       ""},
      {"/END with words and blanks", "/PRINT_MSG\nx\n   /END of it\n" + print_msg_section("y"),
       "x\r\ny\r\n", ""},
      {"/END outside a section is ignored", "/END\n" + print_msg_section("y"), "y\r\n", ""},
      {"a directive inside a section is a line", "/PRINT_MSG\n/ECHO\n/PRINT_FILE=X\n/END\n",
       "/ECHO\r\n/PRINT_FILE=X\r\n", ""},
  });
}

TEST(Sections, DirectivesAreRecognisedByTheirUpperCasedFirstWord) {
  run_cases({
      {"lower case", "/print_msg\nx\n/END\n", "x\r\n", ""},
      {"leading blanks and a longer word", "   /PRINT_MSGS\nx\n/END\n", "x\r\n", ""},
      {"page format keys are no script lines",
       utf8(u8"/page_format\n縦枚数=2\nラベル下=1\n/END\n") + print_msg_section("x"), "x\r\n", ""},
  });
}

TEST(Sections, PrintMessageLinesGoToThePrinterAsWritten) {
  run_cases({
      {"empty, comment, blanks and text",
       "/PRINT_MSG\n\n; only a comment\n   \nx ; y\n  indented\n/END\n",
       "\r\n\r\n\r\n \r\nx\r\n  indented\r\n", ""},
      {"Japanese text", utf8(u8"/PRINT_MSG\n表示 ソ\n/END\n"), sj(u8"表示 ソ{CRLF}"), ""},
  });
}

TEST(Sections, EchoLinesGoToTheConsoleIndentedByTheHeaderColumn) {
  run_cases({
      {"no position", "/ECHO\n\n; comment\ntext\n/END\n", "", "\n\ntext\n"},
      {"indented by the column", "/ECHO 5,2\n\n; comment\ntext\n   \n/END\n", "",
       sj("{LF}{ESC}[5C{LF}{ESC}[5Ctext{LF}{ESC}[5C {LF}")},
      {"the indent ends with the section", "/ECHO 5,2\na\n/END\n/ECHO\nb\n/END\n", "",
       sj("{ESC}[5Ca{LF}b{LF}")},
      {"a column of 0 or below", "/ECHO 0,1\na\n/END\n/ECHO -3,1\nb\n/END\n", "", "a\nb\n"},
      {"a word without a comma", "/ECHO 7\na\n/END\n", "", "a\n"},
      {"> with no name stays on the console", "/ECHO >\na\n/END\n", "", "a\n"},
      {"an escaped end", "/ECHO\n\\/END\n/END\n", "", "/END\n"},
      // LOCATE sends nothing under /M but sets the indent of the next section.
      {"indented by an earlier LOCATE", "LOCATE 4,2\n/ECHO\nx\n/END\n/ECHO\ny\n/END\n", "",
       sj("{ESC}[4Cx{LF}y{LF}")},
  });
}

TEST(Sections, EchoHeaderSendsItsCursorAndColourSequences) {
  struct EchoCase {
    const char* header;
    std::string console;
  };
  // Without /M: the reading message, then the header's cursor and colour sequences, the line,
  // the colour reset at the end of the section when the attribute changed, the closing message.
  const EchoCase cases[] = {
      {"/ECHO", "x\n"},
      {"/ECHO 10,3", "{ESC}[3;10H{CR}{ESC}[0;37m{ESC}[10Cx\n"},
      {"/ECHO 1,2,3,R", "{ESC}[2;1H{CR}{ESC}[7;33m{ESC}[1Cx\n{ESC}[0;37m"},
      {"/ECHO 1,2,d,D", "{ESC}[2;1H{CR}{ESC}[0;37m{ESC}[1Cx\n"},
      {"/ECHO 4,5,2,u", "{ESC}[5;4H{CR}{ESC}[4;32m{ESC}[4Cx\n{ESC}[0;37m"},
      // Two commas are fewer than three: the default colours.
      {"/ECHO 1,2,3", "{ESC}[2;1H{CR}{ESC}[0;37m{ESC}[1Cx\n"},
      // The header stores no colour, so with the normal attribute the end resets nothing.
      {"/ECHO 1,2,3,N", "{ESC}[2;1H{CR}{ESC}[0;33m{ESC}[1Cx\n"},
  };
  for (const EchoCase& c : cases) {
    Scratch s;
    s.write_def("A.DEF", std::string(c.header) + "\nx\n/END\n");
    RunResult r = s.run({"A.DEF"});
    EXPECT_BYTES(r.console, sj("reading(A.DEF)...{ESC}[K{CR}" + c.console) + closing()) << c.header;
    EXPECT_EQ(r.exit_code, 0) << c.header;
  }
}

TEST(Sections, EchoAfterAnArrowWritesToTheNamedFile) {
  Scratch s;
  s.write_def("A.DEF", "/ECHO 3,1 > echo.out\nhello\n\n/END\n/ECHO\nconsole\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_BYTES(s.read("echo.out"), sj("{ESC}[3Chello{CRLF}{CRLF}"));
  EXPECT_BYTES(r.console, "console\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(Sections, PrintFileCopiesTheNamedFileToThePrinter) {
  const std::string notes = "hello\r\nA" + std::string(1, '\0') + "B\r\n" + std::string(300, 'n') +
                            "\r\nlast\x1a" + "after the end";
  struct FileCase {
    const char* what;
    std::string line;
    std::string keys;
    std::string printed;
    std::string console;
  };
  const std::string copied =
      "hello\r\nA" + std::string(1, '\0') + "B\r\n" + std::string(300, 'n') + "\r\nlast";
  const FileCase cases[] = {
      {"empty name", "/PRINT_FILE=", "", "x\r\n", ""},
      {"lower case name finds its file", "/print_file=notes.txt", "", copied + "x\r\n", ""},
      {"the name as written", "/PRINT_FILE=NOTES.TXT  ; comment", "", copied + "x\r\n", ""},
      {"missing file", "/PRINT_FILE=missing.txt", "C", "x\r\n",
       sj(u8"ﾌﾟﾘﾝﾄﾌｧｲﾙ(MISSING.TXT)がオープンできません．{LF}") + abort_prompt()},
      {"a blank after the equals", "/PRINT_FILE= notes.txt", "C", "x\r\n",
       sj(u8"ﾌﾟﾘﾝﾄﾌｧｲﾙ( notes.txt)がオープンできません．{LF}") + abort_prompt()},
      {"a second word belongs to the name", "/print_file=notes.txt x", "C", "x\r\n",
       sj(u8"ﾌﾟﾘﾝﾄﾌｧｲﾙ(NOTES.TXT x)がオープンできません．{LF}") + abort_prompt()},
  };
  for (const FileCase& c : cases) {
    Scratch t;
    t.write_raw("notes.txt", notes);
    t.write_def("A.DEF", c.line + "\n" + print_msg_section("x"));
    RunResult r = t.run({"/M", "A.DEF"}, c.keys);
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, c.console) << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

TEST(Sections, MissingPrintFileAbortedEndsTheRunWithNothingPrinted) {
  Scratch s;
  s.write_def("A.DEF", "/PRINT_FILE=MISSING.TXT\n" + print_msg_section("x"));
  RunResult r = s.run({"/M", "A.DEF"}, "A");
  EXPECT_BYTES(s.printer(), "");
  EXPECT_EQ(r.exit_code, 1);
}

TEST(Sections, PrintDataStartsWithTheStartCodes) {
  run_cases({
      // The default start code 17, then ESC T and the line pitch 20 in two digits.
      {"default codes", "/PRINT_DATA\n/END\n", "\x11\x1bT20", ""},
      {"an empty printer code table sends nothing", "/PRINTER_CODE\n/END\n/PRINT_DATA\n/END\n", "",
       ""},
  });
}

// One label across, one label line, no gap. A printed row is its text and a carriage return, the
// graphics band feeds of a line without barcodes (ESC T 16 twice, ESC T 20), then the line
// spacing ESC T 20 and a line end.
std::string small_page(const char8_t* extra = u8"") {
  return utf8(u8"/PAGE_FORMAT\n横枚数=1\nラベル行数=1\nラベル下=0\n") + utf8(extra) + "/END\n";
}
const char kStart[] = "\x11\x1bT20";
std::string row(const std::string& text) {
  return text + "\r\x1bT16\x1bT16\x1bT20\x1bT20\r\n";
}

TEST(Sections, LabelFormatFeedsOutAPageUnderWay) {
  const std::string data = "/PRINT_DATA\nA\n/END\n";
  run_cases({
      {"form feed after a printed row", small_page() + data + "/LABEL_FORMAT=\n/END\n",
       kStart + row("A") + "\x0c", ""},
      {"only the first of two",
       small_page() + data + "/LABEL_FORMAT=\n/END\n/LABEL_FORMAT=2\n/END\n",
       kStart + row("A") + "\x0c", ""},
      {"no page feed wanted", small_page(u8"ページ送り=0\n") + data + "/LABEL_FORMAT=\n/END\n",
       kStart + row("A"), ""},
      {"nothing printed yet", small_page() + "/LABEL_FORMAT=\n/END\n", "", ""},
  });
}

TEST(Sections, EndPrintsThePartialRow) {
  run_cases({
      {"two across, three records",
       utf8(u8"/PAGE_FORMAT\n横枚数=2\nラベル行数=1\nラベル下=0\n/END\n") +
           "/PRINT_DATA\nA\nB\nC\n/END\n",
       kStart + row("A" + std::string(34, ' ') + "B") + row("C"), ""},
  });
}

TEST(Sections, PrintDataGoesOnInTheNextFile) {
  Scratch s;
  s.write_def("A.DEF", small_page() + "/PRINT_DATA\nA\n");
  s.write_def("B.DEF", "B\n");
  RunResult r = s.run({"/M", "A.DEF", "B.DEF"});
  // The port stays open, so the end code ESC A goes out when the run ends.
  EXPECT_BYTES(s.printer(), kStart + row("A") + row("B") +
                                "\x1b"
                                "A");
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(Sections, PrintDataShowsItsMessage) {
  Scratch s;
  s.write_def("A.DEF", "/PRINT_DATA\n/END\n");
  RunResult r = s.run({"A.DEF"}, "\r");
  std::string message = sj(u8" <<< 印刷中(A.DEF) >>{ESC}[K{LF}");
  EXPECT_NE(r.console.find(message), std::string::npos) << show(r.console);
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
