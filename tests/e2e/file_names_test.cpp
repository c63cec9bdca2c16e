// File and port names on Linux: absolute paths, double-byte characters whose second byte is 5C,
// names saved in UTF-8, and names too long for their field.
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

// 表, ソ and 能 in Shift-JIS: each ends with the byte 5C, a backslash.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";
const std::string kNo = "\x94\x5C";

void make_folder(const Scratch& s, const std::string& name) {
  ASSERT_EQ(mkdir(s.path(name).c_str(), 0755), 0) << show(name);
}

TEST(FileNames, AWordThatIsAnAbsolutePathOfAFileIsADefinitionFile) {
  Scratch s;
  s.write_def("A.DEF", "/PRINT_MSG\nabsolute\n/END\n");
  RunResult r = s.run({"/M", s.path("A.DEF")});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, "");
  EXPECT_BYTES(s.printer(), "absolute\r\n");

  // A word that names no file stays an option: /N is no option letter and does nothing.
  RunResult option = s.run({"/M", s.path("MISSING.DEF")});
  EXPECT_EQ(option.exit_code, 0);
  EXPECT_BYTES(option.console, "");
  // A folder is no file: the word stays an option, whose letter does nothing here.
  RunResult folder = s.run({"/M", s.dir()});
  EXPECT_EQ(folder.exit_code, 0);
  EXPECT_BYTES(folder.console, "");
  EXPECT_BYTES(s.printer(), "absolute\r\n");
}

TEST(FileNames, ASecondByte5CIsNeverAFolderSeparator) {
  Scratch s;
  make_folder(s, kSo);
  // In a definition line a backslash escapes the byte after it, so the separator is written \\.
  s.write_def(kHyo + ".DEF",
              "/INCLUDE_FILE=ソ\\\\能.INC\n"
              "TYPE 能.TXT\n"
              "IF EXIST 表.DEF BEL\n"
              "IF EXIST ソ\\\\能.INC BEL\n");
  s.write_def(kSo + "/" + kNo + ".INC", "/PRINT_MSG\n表ソ能\n/END\n");
  s.write_def(kNo + ".TXT", "能力\n");
  RunResult r = s.run({"/M", "/P" + kHyo + kSo + ".PRN", kHyo + ".DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, sj("能力{LF}{BEL}{BEL}"));
  EXPECT_BYTES(s.read(kHyo + kSo + ".PRN"), sj("表ソ能{CRLF}"));
}

TEST(FileNames, NamesSavedInUtf8AreFoundFromShiftJisInAUtf8Locale) {
  Scratch s;
  const std::map<std::string, std::string> utf8_locale = {{"LC_ALL", "C.UTF-8"}};
  make_folder(s, "ソ");
  // The definition file is Shift-JIS; its own name, and the names it uses, are UTF-8.
  s.write_def("名前.DEF",
              "/PRINT_MSG\nskipped\n/END\n"
              ":メニュー\n"
              "/INCLUDE_FILE=表.INC\n"
              "TYPE ソ\\\\データ.TXT\n");
  s.write_def("表.INC", "/PRINT_MSG\n表の中身\n/END\n");
  s.write_def("ソ/データ.TXT", "能力\n");
  // The words typed on a UTF-8 terminal, the start label among them, reach the engine as
  // Shift-JIS.
  RunResult r = s.run({"/M", ":メニュー", "名前.DEF"}, "", utf8_locale);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, "能力\n");  // the console speaks UTF-8
  EXPECT_BYTES(s.printer(), sj("表の中身{CRLF}"));

  // In the C locale nothing is converted, so the UTF-8 name is not found.
  RunResult c = s.run({"/M", "/EERR.TXT", to_sjis(u8"名前.DEF")});
  EXPECT_EQ(c.exit_code, 1);
  EXPECT_BYTES(s.read("ERR.TXT"), sj("印刷(定義)ﾌｧｲﾙ(名前.DEF)がオープンできません．{CRLF}"));
}

TEST(FileNames, ANameTooLongForItsFieldIsReportedAndNeverOpenedCut) {
  const std::string cut(80, 'a');
  const std::string whole = cut + "bcdefgh";
  Scratch s;
  // A file under the cut name is there: reading it would be reading another file than named.
  s.write_def(cut, "/PRINT_MSG\nwrong file\n/END\n");
  const std::string failed = "印刷(定義)ﾌｧｲﾙ(" + cut + ")がオープンできません．{LF}";

  RunResult argument = s.run({"/M", whole}, "c");
  EXPECT_BYTES(argument.console, sj(failed + kAbortPrompt));
  EXPECT_EQ(argument.exit_code, 0);

  s.write_def("INC.DEF", "/INCLUDE_FILE=" + whole + "\n");
  RunResult include = s.run({"/M", "INC.DEF"}, "c");
  EXPECT_BYTES(include.console, sj(failed + kAbortPrompt));
  EXPECT_EQ(include.exit_code, 0);

  s.write_def("TYPE.DEF", "TYPE " + whole + "\n");  // TYPE takes the whole word
  s.write_raw(whole, "whole name\r\n");
  RunResult type = s.run({"/M", "TYPE.DEF"});
  EXPECT_BYTES(type.console, "whole name\n");
  EXPECT_BYTES(s.printer(), "");

  // A port: nothing is created under the cut name.
  s.write_def("PORT.DEF", "/PRINT_MSG\nlost\n/END\n");
  RunResult port = s.run({"/M", "/P" + std::string(79, 'p') + "qr", "PORT.DEF"}, "c");
  EXPECT_BYTES(port.console, sj("出力ポート(" + std::string(79, 'p') +
                                "q)がオープンできません．{LF}" + kAbortPrompt));
  EXPECT_FALSE(s.exists(std::string(79, 'p') + "q"));
  EXPECT_FALSE(s.exists(std::string(79, 'p') + "qr"));
}

}  // namespace
