// mok --check: each faulty line is reported at its file and line with what a run would do, and
// the check itself prints nothing, runs nothing and leaves no file behind.
#include <dirent.h>

#include <algorithm>
#include <sstream>

#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

// Runs mok with --check over small definition files and compares the exit code, the console text
// and the files left behind with what is expected. Most faults are rows of one table: a row is
// turned into x.def by case_text, checked in its own scratch folder, and passes when one console
// line starts with the expected file and line and holds the parts that gists splits out. The
// remaining tests cover what a row cannot express, such as silence on sound input, several files
// in one run, exit codes, side effects and the shipped examples. Tests share no state, since a
// scratch folder is made inside each.
struct Case {
  const char* name;
  const char8_t* text;  // the definition file x.def
  int line;             // the line the report names
  const char8_t* gist;  // parts the report holds, separated by "|"
};

// Lines are counted from 1, and the directive itself counts. Several numbers can be worked out by
// hand: 70000 is read as 4464 because 70000 - 65536 = 4464, and the EAN-13 digits 490123456789
// give 24 + 3 * 34 = 126, so the check digit is 4 and not the 0 in the data. The rows "unknown
// attribute" and "no attribute word" use the same text on purpose: a row's parts must stand
// together in one report, so a different report for the same line gets its own row.
const Case kCases[] = {
    // Page format.
    {"page key typo", u8"/PAGE_FORMAT\nラベル幅=33\n/END\n", 2,
     u8"unknown page key \"ラベル幅=\"|ignored|did you mean \"ラベル横幅=\""},
    {"ascii digit in a key", u8"/PAGE_FORMAT\n1行=20\n/END\n", 2, u8"did you mean \"１行=\""},
    {"value not a number", u8"/PAGE_FORMAT\n横枚数=abc\n/END\n", 2,
     u8"\"横枚数=abc\"|not a number|read as 0"},
    {"value past 16 bits", u8"/PAGE_FORMAT\n横枚数=70000\n/END\n", 2, u8"read as 4464"},
    {"no labels across", u8"/PAGE_FORMAT\n縦枚数=3\n横枚数=0\n/END\n/PRINT_DATA\n1\n/END\n", 3,
     u8"横枚数=0|no labels across"},
    {"row wider than a line", u8"/PAGE_FORMAT\n横枚数=4\nラベル横幅=200\n/END\n/PRINT_DATA\n/END\n",
     2, u8"ラベル横幅=200|need 806 columns|holds 408"},
    // Label format.
    {"item word typo", u8"/LABEL_FORMAT=\n文宇=(1,1)標準[1]\n/END\n", 2,
     u8"no item word|ignored|did you mean \"文字=\""},
    {"unknown attribute", u8"/LABEL_FORMAT=\n文字=(1,1)太字[1]\n/END\n", 2,
     u8"unknown word \"太字\"|ignored"},
    {"no attribute word", u8"/LABEL_FORMAT=\n文字=(1,1)太字[1]\n/END\n", 2,
     u8"without an attribute word|[field] are not read"},
    {"conflicting sizes", u8"/LABEL_FORMAT=\n文字=(1,1)縮小４倍[1]\n/END\n", 2,
     u8"\"縮小\" and \"４倍\" together|\"４倍\" is used"},
    {"field past 30", u8"/LABEL_FORMAT=\n文字=(1,1)標準[31]\n/END\n", 2,
     u8"field 31 is outside 1..30"},
    {"column past the width", u8"/LABEL_FORMAT=\n\n文字=(40,1)標準[1]\n/END\n", 3,
     u8"column 40 is past the label's width of 33"},
    {"line outside the table", u8"/LABEL_FORMAT=\n文字=(1,31)標準[1]\n/END\n", 2,
     u8"label line 31 is outside 1..30|left out"},
    {"line past the label", u8"/LABEL_FORMAT=\n文字=(1,9)標準[1]\n/END\n", 2,
     u8"label line 9 is past ラベル行数=8|not printed"},
    {"sixth item",
     u8"/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(3,1)標準[2]\n文字=(5,1)標準[3]\n"
     u8"文字=(7,1)標準[4]\n文字=(9,1)標準[5]\n文字=(11,1)標準[6]\n/END\n",
     7, u8"sixth item on label line 1|left out"},
    {"barcode size past 8", u8"/LABEL_FORMAT=\nJAN13=(1,1)12x3[1]\n/END\n", 2,
     u8"magnification 12 is outside 1..8|read as 8"},
    {"barcode without size", u8"/LABEL_FORMAT=\nJAN13=(1,1)[1]\n/END\n", 2, u8"without a size MxH"},
    {"label format overflow", u8"/LABEL_FORMAT=\n" /* 150 lines follow, built below */, 151,
     u8"ラベルフォーマットオーバー"},
    // Printer codes.
    {"code key typo", u8"/PRINTER_CODE\n強調初=[ESC]E\n/END\n", 2,
     u8"unknown printer code key \"強調初=\"|did you mean \"強調始=\""},
    {"unclosed group", u8"/PRINTER_CODE\n強調始=[ESC\n/END\n", 2, u8"\"[\" without \"]\""},
    {"code too long", u8"/PRINTER_CODE\n強調始=\"123456789012345678901\"\n/END\n", 2,
     u8"21 bytes|cut to 20"},
    // Data.
    {"record begins with /END", u8"/PRINT_DATA\nA\n/END,B\n/END\n", 3,
     u8"record begins with /END|section ends here|run as script lines"},
    {"EAN-13 check digit",
     u8"/LABEL_FORMAT=\nJAN13=(1,1)1x2[1]\n/END\n/PRINT_DATA\n4901234567890\n/END\n", 5,
     u8"JAN13= value \"4901234567890\" (field 1)|check digit 0 is wrong|printed with 4"},
    {"EAN-13 length", u8"/LABEL_FORMAT=\nJAN13=(1,1)1x2[1]\n/END\n/PRINT_DATA\n123\n/END\n", 5,
     u8"printed as stripes"},
    {"EAN-8 check digit", u8"/LABEL_FORMAT=\nJAN8=(1,1)1x2[1]\n/END\n/PRINT_DATA\n49123450\n/END\n",
     5, u8"check digit 0 is wrong (it is 6)"},
    {"Code 39 character", u8"/LABEL_FORMAT=\nCODE39=(1,1)1x2[2]\n/END\n/PRINT_DATA\nx,A#B\n/END\n",
     5, u8"CODE39= value \"A#B\" (field 2)|\"#\" is no character|drawn as 9"},
    {"Codabar character", u8"/LABEL_FORMAT=\nNW7=(1,1)1x2[1]\n/END\n/PRINT_DATA\n12x4\n/END\n", 5,
     u8"\"x\" is no character|drawn as 0"},
    {"copy count", u8"/LABEL_FORMAT=2\n文字=(1,1)標準[1]\n/END\n/PRINT_DATA\nA,abc\nB,2\n/END\n", 5,
     u8"copy count \"abc\" (field 2) is not a number|not printed"},
    // Script.
    {"jump without label", u8":TOP\nGOTO NOWHERE\nGOTO TOP\n", 2,
     u8"no label \":NOWHERE\" in this file"},
    {"IF jump without label", u8"IF A==1 GOTO MISSING\n", 1, u8"no label \":MISSING\""},
    {"label twice", u8":MENU\nBEL\n:menu\n", 3,
     u8"label \":MENU\" is defined again (first at line 1)"},
    {"IF without ENDIF", u8"/IF A==1\nBEL\n", 1, u8"/IF without /ENDIF"},
    {"ENDIF without IF", u8"BEL\n/ENDIF\n", 2, u8"/ENDIF without /IF|ignored"},
    {"section without END", u8"BEL\n/PRINT_DATA\n1,2\n", 2, u8"/PRINT_DATA without /END"},
    {"command typo", u8"GOTP MENU\n:MENU\n", 1,
     u8"\"GOTP\" is no command|runs as a program|did you mean \"GOTO\""},
    {"command without its word", u8"PAUSE\nGOTO\n", 2, u8"\"GOTO\" needs a word after it"},
    {"directive typo", u8"/PRINT_DAT\n", 1, u8"unknown directive \"/PRINT_DAT\"|\"/PRINT_DATA\""},
    {"include missing", u8"BEL\n/INCLUDE_FILE=NONE.DEF\n", 2,
     u8"印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません"},
    {"condition never holds", u8"IF A=1 GOTO X\n:X\n", 1, u8"\"A=1\"|never holds"},
};

// The cast is needed because a u8 literal has type char8_t in C++20 and does not convert to
// std::string by itself.
std::string case_text(const Case& c) {
  std::string text = reinterpret_cast<const char*>(c.text);
  // The row is recognised by its name, so renaming it in the table without changing this string
  // would leave the file with its header line alone and no overflow to report.
  if (std::string(c.name) == "label format overflow") {
    for (int i = 0; i < 150; ++i) text += reinterpret_cast<const char*>(u8"文字=標準\n");
    text += "/END\n";
  }
  return text;
}

// Splits before converting, because in UTF-8 the byte of "|" cannot occur inside a longer
// character, while in Shift-JIS it can be the second byte of one. For example "a|b" gives "a" and
// "b", and a text without a bar gives one part.
std::vector<std::string> gists(const char8_t* gist) {
  std::vector<std::string> parts;
  std::string all = reinterpret_cast<const char*>(gist);
  size_t start = 0;
  for (;;) {
    size_t bar = all.find('|', start);
    // For the last part bar is npos, so the length is far too large and substr cuts it at the end
    // of the text.
    parts.push_back(sj(all.substr(start, bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// Asks for at least one matching report and tolerates others, since a faulty line may give rise to
// more than one finding.
TEST(Check, EachFaultyLineIsReportedAtItsLine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("x.def", case_text(c));
    RunResult r = s.run({"--check", "x.def"});
    EXPECT_EQ(r.exit_code, 1);
    std::string prefix = "x.def:" + std::to_string(c.line) + ": ";
    bool found = false;
    for (const std::string& line : lines_of(r.console)) {
      // rfind with position 0 can match only at the start of the line, so this is a "starts with"
      // test.
      if (line.rfind(prefix, 0) != 0) continue;
      bool all = true;
      for (const std::string& part : gists(c.gist))
        all = all && line.find(part) != std::string::npos;
      // The parts must meet in a single line; parts spread over two reports do not count as found.
      found = found || all;
    }
    EXPECT_TRUE(found) << show(r.console);
  }
}

// Guards against false alarms. The text mixes forms that lie close to faults: a 12-digit EAN-13
// value without its check digit beside a full one ending in the correct 4, an EAN-8 value ending
// in the correct 6, a variable as a Code 39 value, an empty last field, and jumps both forwards
// and backwards. A new check that reports one of these breaks this test.
TEST(Check, SoundFileChecksClean) {
  Scratch s;
  s.write_def(
      "ok.def",
      u8"/PAGE_FORMAT\n横枚数=2\nラベル横幅=20\n/END\n"
      u8"/PRINTER_CODE\n始め=[ESC]\"@\"\n１行=[ESC]\"T\"[n2]\nグラフモード=[ESC]\"I\"[n4]\n/END\n"
      u8"/LABEL_FORMAT=X2\n文字=(1,1)\"No.\"標準[1]\nJAN13=(1,2)1x2[2]\nCODE39=(1,4)1x1[3]\n"
      u8"NW7=(1,5)1x1[4]\nJAN8=(1,6)1x1[5]\n改行\n/END\n"
      u8":TOP\n/IF A==1\nBEL\n/ELSE\nSET A=1\n/ENDIF\nIF NOT EXIST NONE.TXT GOTO DATA\n"
      u8"GOTO TOP\n:DATA\n/PRINT_DATA\n1,490123456789,AB-1,a123a,49123456\n"
      u8"2,4901234567894,%A%,123,\n/END\n");
  RunResult r = s.run({"--check", "ok.def"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, "");
}

// An editor's line numbers: a line longer than the 255 bytes read at once counts once.
TEST(Check, LineNumbersCountPhysicalLines) {
  Scratch s;
  std::string text = "/PRINT_DATA\n" + std::string(300, 'A') + "\n/END\n";
  s.write_def("long.def", text + reinterpret_cast<const char*>(u8"GOTP X\n"));
  RunResult r = s.run({"--check", "long.def"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find("long.def:2: record longer than 255 bytes"), std::string::npos)
      << show(r.console);
  EXPECT_NE(r.console.find("long.def:4: \"GOTP\" is no command"), std::string::npos)
      << show(r.console);
}

TEST(Check, IncludedFilesAreReportedUnderTheirOwnName) {
  Scratch s;
  s.write_def("main.def", u8"BEL\n/INCLUDE_FILE=sub.def\nGOTP\n");
  s.write_def("sub.def", u8"/PAGE_FORMAT\n\n横枚数=x\n/END\n");
  RunResult r = s.run({"--check", "main.def"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find(sj(u8"sub.def:3: \"横枚数=x\"")), std::string::npos) << show(r.console);
  EXPECT_NE(r.console.find("main.def:3: \"GOTP\""), std::string::npos) << show(r.console);
}

TEST(Check, IncludesThatNestTooDeepAreReported) {
  Scratch s;
  s.write_def("a.def", u8"/INCLUDE_FILE=b.def\n");
  s.write_def("b.def", u8"/INCLUDE_FILE=a.def\n");
  RunResult r = s.run({"--check", "a.def"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find(":1: "), std::string::npos) << show(r.console);
}

TEST(Check, ExitsTwoOnUsageOneOnAFindingZeroWhenClean) {
  Scratch s;
  s.write_def("ok.def", u8"BEL\n");
  RunResult none = s.run({"--check"});
  // A usage error is told on the error stream, so the console, which carries the findings, stays
  // empty.
  EXPECT_EQ(none.exit_code, 2);
  EXPECT_BYTES(none.console, "");
  EXPECT_NE(none.errors.find("usage"), std::string::npos);
  EXPECT_EQ(s.run({"--check", "--what", "ok.def"}).exit_code, 2);
  EXPECT_EQ(s.run({"--check", "ok.def"}).exit_code, 0);
  // A file named on the command line that cannot be opened gives 2 even beside a sound one, and
  // its report has no line number. A missing include, by contrast, is a finding at the line of the
  // include and gives 1.
  RunResult missing = s.run({"--check", "ok.def", "missing.def"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(
      missing.console.find(sj(u8"missing.def: 印刷(定義)ﾌｧｲﾙ(missing.def)がオープンできません")),
      std::string::npos)
      << show(missing.console);
}

// A check runs no program, opens no port and writes no hand-off file.
TEST(Check, RunsNothingAndWritesNothing) {
  Scratch s;
  // In a real run these lines would leave traces: files made by touch, echo.out, printer output,
  // or bytes on the console from CLS and /PRINT_MSG. The script is otherwise sound, so the exit
  // code must be 0.
  s.write_def("job.def",
              u8"COM touch made.txt\nEXE touch exe.txt\nX=1 sh -c \"touch typed.txt\"\nCLS\nPAUSE\n"
              u8"/PRINT_MSG\nhello\n/END\n/ECHO > echo.out\nhi\n/END\n/PRINT_FILE=job.def\n"
              u8"/PRINT_DATA\n1,2\n/END\nEXIT\n");
  // The printer is pointed into the scratch folder so that a port opened by mistake would show up
  // in the file list below.
  RunResult r = s.run({"--check", "job.def"}, "", {{"MOK_PRINTER", s.path("prn.out")}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(s.files(), std::vector<std::string>{"job.def"});
}

// The names in a folder, sorted.
std::vector<std::string> folder_names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) names.push_back(e->d_name);
    closedir(d);
  }
  // readdir promises no order, so two unsorted lists of the same folder could differ.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Check, ExamplesCheckClean) {
  std::string dir = source_dir() + "/examples";
  DIR* d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr);
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // The size test comes first because size() - 4 would wrap around for shorter names; a file
    // called just ".def" is skipped as well.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".def") names.push_back(name);
  }
  closedir(d);
  // Without this an examples folder holding no definition files would pass, as the loop below
  // would not run at all.
  ASSERT_FALSE(names.empty());
  // Each is checked from the examples folder, as an operator runs it there (a CSV file is named
  // from that folder), and leaves the folder as it was.
  const std::vector<std::string> before = folder_names(dir);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Scratch s;
    // The two folder paths are quoted for the shell but the file name is not, so example names
    // must stay free of blanks and shell characters.
    RunResult r =
        run_shell(s, "cd '" + dir + "' && exec '" + build_dir() + "/mok' --check " + name);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_BYTES(r.console, "");
    EXPECT_EQ(s.files(), std::vector<std::string>{});
    EXPECT_EQ(folder_names(dir), before);
  }
}

}  // namespace

// A UTF-8 file is read converted; a character with no Shift-JIS form is reported at its line.
TEST(Check, Utf8CharacterWithoutShiftJisIsReported) {
  Scratch s;
  s.write_raw("u.def", reinterpret_cast<const char*>(u8"REM ラベル\r\nREM 😀\r\nBEL\r\n"));
  RunResult r = s.run({"--check", "u.def"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find(sj(u8"u.def:2: ﾌｧｲﾙ(u.def)の2行目に変換できない文字があります")),
            std::string::npos)
      << show(r.console);
}
