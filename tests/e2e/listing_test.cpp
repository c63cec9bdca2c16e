// The definition listing and the start prompt of a /PRINT_DATA section.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

// Checks the screen that lists page settings, files and label items before printing, and what the
// key pressed at its prompt does. Each test writes definitions, runs the launcher with a string of
// keys, and either compares the whole console or cuts out the screen with screen_of and compares
// it with the text built by screen. Enter lets the run print and end with code 0; other keys, or
// no key at all, give this message and code 1. Under /M there is neither screen nor prompt, so no
// keys are passed.
const char kStopped[] = " 印刷を中止しました．               {LF}{BEL}";

// The screen from its clear-screen sequence up to the prompt.
std::string screen(const std::string& page, const std::string& files, const std::string& labels) {
  // The three parts are passed in mark notation and converted here once, so callers write {TAB}
  // and {LF} and do not call sj themselves.
  return sj(listing_screen(page, files, labels));
}

// The part of the console from the clear-screen sequence to the end of the prompt.
std::string screen_of(const std::string& console) {
  size_t from = console.find(sj("{ESC}[2J"));
  std::string prompt = sj(kStartPrompt);
  size_t to = console.find(prompt);
  // When a mark is missing or the prompt comes first, the whole console is returned, so the
  // comparison fails on the real output. The order check also keeps the unsigned length below from
  // wrapping round.
  if (from == std::string::npos || to == std::string::npos || to < from) return console;
  return console.substr(from, to + prompt.size() - from);
}

TEST(Listing, DefaultsWholeRun) {
  Scratch s;
  s.write_def("A.DEF", "/PRINT_DATA\n/END\n");
  RunResult r = s.run({"A.DEF"}, "\r");
  EXPECT_BYTES(r.console, sj("reading(A.DEF)...{ESC}[K{CR}") +
                              screen(kDefaultPage, "A.DEF{10*x20}", kNoLabel) +
                              sj(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}"
                                 " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  EXPECT_EQ(r.exit_code, 0);
  // A data section without records still sends the start code and the line code, and nothing more.
  EXPECT_BYTES(s.printer(), sj("{x11}{ESC}T20"));
}

TEST(Listing, EntriesAreSeparatedByTabsByTheirLength) {
  Scratch s;
  // Lengths count two bytes for a double-byte character: "頭送り= -1000 行" is 6 + 2 + 5 + 3 = 16.
  // Behind the leading tab, with stops every 8 columns, 15 bytes end at column 23 and need three
  // tabs to reach column 40, while 16 bytes end at 24 and need two.
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n"
              "頭送り=-1000\n"  // 16 bytes: two tabs
              "左空き=-5\n"
              "ラベル横幅=5\n"  // 18 bytes
              "ラベル右=10\n"   // 17 bytes
              "ページ送り=0\n"
              "ＴＡＢ=10\n"  // 15 bytes: three tabs
              "ヘッダ=\n"
              "ポート=  LONGNAME.TXT  \n"  // tidied to 20 bytes
              "/END\n"
              "/PRINT_DATA\n/END\n");
  RunResult r = s.run({"A.DEF"}, "\r");
  // The empty ヘッダ= replaces the default NON and is listed as nothing after the blank. Keys that
  // the section leaves out show their defaults.
  EXPECT_BYTES(screen_of(r.console),
               screen("{TAB}１行= 20 ドット{TAB}{TAB}{TAB}文字間= 0 ドット{LF}"
                      "{TAB}頭送り= -1000 行{TAB}{TAB}左空き= -5 文字{LF}"
                      "{TAB}横枚数= 4 枚{TAB}{TAB}{TAB}縦枚数= 6 枚{LF}"
                      "{TAB}ラベル横幅= 5 文字{TAB}{TAB}ラベル行数= 8 行{LF}"
                      "{TAB}ラベル右= 10 文字{TAB}{TAB}ラベル下= 3 行{LF}"
                      "{TAB}ページ送り= 0 (0/1){TAB}{TAB}括弧カット= 1 (0/1){LF}"
                      "{TAB}ＴＡＢ= 10 文字{TAB}{TAB}{TAB}ヘッダ= {LF}"
                      "{TAB}ポート= LONGNAME.TXT{TAB}{TAB}エラーポート= CON{LF}",
                      "A.DEF{10*x20}", kNoLabel));
  EXPECT_EQ(r.exit_code, 0);
  // The port is opened under the tidied name, the same one the listing shows.
  EXPECT_TRUE(s.exists("LONGNAME.TXT"));
}

TEST(Listing, ALaterPageFormatSectionChangesOnlyItsKeys) {
  Scratch s;
  // The second section sets only 縦枚数, so 3, 120 and 4 from the first must survive it. They must
  // also survive the change to B.DEF, whose data section brings up the screen.
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n横枚数=3\nラベル横幅=120\nＴＡＢ=4\n/END\n"
              "/PAGE_FORMAT\n縦枚数=2\n/END\n");
  s.write_def("B.DEF", "/PRINT_DATA\n/END\n");
  RunResult r = s.run({"A.DEF", "B.DEF"}, "\r");
  EXPECT_BYTES(screen_of(r.console),
               screen("{TAB}１行= 20 ドット{TAB}{TAB}{TAB}文字間= 0 ドット{LF}"
                      "{TAB}頭送り= 0 行{TAB}{TAB}{TAB}左空き= 0 文字{LF}"
                      "{TAB}横枚数= 3 枚{TAB}{TAB}{TAB}縦枚数= 2 枚{LF}"
                      "{TAB}ラベル横幅= 120 文字{TAB}{TAB}ラベル行数= 8 行{LF}"
                      "{TAB}ラベル右= 2 文字{TAB}{TAB}ラベル下= 3 行{LF}"
                      "{TAB}ページ送り= 1 (0/1){TAB}{TAB}括弧カット= 1 (0/1){LF}"
                      "{TAB}ＴＡＢ= 4 文字{TAB}{TAB}{TAB}ヘッダ= NON{LF}"
                      "{TAB}ポート= PRN{TAB}{TAB}{TAB}エラーポート= CON{LF}",
                      "B.DEF{9*x20}", kNoLabel));
  EXPECT_EQ(r.exit_code, 0);
}

TEST(Listing, LabelItemsWithTheirFormatLines) {
  Scratch s;
  // The items are written out of label line order, one has blanks around it, and one has a letter
  // in place of its column.
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n"
              "ラベル行数=7\n"
              "/END\n"
              "/LABEL_FORMAT=\n"
              "文字=(c,1)標準[1]\n"
              "   文字=(5,3)強調\"前\"[2]   \n"
              "JAN13=(2,5)2x3[4]\n"
              "改行(1,2)\n"
              "文字=(1,8)標準[5]\n"  // beyond ラベル行数=: not listed
              "/END\n"
              "/PRINT_DATA\n"
              "/END\n");
  // Only the screen matters here, so Escape ends the run before printing, with code 1.
  RunResult r = s.run({"A.DEF"}, "{ESC}");
  EXPECT_BYTES(screen_of(r.console),
               screen("{TAB}１行= 20 ドット{TAB}{TAB}{TAB}文字間= 0 ドット{LF}"
                      "{TAB}頭送り= 0 行{TAB}{TAB}{TAB}左空き= 0 文字{LF}"
                      "{TAB}横枚数= 4 枚{TAB}{TAB}{TAB}縦枚数= 6 枚{LF}"
                      "{TAB}ラベル横幅= 33 文字{TAB}{TAB}ラベル行数= 7 行{LF}"
                      "{TAB}ラベル右= 2 文字{TAB}{TAB}ラベル下= 3 行{LF}"
                      "{TAB}ページ送り= 1 (0/1){TAB}{TAB}括弧カット= 1 (0/1){LF}"
                      "{TAB}ＴＡＢ= 8 文字{TAB}{TAB}{TAB}ヘッダ= NON{LF}"
                      "{TAB}ポート= PRN{TAB}{TAB}{TAB}エラーポート= CON{LF}",
                      "A.DEF{10*x20}",
                      "{TAB}座標( 0, 1)文字=(c,1)標準[1]{LF}"
                      "{TAB}座標( 1, 2)改行(1,2){LF}"
                      "{TAB}座標( 5, 3)文字=(5,3)強調\"前\"[2]{LF}"
                      "{TAB}座標( 2, 5)JAN13=(2,5)2x3[4]{LF}"
                      "{TAB}座標( 2, 6)JAN13=(2,5)2x3[4]{LF}"
                      "{TAB}座標( 2, 7)JAN13=(2,5)2x3[4]{LF}"));
  EXPECT_EQ(r.exit_code, 1);
}

TEST(Listing, ItemsOnlyBeyondTheLabelLinesGiveTheDefaultLayout) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n"
              "ラベル行数=2\n"
              "/END\n"
              "/LABEL_FORMAT=\n"
              "文字=(1,5)標準[3]\n"
              "/END\n"
              "/PRINT_DATA\n"
              "qq1,qq2,qq3\n"
              "/END\n");
  RunResult r = s.run({"A.DEF"}, "\r");
  // Only the end of the screen is compared, from the label part to the prompt, because the page
  // part shows the changed ラベル行数.
  std::string shown = screen_of(r.console);
  std::string no_label = sj(kNoLabel) + sj(kSeparator) + sj(kStartPrompt);
  // A shorter screen would make the unsigned subtraction below wrap round and substr throw, so the
  // test stops here first.
  ASSERT_GE(shown.size(), no_label.size());
  EXPECT_BYTES(shown.substr(shown.size() - no_label.size()), no_label);
  EXPECT_EQ(r.exit_code, 0);
  // Label line 1 shows field 1 and line 2 field 2; the item on line 5 is not printed.
  std::string printed = s.printer();
  size_t first = printed.find("qq1\r");
  size_t second = printed.find("qq2\r");
  EXPECT_NE(first, std::string::npos) << show(printed);
  EXPECT_NE(second, std::string::npos) << show(printed);
  EXPECT_LT(first, second);
  EXPECT_EQ(printed.find("qq3"), std::string::npos) << show(printed);
}

TEST(Listing, TheFileListStartsWithTheFileBeingRead) {
  Scratch s;
  // A.DEF has no data section, so it is read to its end without a screen. By the time B.DEF brings
  // one up, A.DEF is no longer in the list.
  s.write_def("A.DEF", "SET X=1\n");
  s.write_def("B.DEF", "/PRINT_DATA\n/END\n");
  RunResult r = s.run({"A.DEF", "B.DEF"}, "\r");
  EXPECT_BYTES(screen_of(r.console), screen(kDefaultPage, "B.DEF{9*x20}", kNoLabel));
  EXPECT_EQ(r.exit_code, 0);
}

TEST(Listing, OnlyEnterStartsPrinting) {
  const struct {
    const char* name;
    const char* keys;
    bool starts;
  } cases[] = {
      {"enter", "{CR}", true},      {"enter and more keys", "{CR}xyz", true},
      {"escape", "{ESC}", false},   {"a letter", "y", false},
      {"line feed", "{LF}", false}, {"end of input", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", "/PRINT_DATA\nqq1\n/END\n");
    RunResult r = s.run({"A.DEF"}, sj(c.keys));
    std::string prompt = sj(kStartPrompt);
    size_t at = r.console.find(prompt);
    ASSERT_NE(at, std::string::npos) << show(r.console);
    std::string after = r.console.substr(at + prompt.size());
    if (c.starts) {
      EXPECT_EQ(r.exit_code, 0);
      // rfind with position 0 looks only at the start, so the printing message must follow the
      // prompt directly.
      EXPECT_EQ(after.rfind(sj(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}"), 0), 0u) << show(after);
      EXPECT_NE(s.printer().find("qq1\r"), std::string::npos) << show(s.printer());
    } else {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_BYTES(after, sj(kStopped));
      // Not even the start code has gone out, unlike a started run, which sends it even without
      // records.
      EXPECT_BYTES(s.printer(), "");
    }
  }
}

TEST(Listing, OptionMSkipsTheScreenAndTidiesThePortName) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n"
              "ポート= OUT.TXT\n"
              "/END\n"
              "/PRINT_DATA\n"
              "qq1\n"
              "/END\n");
  // The blank before the port name is removed although no screen is shown, so the tidying does not
  // depend on the listing.
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_BYTES(r.console, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(s.exists("OUT.TXT"));
  // A file whose name starts with a blank would mean that the port was opened before its name was
  // tidied.
  EXPECT_FALSE(s.exists(" OUT.TXT"));
  EXPECT_NE(s.read("OUT.TXT").find("qq1\r"), std::string::npos) << show(s.read("OUT.TXT"));
}

}  // namespace
