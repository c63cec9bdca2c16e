// Reading definition files through the real launcher: lines, start lines, labels, includes and
// awkward bytes, observed through what /PRINT_MSG sections print.
#include <filesystem>
#include <string>
#include <vector>

#include "shared/launch.h"
#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

// googletest builds a new fixture for each test, so s starts empty every time. Tests that loop
// over cases make a Scratch of their own per case instead, to keep one case's files and printer
// bytes out of the next.
class Reader : public ::testing::Test {
 protected:
  // Runs the launcher with /M and the given arguments.
  RunResult run(std::vector<std::string> args, const std::string& keys = "") {
    // /M keeps the progress and closing messages off the console, so an empty console means that
    // nothing was reported. The tests of those messages call s.run without it.
    args.insert(args.begin(), "/M");
    return s.run(args, keys);
  }
  Scratch s;
};

// 300 bytes give pieces of 255 and 45. At exactly 255 the line end is left over as a piece of its
// own, which reads as an empty line, and an empty line prints as two line ends: three in all with
// the one after the text.
TEST_F(Reader, LongLinesAreReadInPiecesOf255Bytes) {
  struct Case {
    const char* what;
    std::string line;
    std::string printed;
  };
  const std::string a255(255, 'a');
  const Case cases[] = {
      {"300 bytes", std::string(300, 'a'), sj("{255*x61}{CRLF}{45*x61}{CRLF}")},
      {"exactly 255 bytes and its line end", a255, sj("{255*x61}{CRLF}{CRLF}{CRLF}")},
      {"254 bytes", std::string(254, 'a'), sj("{254*x61}{CRLF}")},
      // The cut falls between the two bytes of a character; each piece keeps its bytes.
      {"a character across the cut", std::string(254, 'a') + utf8(u8"ア"),
       sj("{254*x61}{x83}{CRLF}A{CRLF}")},
      // The second byte of ソ is a backslash; before the line end it stays as it is.
      {"a backslash second byte across the cut", std::string(254, 'a') + utf8(u8"ソ"),
       sj("{254*x61}{x83}{CRLF}\\{CRLF}")},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", "/PRINT_MSG\n" + c.line + "\n/END\n");
    RunResult r = t.run({"/M", "A.DEF"});
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, "") << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

// 100000 bytes make 392 full pieces and a last one of 40. The digits repeat every 10 bytes, and
// 255 is no multiple of 10, so a byte lost or doubled at a cut shifts all that follows and shows
// up in the comparison.
TEST_F(Reader, AHundredThousandByteLine) {
  std::string line;
  for (int i = 0; i < 100000; ++i) line += static_cast<char>('0' + i % 10);
  s.write_def("A.DEF", "/PRINT_MSG\n" + line + "\n/END\n");
  std::string expected;
  for (size_t at = 0; at < line.size(); at += 255) expected += line.substr(at, 255) + "\r\n";
  RunResult r = run({"A.DEF"});
  EXPECT_BYTES(s.printer(), expected);
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, StartLineOptionBeginsTheReadAtThatLine) {
  // Lines 1 to 5; line 3 opens the section that line 4 prints in.
  const std::string a = "/PRINT_MSG\none\n/PRINT_MSG\nthree\n/END\n";
  struct Case {
    const char* option;
    std::string printed;
  };
  const Case cases[] = {
      {"/L1", "one\r\n/PRINT_MSG\r\nthree\r\n"},
      {"/L0", "one\r\n/PRINT_MSG\r\nthree\r\n"},
      {"/L3", "three\r\n"},
      {"/L5", ""},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", a);
    RunResult r = t.run({"/M", c.option, "A.DEF"});
    EXPECT_BYTES(t.printer(), c.printed) << c.option;
    EXPECT_BYTES(r.console, "") << c.option;
    EXPECT_EQ(r.exit_code, 0) << c.option;
  }
}

// The first dropped line is entered in the table; the others before the start line are not.
TEST_F(Reader, StartLineEntersOnlyTheFirstDroppedLabel) {
  struct Case {
    const char* what;
    std::string file;
    std::string printed;
    std::string console;
  };
  // Both labels have a second word, which keeps a scan from matching them: a GOTO can reach them
  // through the table alone, and so shows whether they were entered.
  const std::string labels = ":B x\n:A x\n";
  const Case cases[] = {
      {"the first line",
       labels + print_msg_section("three") + "/IF NOT DONE==1\nSET DONE=1\nGOTO B\n/ENDIF\n",
       "three\r\nthree\r\n", ""},
      {"the second line",
       labels + "/IF NOT DONE==1\nSET DONE=1\nGOTO A\n/ENDIF\n" + print_msg_section("end"),
       "end\r\n", sj(u8"ファイル(A.DEF)にラベル(:A)が見つかりません．{LF}") + abort_prompt()},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", c.file);
    RunResult r = t.run({"/M", "/L3", "A.DEF"}, "C");
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, c.console) << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

TEST_F(Reader, StartLinePastTheEndStaysForTheNextFile) {
  s.write_def("A.DEF", "/PRINT_MSG\none\n/PRINT_MSG\nthree\n/END\n");
  s.write_def("B.DEF", "/PRINT_MSG\nb2\nb3\nb4\n/END\n/PRINT_MSG\nb7\n/END\n");
  RunResult r = run({"/L6", "A.DEF", "B.DEF"}, "C");
  EXPECT_BYTES(r.console,
               sj(u8"ファイル(A.DEF)に指定行(6)が見つかりません．{LF}") + abort_prompt());
  EXPECT_BYTES(s.printer(), "b7\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

// Abort at this question ends the run with exit code 1, before anything is printed.
TEST_F(Reader, StartLinePastTheEndAborted) {
  s.write_def("A.DEF", print_msg_section("one"));
  RunResult r = run({"/L9", "A.DEF"}, "A");
  EXPECT_BYTES(r.console,
               sj(u8"ファイル(A.DEF)に指定行(9)が見つかりません．{LF}") + abort_prompt());
  EXPECT_BYTES(s.printer(), "");
  EXPECT_EQ(r.exit_code, 1);
}

// Unlike a file that is merely too short, an empty one raises no question. /L3 then applies to
// B.DEF, whose third line opens the section for b4.
TEST_F(Reader, AnEmptyFileLeavesTheStartLineForTheNext) {
  s.write_raw("EMPTY.DEF", "");
  s.write_def("B.DEF", "/PRINT_MSG\nb2\n/PRINT_MSG\nb4\n/END\n");
  RunResult r = run({"/L3", "EMPTY.DEF", "B.DEF"});
  EXPECT_BYTES(s.printer(), "b4\r\n");
  EXPECT_BYTES(r.console, "");
}

// The second :menu leaves the first offset in the table, so the jump back goes to the first.
TEST_F(Reader, DuplicateLabelKeepsTheFirstPosition) {
  // If the later position won, the jump would repeat "second" alone. The labels differ in letter
  // case as well, so this also shows that they count as the same label.
  s.write_def("A.DEF", print_msg_section("first") + ":MENU\n" + print_msg_section("menu") +
                           ":menu\n" + print_msg_section("second") +
                           "/IF NOT DONE==1\nSET DONE=1\nGOTO menu\n/ENDIF\n");
  RunResult r = run({"A.DEF"});
  EXPECT_BYTES(s.printer(), "first\r\nmenu\r\nsecond\r\nmenu\r\nsecond\r\n");
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, StartLabelFromTheCommandLine) {
  struct Case {
    const char* what;
    std::string file;
    std::string printed;
  };
  // The scan compares whole labels, in either letter case, after dropping blanks and a comment;
  // GONE does not match go. The last case has a SET and a /PRINT_MSG above the label: neither
  // takes effect, so X is empty and the section opens just once.
  const Case cases[] = {
      {"found by the scan",
       print_msg_section("skipped") + ":Go ; comment\n" + print_msg_section("go"), "go\r\n"},
      {"a label with a second word is not scanned", "x\n:GO now\n" + print_msg_section("x"), ""},
      // The first line is entered in the table before the table is asked.
      {"but found in the table", ":GO now\n" + print_msg_section("x"), "x\r\n"},
      {"only a whole label", ":GONE\n" + print_msg_section("x") + ":GO\n" + print_msg_section("go"),
       "go\r\n"},
      {"blanks around the label",
       print_msg_section("skipped") + "  \t:go \t\n" + print_msg_section("go"), "go\r\n"},
      {"nothing runs while scanning", "SET X=1\n/PRINT_MSG\n:GO\n" + print_msg_section("[%X%]"),
       "[]\r\n"},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", c.file);
    // The C answers the question asked when the label is missing; the cases that find it leave the
    // key unread.
    RunResult r = t.run({"/M", ":go", "A.DEF"}, "C");
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
  }
}

// A start label does not outlive the file it was missing from, whereas a start line past the end
// does. The message shows the label in upper case, however it was typed.
TEST_F(Reader, MissingStartLabelIsReportedAndTheNextFileReadFromItsTop) {
  s.write_def("A.DEF", print_msg_section("a"));
  s.write_def("B.DEF", print_msg_section("b"));
  RunResult r = run({":nowhere", "A.DEF", "B.DEF"}, "C");
  // After Continue the first file ends; the second is read from its top.
  EXPECT_BYTES(r.console,
               sj(u8"ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}") + abort_prompt());
  EXPECT_BYTES(s.printer(), "b\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, StartLabelFoundInTheSavedTable) {
  // The table sends :GO to the fourth line; a scan would print "scanned" as well.
  const std::string a = ":GO\n" + print_msg_section("scanned") + print_msg_section("table");
  s.write_def("A.DEF", a);
  // The offset counts the bytes of the stored file with its two-byte line ends: 5 + 12 + 9 + 6 =
  // 32, the start of the second section.
  size_t fourth = sj(":GO{CRLF}/PRINT_MSG{CRLF}scanned{CRLF}/END{CRLF}").size();
  // The saved table has the label on one line and its decimal offset on the next.
  s.write_raw("mok_label.$$$", ":GO\r\n" + std::to_string(fourth) + "\r\n");
  // The engine started with no run of a launcher takes the table it finds (a launcher removes a
  // table that no run of its own left).
  RunResult r = s.run_engine({kLaunchMarker, "/M", ":go", "A.DEF"});
  EXPECT_BYTES(s.printer(), "table\r\n");
  // The engine removes the table once it has taken it, so a later run cannot pick up old offsets.
  EXPECT_FALSE(s.exists("mok_label.$$$"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, LabelOfOneFileAppliedToAnother) {
  // :JUMP in B.DEF is followed by offset 23; in C.DEF offset 23 starts the second line. C.DEF
  // has no label, so only the table can send the GOTO there.
  s.write_def("B.DEF", "/PRINT_MSG   x\n:JUMP\n/END\n");
  s.write_def("C.DEF", "GOTO JUMP" + std::string(12, ' ') + "\n/PRINT_MSG\nc\n/END\n");
  RunResult r = run({"B.DEF", "C.DEF"});
  // A label line inside a section is printed, and entered in the table all the same.
  EXPECT_BYTES(s.printer(), ":JUMP\r\nc\r\n");
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, GotoFindsItsLabelOrTheAlternate) {
  struct Case {
    const char* what;
    std::string file;
    // One key answers one question: C continues after the failed GOTO, A aborts with exit code 1.
    // Keys beyond the questions asked go unread, as with the second C of "CC".
    std::string keys;
    std::string printed;
    std::string console;
    int exit_code;
  };
  // When both labels of a GOTO are missing, a single question is asked and it names the second.
  // The search runs to the end of the file, and Continue must come back to the line after the
  // GOTO, which is why "after" still prints. In the case of 79 bytes the colon is counted along
  // with the 78 letters.
  const Case cases[] = {
      {"forward by the scan",
       "GOTO down\n" + print_msg_section("skipped") + ":DOWN\n" + print_msg_section("down"), "",
       "down\r\n", "", 0},
      {"the alternate after the end",
       "GOTO NONE ALT\n" + print_msg_section("skipped") + ":alt\n" + print_msg_section("alt"), "",
       "alt\r\n", "", 0},
      {"not found, continue after the GOTO",
       print_msg_section("before") + "GOTO NOWHERE\n" + print_msg_section("after"), "C",
       "before\r\nafter\r\n",
       sj(u8"ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}") + abort_prompt(), 0},
      {"not found, abort",
       print_msg_section("before") + "GOTO NOWHERE\n" + print_msg_section("after"), "A",
       "before\r\n",
       sj(u8"ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}") + abort_prompt(), 1},
      {"neither label", "GOTO ONE TWO\n" + print_msg_section("after"), "C", "after\r\n",
       sj(u8"ファイル(A.DEF)にラベル(:TWO)が見つかりません．{LF}") + abort_prompt(), 0},
      // After a search that failed, the next one still asks the table, which alone knows a
      // label line with a second word.
      {"a jump after a failed one",
       "GOTO NOWHERE\n:MENU x\n/IF NOT DONE==1\nSET DONE=1\nGOTO MENU\n/ENDIF\n" +
           print_msg_section("end"),
       "CC", "end\r\n",
       sj(u8"ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}") + abort_prompt(), 0},
      {"letter cases differ",
       "GOTO mEnU\n" + print_msg_section("skipped") + ":Menu\n" + print_msg_section("menu"), "",
       "menu\r\n", "", 0},
      // The second byte of ツ is a lower-case c, which upper-casing leaves alone.
      {"a Japanese label",
       utf8(u8"GOTO ツ\n") + print_msg_section("skipped") + utf8(u8":ツ\n") +
           print_msg_section("found"),
       "", "found\r\n", "", 0},
      {"a label of 79 bytes",
       "GOTO " + std::string(78, 'x') + "\n" + print_msg_section("skipped") + ":" +
           std::string(78, 'X') + "\n" + print_msg_section("found"),
       "", "found\r\n", "", 0},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", c.file);
    RunResult r = t.run({"/M", "A.DEF"}, c.keys);
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, c.console) << c.what;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what;
  }
}

TEST_F(Reader, IncludeWithFollowingWords) {
  // SUB.DEF is read on the spot, between the two sections of A.DEF, while the word after it waits
  // until A.DEF has ended.
  s.write_def("A.DEF", print_msg_section("a1") + "/INCLUDE_FILE=SUB.DEF NEXT.DEF\n" +
                           print_msg_section("a2"));
  s.write_def("SUB.DEF", print_msg_section("sub"));
  s.write_def("NEXT.DEF", print_msg_section("next"));
  s.write_def("B.DEF", print_msg_section("b"));
  // NEXT.DEF takes the list entry after the current file, in place of B.DEF.
  RunResult r = run({"A.DEF", "B.DEF"});
  EXPECT_BYTES(s.printer(), "a1\r\nsub\r\na2\r\nnext\r\n");
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, IncludeDirectiveInAnyLetterCase) {
  // The last form also has blanks before the directive and a comment after the name; neither may
  // become part of the file name.
  const char* lines[] = {"/INCLUDE_FILE=SUB.DEF", "/include_file=SUB.DEF", "/Include_File=SUB.DEF",
                         "   /INCLUDE_FILE=SUB.DEF   ; comment"};
  for (const char* line : lines) {
    Scratch t;
    t.write_def("A.DEF", std::string(line) + "\n" + print_msg_section("a"));
    t.write_def("SUB.DEF", print_msg_section("sub"));
    RunResult r = t.run({"/M", "A.DEF"});
    EXPECT_BYTES(t.printer(), "sub\r\na\r\n") << line;
    EXPECT_BYTES(r.console, "") << line;
  }
}

TEST_F(Reader, IncludeLineNamesTheFileAndItsWordsActAsArguments) {
  struct Case {
    const char* what;
    std::string line;
    std::string printed;
  };
  const std::string name80(80, 'n');
  // SET stores its value in upper case, so %S% names SUB.DEF although the definition has it in
  // lower case.
  const Case cases[] = {
      // Further words act as arguments: the start line applies to the included file.
      {"a start line for the included file", "/INCLUDE_FILE=SUB.DEF /L3", "sub\r\na\r\n"},
      {"a name from a variable", "SET S=sub.def\n/INCLUDE_FILE=%S%",
       "skipped\r\n/PRINT_MSG\r\nsub\r\na\r\n"},
      {"a name of 80 bytes", "/INCLUDE_FILE=" + name80, "long\r\na\r\n"},
      {"in a skipped block", "/IF NEVER==1\n/INCLUDE_FILE=SUB.DEF\n/ENDIF", "a\r\n"},
      {"while a label is sought", "GOTO GO\n/INCLUDE_FILE=SUB.DEF\n:GO", "a\r\n"},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", c.line + "\n" + print_msg_section("a"));
    t.write_def("SUB.DEF", "/PRINT_MSG\nskipped\n/PRINT_MSG\nsub\n/END\n");
    // Written for every case, though a single one includes it, so the name of 80 bytes must also
    // be accepted as a real file name here.
    t.write_def(name80, print_msg_section("long"));
    RunResult r = t.run({"/M", "A.DEF"});
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, "") << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

// An included file keeps its own name, whatever its own /PRINT_FILE= lines name.
TEST_F(Reader, IncludedFileKeepsItsName) {
  // By the time the GOTO fails, N.TXT has been opened and printed. The message must still name
  // SUB.DEF, the file that holds the GOTO, and after Continue reading goes on there and then in
  // A.DEF.
  s.write_def("A.DEF", "/INCLUDE_FILE=SUB.DEF\n" + print_msg_section("a"));
  s.write_def("SUB.DEF", "/PRINT_FILE=N.TXT\nGOTO NOWHERE\n" + print_msg_section("sub"));
  s.write_def("N.TXT", "n\n");
  RunResult r = run({"A.DEF"}, "C");
  EXPECT_BYTES(r.console,
               sj(u8"ファイル(SUB.DEF)にラベル(:NOWHERE)が見つかりません．{LF}") + abort_prompt());
  EXPECT_BYTES(s.printer(), "n\r\nsub\r\na\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, SkippedBlockActsOnNoDirectiveButEntersItsLabels) {
  struct Case {
    const char* what;
    std::string file;
    std::string printed;
  };
  // In the second case the GOTO lands inside the skipped block, past its /IF, so the section there
  // is printed now. Reading then goes on to the second /IF, which DONE has made false, and the
  // file ends.
  const Case cases[] = {
      {"directives are not acted on",
       "/IF NEVER==1\n/PRINT_FILE=N.TXT\n/PRINT_MSG\nx\n/END\n/ENDIF\n" + print_msg_section("a"),
       "a\r\n"},
      // The label has a second word, so only the table can find it.
      {"a label in it is entered in the table",
       "/IF NEVER==1\n:IN x\n" + print_msg_section("in") +
           "/ENDIF\n/IF NOT DONE==1\nSET DONE=1\nGOTO IN\n/ENDIF\n",
       "in\r\n"},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", c.file);
    t.write_def("N.TXT", "n\n");
    RunResult r = t.run({"/M", "A.DEF"});
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, "") << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

TEST_F(Reader, IncludedLinesBelongToTheOpenSection) {
  // The section opened before the include goes on in the included file and back again.
  s.write_def("A.DEF", "/PRINT_MSG\nx\n/include_file=SUB.DEF\ny\n/END\n" + print_msg_section("z"));
  // The /END here closes the section that A.DEF opened, and the next /PRINT_MSG is left open at
  // the end of this file. Back in A.DEF, "y" prints in it until the /END there; then z gets a
  // section of its own.
  s.write_def("SUB.DEF", "sub line\n/END\n/PRINT_MSG\nsub end\n");
  RunResult r = run({"A.DEF"});
  EXPECT_BYTES(s.printer(), "x\r\nsub line\r\nsub end\r\ny\r\nz\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, IncludedDataFileEndsItsPartialRow) {
  // In C++20 a u8 literal is made of char8_t, so the cast is needed to pass it as plain char text.
  s.write_def("A.DEF", reinterpret_cast<const char*>(
                           u8"/PAGE_FORMAT\n横枚数=2\nラベル行数=1\nラベル下=0\n/END\n"
                           u8"/PRINT_DATA\n/INCLUDE_FILE=DATA.TXT\nC\n/END\n"));
  // Three records for rows of two: X is left alone when this file ends. If the row were kept open,
  // C from A.DEF would join it, and the output would have two rows instead of three.
  s.write_def("DATA.TXT", "A\nB\nX\n");
  RunResult r = run({"A.DEF"});
  // Rows: A and B (35 columns apart), then X alone at the end of DATA.TXT, then C at /END.
  // Each row: a carriage return, the band feeds of a line without barcodes, the line spacing.
  const std::string row_end = "\r\x1bT16\x1bT16\x1bT20\x1bT20\r\n";
  EXPECT_BYTES(s.printer(),
               "\x11\x1bT20"
               "A" +
                   std::string(34, ' ') + "B" + row_end + "X" + row_end + "C" + row_end);
  EXPECT_EQ(r.exit_code, 0);
}

// The file is already open when it names itself. The include is refused with a bell, and Continue
// goes on with the line after it, so a2 prints and nothing repeats.
TEST_F(Reader, FileIncludingItselfIsReportedAndReadOn) {
  s.write_def("A.DEF", print_msg_section("a1") + "/INCLUDE_FILE=A.DEF\n" + print_msg_section("a2"));
  RunResult r = run({"A.DEF"}, "C");
  EXPECT_BYTES(r.console, sj(u8"ｲﾝｸﾙ-ﾄﾞﾌｧｲﾙ名(A.DEF)が不正です．{LF}{BEL}") + abort_prompt());
  EXPECT_BYTES(s.printer(), "a1\r\na2\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

// The name ends at the first blank, which here comes straight after the equals sign. What follows
// is taken as a further word, like NEXT.DEF in the test above, and so SUB.DEF prints after a2 and
// not between the sections.
TEST_F(Reader, IncludeWithABlankAfterTheEquals) {
  s.write_def("A.DEF",
              print_msg_section("a1") + "/INCLUDE_FILE= SUB.DEF\n" + print_msg_section("a2"));
  s.write_def("SUB.DEF", print_msg_section("sub"));
  RunResult r = run({"A.DEF"}, "C");
  // The empty name cannot be opened; SUB.DEF becomes the next definition file.
  EXPECT_BYTES(r.console, sj(u8"印刷(定義)ﾌｧｲﾙ()がオープンできません．{LF}") + abort_prompt());
  EXPECT_BYTES(s.printer(), "a1\r\na2\r\nsub\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, IncludesNestSixteenDeep) {
  // Twenty files are written so that F18.DEF, the one refused, does exist: the message can then
  // come from the depth and not from a missing file.
  for (int i = 1; i <= 20; ++i) {
    std::string n = std::to_string(i);
    s.write_def("F" + n + ".DEF", print_msg_section("f" + n) + "/INCLUDE_FILE=F" +
                                      std::to_string(i + 1) + ".DEF\n" +
                                      print_msg_section("e" + n));
  }
  RunResult r = run({"F1.DEF"}, "C");
  std::string printed;
  // F1.DEF and sixteen nested files below it; the seventeenth include is refused.
  for (int i = 1; i <= 17; ++i) printed.append("f").append(std::to_string(i)).append("\r\n");
  // The files close from the innermost outwards. F17.DEF goes on after its refused include, so e17
  // is printed first.
  for (int i = 17; i >= 1; --i) printed.append("e").append(std::to_string(i)).append("\r\n");
  EXPECT_BYTES(s.printer(), printed);
  EXPECT_BYTES(r.console, sj(u8"ﾌｧｲﾙ(F18.DEF)の入れ子が深すぎます．{LF}") + abort_prompt());
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, BackslashBeforeIncludeKeepsTheLineAsText) {
  struct Case {
    const char* what;
    std::string file;
    std::string printed;
  };
  // The backslash is dropped from the printed line and the blanks before it stay. Outside a
  // section the same line counts as an unknown section, so the /PRINT_MSG after it is one more
  // dropped line and does not open anything.
  const Case cases[] = {
      {"a line of a section",
       "/PRINT_MSG\n  \\/INCLUDE_FILE=SUB.DEF\n\\/include_file=x\n\\/Include_File=y\n/END\n",
       "  /INCLUDE_FILE=SUB.DEF\r\n/include_file=x\r\n/Include_File=y\r\n"},
      // Outside a section it opens one whose lines are dropped up to its end.
      {"outside a section",
       "\\/INCLUDE_FILE=SUB.DEF\n/PRINT_MSG\ndropped\n/END\n" + print_msg_section("kept"),
       "kept\r\n"},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", c.file);
    t.write_def("SUB.DEF", print_msg_section("sub"));
    RunResult r = t.run({"/M", "A.DEF"});
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, "") << c.what;
  }
}

TEST_F(Reader, OddBytesPassWhileNulEndsTheLineAndCtrlZTheFile) {
  // Built by length, since a NUL written in a string literal would end the text there.
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    std::string bytes;  // the whole file, stored as it stands
    std::string printed;
  };
  // The line holding a NUL and the empty line differ: the first prints one line end, the second
  // prints two, its own line end and the one added after each line. In "50%off" the percent sign
  // without a partner is dropped and the rest stays.
  const Case cases[] = {
      {"binary bytes", "/PRINT_MSG\r\nx\x01\x7f\x80\xa0\xfd\xfe\xffy\r\n/END\r\n",
       "x\x01\x7f\x80\xa0\xfd\xfe\xffy\r\n"},
      {"a NUL ends the line", "/PRINT_MSG\r\nab" + nul + "cd\r\n/END\r\n", "ab\r\n"},
      {"a NUL line", "/PRINT_MSG\r\n" + nul + "\r\n/END\r\n", "\r\n"},
      {"an open reference", "/PRINT_MSG\r\n50%off\r\n/END\r\n", "50off\r\n"},
      {"Ctrl-Z ends the file", "/PRINT_MSG\r\nx\r\n/END\r\n\x1a/PRINT_MSG\r\ny\r\n/END\r\n",
       "x\r\n"},
      {"plain line feeds", "/PRINT_MSG\nx\n\n/END\n", "x\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Scratch t;
    // Stored raw because the bytes are the test: write_def would turn the line feeds into two-byte
    // line ends.
    t.write_raw("A.DEF", c.bytes);
    RunResult r = t.run({"/M", "A.DEF"});
    EXPECT_BYTES(t.printer(), c.printed) << c.what;
    EXPECT_BYTES(r.console, "") << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

// The lone first byte x82 has no second byte to wait for. It must come out as it stands, followed
// by the usual line end.
TEST_F(Reader, FileEndingInsideADoubleByteCharacter) {
  // The section stays open into the next file, which ends it.
  s.write_raw("A.DEF", "/PRINT_MSG\r\nab\x82");
  s.write_def("B.DEF", "/END\n");
  RunResult r = run({"A.DEF", "B.DEF"});
  EXPECT_BYTES(s.printer(), "ab\x82\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

// If the final /END went unnoticed, the section would stay open and the first line of B.DEF would
// print as text. The label at the very end of B.DEF must likewise be found by the scan, which the
// empty console confirms.
TEST_F(Reader, LastLineWithoutALineEnd) {
  s.write_raw("A.DEF", "/PRINT_MSG\r\nx\r\n/END");
  s.write_raw("B.DEF", "/PRINT_MSG\r\nb\r\n/END\r\nGOTO LAST\r\n/PRINT_MSG\r\nc\r\n/END\r\n:LAST");
  RunResult r = run({"A.DEF", "B.DEF"});
  EXPECT_BYTES(s.printer(), "x\r\nb\r\n");
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
}

// The Ctrl-Z must not count as a line or raise a question; the run goes straight on to B.DEF.
TEST_F(Reader, FileOfOnlyCtrlZReadsAsEmpty) {
  s.write_raw("A.DEF", "\x1a");
  s.write_def("B.DEF", print_msg_section("b"));
  RunResult r = run({"A.DEF", "B.DEF"});
  EXPECT_BYTES(r.console, "");
  EXPECT_BYTES(s.printer(), "b\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, FileThatCannotBeOpenedAsksAndContinueReadsTheNext) {
  struct Case {
    const char* name;
    std::string keys;
    // A key that is neither answer makes the prompt appear again, so "xC" shows it twice.
    int prompts;
    std::string printed;
    int exit_code;
  };
  const Case cases[] = {
      {"DIR.DEF", "C", 1, "b\r\n", 0},
      {"DIR.DEF", "A", 1, "", 1},
      {"DIR.DEF", "", 1, "", 1},  // no operator: the end of input aborts
      {"MISSING.DEF", "xC", 2, "b\r\n", 0},
  };
  for (const Case& c : cases) {
    Scratch t;
    // A directory under this name exists but cannot be read as a definition file, and it must lead
    // to the same question as a missing file.
    std::filesystem::create_directory(t.path("DIR.DEF"));
    t.write_def("B.DEF", print_msg_section("b"));
    RunResult r = t.run({"/M", c.name, "B.DEF"}, c.keys);
    std::string expected = sj(u8"印刷(定義)ﾌｧｲﾙ(") + c.name + sj(u8")がオープンできません．{LF}");
    for (int i = 0; i < c.prompts; ++i) expected += abort_prompt();
    EXPECT_BYTES(r.console, expected) << c.name << " " << c.keys;
    EXPECT_BYTES(t.printer(), c.printed) << c.name << " " << c.keys;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name << " " << c.keys;
  }
}

// Each progress text ends by clearing the rest of the line and returning to its start, so the next
// one overwrites it. Coming back from SUB.DEF to A.DEF writes no second "reading" text. The
// closing message alone ends with a line feed.
TEST_F(Reader, ProgressNamesEachFileReadAndEachLabelSearch) {
  s.write_def("A.DEF", "/INCLUDE_FILE=SUB.DEF\n");
  s.write_def("SUB.DEF", "GOTO X\n:X\n");
  RunResult r = s.run({"A.DEF"});
  EXPECT_BYTES(r.console, sj(u8"reading(A.DEF)...{ESC}[K{CR}reading(SUB.DEF)...{ESC}[K{CR}"
                             u8" Serching(:X)...{ESC}[K{CR}"
                             u8" <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, SearchMessageNamesEachLabelSearchedFor) {
  struct Case {
    const char* what;
    std::string file;
    std::string messages;
  };
  // The message appears even when the table already knows the label and no line has to be scanned.
  // With an alternate, each label gets its own message in the order tried.
  const Case cases[] = {
      {"a label read before", ":TOP\n/IF NOT D==1\nSET D=1\nGOTO top\n/ENDIF\n",
       " Serching(:TOP)...{ESC}[K{CR}"},
      {"the alternate", "GOTO NONE alt\n:ALT\n",
       " Serching(:NONE)...{ESC}[K{CR} Serching(:ALT)...{ESC}[K{CR}"},
  };
  for (const Case& c : cases) {
    Scratch t;
    t.write_def("A.DEF", c.file);
    RunResult r = t.run({"A.DEF"});
    EXPECT_BYTES(r.console, sj("reading(A.DEF)...{ESC}[K{CR}" + c.messages +
                               utf8(u8" <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}")))
        << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

TEST_F(Reader, ResumeReplaysTheVariablesThenGoesToTheOffset) {
  const std::string head = "/PRINT_MSG\nskipped\n/END\n";
  s.write_def("A.DEF", head + print_msg_section("%GREETING%"));
  // The saved value prints in its lower-case letters, although a SET line in a definition file
  // stores its value in upper case. The replay must leave the value as it was saved.
  s.write_raw("mok_env.$$$", "SET GREETING=hello there\r\n");
  // 12 + 9 + 6 = 27 bytes, the size of the first section as stored, so reading starts at the
  // second one.
  const size_t offset = std::string("/PRINT_MSG\r\nskipped\r\n/END\r\n").size();
  RunResult r = s.run_engine({kLaunchMarker, "/M", "/S" + std::to_string(offset), "A.DEF"});
  EXPECT_BYTES(s.printer(), "hello there\r\n");
  EXPECT_FALSE(s.exists("mok_env.$$$"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Reader, ResumeWithoutSavedVariablesGoesToTheOffsetWhateverTheAnswer) {
  const std::string head = "/PRINT_MSG\nskipped\n/END\n";
  const size_t offset = std::string("/PRINT_MSG\r\nskipped\r\n/END\r\n").size();
  // Both answers lead to the same result. Elsewhere A ends the run with exit code 1; here the file
  // is read from the offset all the same, with the variable empty.
  for (const char* key : {"C", "A"}) {
    Scratch t;
    t.write_def("A.DEF", head + print_msg_section("[%GREETING%]"));
    RunResult r = t.run_engine({kLaunchMarker, "/M", "/S" + std::to_string(offset), "A.DEF"}, key);
    EXPECT_BYTES(r.console,
                 sj(u8"印刷(定義)ﾌｧｲﾙ(mok_env.$$$)がオープンできません．{LF}") + abort_prompt())
        << key;
    EXPECT_BYTES(t.printer(), "[]\r\n") << key;
    EXPECT_EQ(r.exit_code, 0) << key;
  }
}

TEST_F(Reader, ExeInAnIncludedFileResumesAfterTheIncludeLine) {
  s.write_def("A.DEF", "/INCLUDE_FILE=SUB.DEF\n" + print_msg_section("after"));
  // After the EXE the run picks up in A.DEF, behind the include line. The rest of SUB.DEF is not
  // read again, so "never" must not print.
  s.write_def("SUB.DEF", print_msg_section("sub") + "EXE true\n" + print_msg_section("never"));
  RunResult r = run({"A.DEF"});
  EXPECT_BYTES(s.printer(), "sub\r\nafter\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
