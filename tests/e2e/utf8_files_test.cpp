// Input files saved in UTF-8: read as the Shift-JIS text they hold, positions as stored.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

std::string lf_to_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The printer bytes of one run of `file` (stored as `bytes`) in a fresh folder.
std::string printed(const std::string& file, const std::string& bytes,
                    const std::vector<std::string>& args, const std::string& keys = "") {
  Scratch s;
  s.write_raw(file, bytes);
  std::vector<std::string> all = args;
  all.push_back(file);
  RunResult r = s.run(all, keys);
  EXPECT_EQ(r.exit_code, 0) << file;
  return s.printer();
}

TEST(Utf8Files, EveryExampleFromItsUtf8CopyPrintsWhatItsShiftJisFilePrints) {
  struct Example {
    const char* name;
    const char* keys;  // the menu: print item 1 three times, a key after printing, Escape
  };
  const Example examples[] = {{"address", ""}, {"price_tag", ""}, {"shipping", ""},
                              {"carton", ""},  {"shelf_qr", ""},  {"menu", "11\n3\nx\x1b"}};
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    std::string dir = source_dir() + "/examples/";
    Scratch a, b;
    std::string sjis = std::string(e.name) + ".def";
    std::string utf8 = std::string(e.name) + ".utf8.def";
    // The files are copied byte for byte.
    ASSERT_EQ(system(("cp '" + dir + sjis + "' '" + a.dir() + "/'").c_str()), 0);
    ASSERT_EQ(system(("cp '" + dir + utf8 + "' '" + b.dir() + "/'").c_str()), 0);
    RunResult ra = a.run({"/M", sjis}, e.keys);
    RunResult rb = b.run({"/M", utf8}, e.keys);
    EXPECT_EQ(ra.exit_code, 0);
    EXPECT_EQ(rb.exit_code, 0);
    ASSERT_FALSE(a.printer().empty());
    EXPECT_BYTES(b.printer(), a.printer());
  }
}

// A UTF-8 file and its Shift-JIS twin print the same bytes: with and without a byte order mark,
// with CR LF or LF line ends, and with lines longer than a read, whose cut falls inside a
// double-byte character.
TEST(Utf8Files, AUtf8FileReadsAsItsShiftJisTwin) {
  std::string long_line;
  for (int i = 0; i < 140; ++i) long_line += (i % 2) ? "表" : "ｱ";  // 210 bytes as Shift-JIS
  std::string kanji_line;
  for (int i = 0; i < 150; ++i) kanji_line += "漢";  // 300 bytes: the cut splits a character
  const std::string text =
      "; 値札 ソ 能\n"
      "/PAGE_FORMAT\n横枚数=1\nラベル横幅=40\nラベル行数=1\n/END\n"
      "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n"
      "/PRINT_MSG\n" +
      long_line + "\n" + kanji_line + "\n" +
      "〒１２３ ～ − ￥ ｶﾞ\n/END\n"
      "/PRINT_DATA\n品名ソ,x\n/END\n";
  const std::string twin = printed("T.DEF", lf_to_crlf(to_sjis(text)), {"/M"});
  ASSERT_FALSE(twin.empty());
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"LF line ends", text},
      {"CR LF line ends", lf_to_crlf(text)},
      {"byte order mark", kBom + text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_BYTES(printed("T.DEF", c.bytes, {"/M"}), twin);
  }
}

TEST(Utf8Files, AResumeAfterExeGoesOnAtTheLineAfterItWithItsVariables) {
  for (const std::string& start : {std::string(), kBom}) {
    SCOPED_TRACE(start.empty() ? "no byte order mark" : "byte order mark");
    Scratch s;
    // Every line before the EXE line holds characters of 3 UTF-8 bytes and 2 Shift-JIS bytes, so
    // an offset taken from the converted text would land elsewhere.
    s.write_raw("T.DEF", start +
                             "; 値札の印刷 ソ\n"
                             "SET 品名=表示ソ\n"
                             ":上\n"
                             "EXE true\n"
                             "/PRINT_MSG\n"
                             "[%品名%] 再開\n"
                             "/END\n"
                             "IF 品名==済 GOTO 終\n"
                             "SET 品名=済\n"
                             "GOTO 上\n"
                             ":終\n");
    RunResult r = s.run({"/M", "T.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    // A resumed run starts without /M.
    const std::string resumed =
        "reading(mok_label.$$$)....{ESC}[K{CR}reading(T.DEF)...{ESC}[K{CR}"
        "reading(mok_env.$$$)...{ESC}[K{CR}";
    EXPECT_BYTES(r.console, sj(resumed + " Serching(:上)...{ESC}[K{CR}" + resumed +
                               " Serching(:終)...{ESC}[K{CR}" + kFinished));
    // The second pass comes back through the label table saved at the hand-off.
    EXPECT_BYTES(s.printer(), sj("[表示ソ] 再開{CRLF}[済] 再開{CRLF}"));
  }
}

TEST(Utf8Files, EachIncludedFileAndTypeFileIsJudgedOnItsOwn) {
  Scratch s;
  s.write_def("MAIN.DEF",
              "/INCLUDE_FILE=SUB.DEF\n"
              "TYPE SJIS.TXT\n"
              "TYPE UTF8.TXT\n");
  s.write_raw("SUB.DEF", "/PRINT_MSG\n表示 ソ\n/INCLUDE_FILE=DATA.TXT\n/END\n");
  s.write_def("DATA.TXT", "ｼﾌﾄ 能\n");
  s.write_def("SJIS.TXT", "能力\n");
  s.write_raw("UTF8.TXT", "表\r\nソ\r\n");
  RunResult r = s.run({"/M", "MAIN.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), sj("表示 ソ{CRLF}ｼﾌﾄ 能{CRLF}"));
  EXPECT_BYTES(r.console, sj("能力{LF}表{LF}ソ{LF}"));
}

TEST(Utf8Files, TheCharsetSettingDecidesForEveryFile) {
  struct Case {
    const char* setting;
    std::string bytes;
    std::string printed;
    int exit_code = 0;
  };
  const Case cases[] = {
      // Shift-JIS whatever the bytes look like: the UTF-8 bytes of 表 go out as they are.
      {"sjis", "/PRINT_MSG\n表\n/END\n", "\xE8\xA1\xA8\r\n"},
      {"SJIS", "/PRINT_MSG\n表\n/END\n", "\xE8\xA1\xA8\r\n"},
      // UTF-8 for a file with no byte above 127 changes nothing.
      {"utf-8", "/PRINT_MSG\nabc\n/END\n", "abc\r\n"},
      {"auto", "/PRINT_MSG\n表\n/END\n", "\x95\x5C\r\n"},
      // A setting that names no character set is a usage error: nothing is read or printed.
      {"nonsense", "/PRINT_MSG\n表\n/END\n", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Scratch s;
    s.write_raw("T.DEF", c.bytes);
    RunResult r = s.run({"/M", "T.DEF"}, "", {{"MOK_CHARSET", c.setting}});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_BYTES(s.printer(), c.printed);
  }
}

TEST(Utf8Files, ACharacterWithoutAShiftJisFormIsReportedWithItsLine) {
  Scratch s;
  s.write_raw("T.DEF",
              "; 値札\n"
              "/PRINT_MSG\n"
              "a\xF0\x9F\x98\x80"
              "b\n"  // U+1F600 has no Shift-JIS form
              "c\xE2\x82\xAC"
              "d\n"  // nor has U+20AC
              "/END\n");
  RunResult r = s.run({"/M", "T.DEF"}, "cc");
  // Each names its column, the character and the set the file is read in.
  const std::string message =
      "ﾌｧｲﾙ(T.DEF)の3行目に変換できない文字があります(2文字目 U+1F600, UTF-8)．{LF}";
  const std::string message4 =
      "ﾌｧｲﾙ(T.DEF)の4行目に変換できない文字があります(2文字目 U+20AC, UTF-8)．{LF}";
  EXPECT_BYTES(r.console, sj(message + kAbortPrompt + message4 + kAbortPrompt));
  EXPECT_BYTES(s.printer(), "a?b\r\nc?d\r\n");
  EXPECT_EQ(r.exit_code, 0);

  // Abort ends the run early.
  Scratch t;
  t.write_raw("T.DEF", "/PRINT_MSG\n表\n\xE2\x82\xAC\n/END\n");
  RunResult aborted = t.run({"/M", "T.DEF"}, "a");
  EXPECT_BYTES(aborted.console,
               sj("ﾌｧｲﾙ(T.DEF)の3行目に変換できない文字があります(1文字目 U+20AC, UTF-8)．{LF}" +
                  std::string(kAbortPrompt)));
  EXPECT_EQ(aborted.exit_code, 1);
}

// A pipe is judged by its first 64 KB: bytes that stop being UTF-8 further on are reported with
// their line, column and bytes.
TEST(Utf8Files, BytesThatStopBeingUtf8PastTheFirst64KBOfAPipeAreReportedWithTheirLine) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "; あいうえお\n";  // 19 bytes a line, 76000 in all
  text += "/PRINT_MSG\nx\xFF\x81y\n";                       // line 4002: no UTF-8
  text += "\xE8\xA1\n";                                     // line 4003: a cut sequence
  text += "表\n/END\n";
  Scratch s;
  s.write_raw("T.SRC", text);
  // The definition file is a pipe of the user's own, read as /dev/fd/3.
  RunResult r = s.run_program(
      "bash", {"-c", "exec 3< <(cat T.SRC); exec \"$0\" /M /dev/fd/3", build_dir() + "/mok"}, "cc");
  EXPECT_BYTES(
      r.console,
      sj("ﾌｧｲﾙ(/dev/fd/3)の4002行目に変換できない文字があります(2文字目 バイト FF, UTF-8)．{LF}" +
         std::string(kAbortPrompt) +
         "ﾌｧｲﾙ(/dev/fd/3)の4003行目に変換できない文字があります(1文字目 バイト E8 A1, "
         "UTF-8)．{LF}" +
         kAbortPrompt));
  EXPECT_BYTES(s.printer(), sj("x??y{CRLF}?{CRLF}表{CRLF}"));
  EXPECT_EQ(r.exit_code, 0);
}

// A regular file is judged whole: bytes that are no UTF-8 anywhere in it make all of it
// Shift-JIS, and its bytes reach the printer as stored.
TEST(Utf8Files, ARegularFileWithBytesThatAreNoUtf8PastItsFirst64KBIsShiftJisThroughout) {
  std::string text;
  for (int i = 0; i < 4000; ++i) text += "; あいうえお\n";
  text += "/PRINT_MSG\nx\xFF\x81y\n\xE8\xA1\n表\n/END\n";
  Scratch s;
  s.write_raw("T.DEF", text);
  RunResult r = s.run({"/M", "T.DEF"});
  EXPECT_BYTES(r.console, "");
  EXPECT_BYTES(s.printer(), "x\xFF\x81y\r\n\xE8\xA1\r\n\xE8\xA1\xA8\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

// Half-width kana in Shift-JIS can look like two-byte UTF-8 (ﾃｽ is C3 BD): without a three-byte
// sequence the file stays Shift-JIS.
TEST(Utf8Files, HalfWidthKanaThatLookLikeTwoByteUtf8StayShiftJis) {
  Scratch s;
  s.write_raw("T.DEF", "/PRINT_MSG\n\xC3\xBD\n/END\n");
  RunResult r = s.run({"/M", "T.DEF"});
  EXPECT_BYTES(r.console, "");
  EXPECT_BYTES(s.printer(), "\xC3\xBD\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(Utf8Files, ShiftJisFilesThatLookLikeNoUtf8StayShiftJis) {
  // ｱｲ is B1 B2 in Shift-JIS: no UTF-8 sequence starts with B1. 表 (95 5C) neither.
  Scratch s;
  s.write_def("T.DEF", "/PRINT_MSG\nｱｲ 表\n/END\n");
  RunResult r = s.run({"/M", "T.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, "");
  EXPECT_BYTES(s.printer(), sj("ｱｲ 表{CRLF}"));
}

TEST(Utf8Files, PrintFileBytesStayRaw) {
  Scratch s;
  s.write_def("T.DEF", "/PRINT_FILE=CODES.BIN\n");
  const std::string codes = std::string("\x1B\x40表\x00\xFF", 7) + "\r\n";
  s.write_raw("CODES.BIN", codes);
  RunResult r = s.run({"/M", "T.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), codes);
}

}  // namespace
