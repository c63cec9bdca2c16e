// mok --check and the mistakes operators make most often: each is reported at its line with the
// fault and its fix; findings that used to point away from the fault now name it; a front door
// that refuses what cannot be meant; and files written right stay without a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "tests/e2e/harness.h"

namespace {

struct Case {
  const char* name;
  const char8_t* text;           // the definition file x.def
  const char* file;              // the file the finding names
  int line;                      // the line it names
  const char8_t* gist;           // parts the finding holds, separated by "|"
  const char8_t* absent = u8"";  // a text no line of the report may hold
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> parts_of(const char8_t* gist) {
  std::vector<std::string> parts;
  std::string all = reinterpret_cast<const char*>(gist);
  size_t start = 0;
  for (;;) {
    size_t bar = all.find('|', start);
    parts.push_back(sj(all.substr(start, bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// True when one line of the report starts with FILE:LINE: and holds every part of the gist.
bool reported(const std::string& console, const Case& c) {
  const std::string prefix = std::string(c.file) + ":" + std::to_string(c.line) + ": ";
  for (const std::string& line : lines_of(console)) {
    if (line.rfind(prefix, 0) != 0) continue;
    bool all = true;
    for (const std::string& part : parts_of(c.gist))
      all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

void expect_cases(const Case* cases, size_t count,
                  void (*more_files)(Scratch&, const Case&) = nullptr) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("x.def", c.text);
    if (more_files != nullptr) more_files(s, c);
    RunResult r = s.run({"--check", "x.def"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(reported(r.console, c)) << show(r.console);
    const std::string absent = reinterpret_cast<const char*>(c.absent);
    if (!absent.empty()) {
      EXPECT_EQ(r.console.find(sj(absent)), std::string::npos) << show(r.console);
    }
  }
}

constexpr char8_t kThreeFields[] =
    u8"/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(1,2)標準[2]\n文字=(1,3)標準[3]\n/END\n/"
    u8"PRINT_DATA\n";

std::u8string records(const char8_t* lines) {
  return std::u8string(kThreeFields) + lines + u8"/END\n";
}

// Each mistake: its line, the fault and the fix.
TEST(CheckMistakes, EachIsReportedAtItsLineWithItsFix) {
  static const std::u8string fewer = records(u8"みかん,愛媛県\n");
  static const std::u8string semicolon = records(u8"東京;港区,芝,1\n");
  static const std::u8string percent = records(u8"50% off,a,b\n");
  static const std::u8string percents = records(u8"50% off,20% more,b\n");
  static const std::u8string wide_comma = records(u8"りんご，青森県\n");
  static const std::u8string open_quote = records(u8"\"a,b\",c\n");
  const Case cases[] = {
      {"fewer fields", fewer.c_str(), "x.def", 7, u8"2 fields|uses field 3|field 3 prints empty"},
      {"semicolon in a record", semicolon.c_str(), "x.def", 7,
       u8"\";\" in a record starts a comment|\"港区,芝,1\" is dropped|\\;"},
      {"percent in a record", percent.c_str(), "x.def", 7,
       u8"\"%\" in a record|variable reference|\\%"},
      {"two percents in a record", percents.c_str(), "x.def", 7,
       u8"\"% off,20%\" in a record is read as a variable reference|\\%"},
      {"full-width comma", wide_comma.c_str(), "x.def", 7,
       u8"full-width comma \"，\" separates no fields|1 field|\",\""},
      {"quote in a record", open_quote.c_str(), "x.def", 7,
       u8"field 1 \"\"a\" opens a quote that it does not close"},
      {"quote in a label text", u8"/LABEL_FORMAT=\n文字=(1,1)\"〒標準[1]\n/END\n", "x.def", 2,
       u8"a quote without its closing quote|not printed"},
      {"[esc]", u8"/PRINTER_CODE\n強調始=[esc]\"E\"\n/END\n", "x.def", 2,
       u8"\"[esc]\" is read as the byte 0|write [ESC]"},
      {"ESC without brackets", u8"/PRINTER_CODE\n強調始=ESC\"E\"\n/END\n", "x.def", 2,
       u8"\"ESC\" outside brackets is not taken|write [ESC]"},
      {"hex in brackets", u8"/PRINTER_CODE\n強調始=[1B]\"E\"\n/END\n", "x.def", 2,
       u8"\"[1B]\" is read as the byte 1|decimal|write [27]"},
      {"single quotes", u8"/PRINTER_CODE\n強調始=[ESC]'E'\n/END\n", "x.def", 2,
       u8"single quotes are not taken|write \"E\""},
      {"fixed text over 20 bytes",
       u8"/LABEL_FORMAT=\n文字=(1,1)標準\"〒東京都港区芝公園一丁目\"[1]\n/END\n", "x.def", 2,
       u8"has 24 bytes|holds 20|cut to \"〒東京都港区芝公園一\""},
      {"TYPE of no file", u8"TYPE NOFILE.TXT\n", "x.def", 1,
       u8"TYPEﾌｧｲﾙ(NOFILE.TXT)がオープンできません"},
      {"include of no file", u8"BEL\n/INCLUDE_FILE=NONE.DEF\n", "x.def", 2,
       u8"印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません"},
      {"program line in lower case", u8"echo hi\n", "x.def", 1,
       u8"\"echo\" runs as the program \"ECHO\"|COM echo"},
      {"full-width blank after a command", u8"GOTO　MENU\n:MENU\n", "x.def", 1,
       u8"full-width blank \"　\" after \"GOTO\"|runs as a program|half-width blank"},
      {"colon after an attribute", u8"/LABEL_FORMAT=\n文字=(1,1)縮小:[1]\n/END\n", "x.def", 2,
       u8"\":\" after \"縮小\"|write \"縮小\""},
      // 4 labels of 40 with the default gap of 2 need 4 * 42 - 2 = 166 columns.
      {"sheet wider than the printer",
       u8"/PAGE_FORMAT\n横枚数=4\nラベル横幅=40\n/END\n/PRINT_DATA\n/END\n", "x.def", 2,
       u8"need 166 columns|printer's line holds 136"},
  };
  expect_cases(cases, std::size(cases));
}

void misleading_files(Scratch& s, const Case& c) {
  if (std::string(c.file) == "b.def") s.write_def("b.def", u8"BEL\nGOTO MENU\n");
  if (std::string(c.name) == "jump by a saved label table") {
    // A run loads the table at its first start-up: :MENU after the line ending at byte 5.
    s.write_raw("mok_label.$$$", ":MENU\r\n5\r\n");
    chmod(s.path("mok_label.$$$").c_str(), 0600);
  }
}

// Findings that pointed away from the fault name it now.
TEST(CheckMistakes, FindingsThatMisledNameTheFault) {
  const Case cases[] = {
      {"no label lines", u8"/PAGE_FORMAT\nラベル行数=0\n/END\n/PRINT_DATA\n1\n/END\n", "x.def", 2,
       u8"ラベル行数=0|prints all 30 label lines", u8"nothing is printed"},
      // x.def ":MENU" CR LF is 7 bytes; in b.def line 2 runs from byte 5 to 16.
      {"jump to a label of an earlier file", u8":MENU\nBEL\n/INCLUDE_FILE=b.def\n", "b.def", 2,
       u8"label table holds \":MENU\" (from x.def line 1)|byte 7|inside line 2"},
      {"jump by a saved label table", u8"BEL\nGOTO MENU\n", "x.def", 2,
       u8"mok_label.$$$|byte 5 of this file, line 2"},
      {"NOTE read as NOT", u8"IF NOTE==1 GOTO MENU\n:MENU\n", "x.def", 1,
       u8"\"NOTE==1\" begins with NOT|the condition is \"GOTO\"|the command meant, \"GOTO MENU\"",
       u8"neither NAME==VALUE"},
      {"no /END before the data", u8"/PAGE_FORMAT\n横枚数=2\n/PRINT_DATA\n1\n/END\n", "x.def", 1,
       u8"/PAGE_FORMAT has no /END before the /PRINT_DATA of line 3|write /END before it",
       u8"unknown page key"},
      {"header file missing",
       u8"/PAGE_FORMAT\nヘッダ=h.txt\n/END\n/LABEL_FORMAT=\n文字=標準\n/END\n", "x.def", 2,
       u8"\"ヘッダ=h.txt\": the header file cannot be opened|x.def line 6", u8"x.def:6:"},
      {"comment tail after GOTO", u8"GOTO NOWHERE go back\n", "x.def", 1,
       u8"\"go\" is read as the alternate label|\"back\" is ignored|\";\""},
      // IF upper-cases the words of its line.
      {"comment tail after IF's GOTO", u8"IF A==1 GOTO NOWHERE go back\n", "x.def", 1,
       u8"\"GO\" is read as the alternate label|\"BACK\" is ignored"},
      {"横倍角", u8"/LABEL_FORMAT=\n文字=(1,1)横倍角[1]\n/END\n", "x.def", 2,
       u8"\"横倍角\" is no attribute word|did you mean \"横倍\"", u8"桁"},
  };
  expect_cases(cases, std::size(cases), misleading_files);
}

// A character that does not convert is named as U+XXXX with its column and the set the file is
// read in: "REM " holds four characters, so 😀 is the fifth.
TEST(CheckMistakes, ACharacterThatDoesNotConvertIsNamedWithItsColumn) {
  Scratch s;
  s.write_raw("u.def", reinterpret_cast<const char*>(u8"REM ラベル\r\nREM 😀\r\nBEL\r\n"));
  RunResult r = s.run({"--check", "u.def"});
  EXPECT_EQ(r.exit_code, 1);
  const Case c = {"", u8"", "u.def", 2, u8"5文字目 U+1F600, UTF-8"};
  EXPECT_TRUE(reported(r.console, c)) << show(r.console);
}

// Each file's findings together, in line order, the file named first before those it includes.
TEST(CheckMistakes, FindingsComeInLineOrderUnderTheirFile) {
  Scratch s;
  s.write_def("main.def", u8"GOTO NOWHERE\n/INCLUDE_FILE=sub.def\nGOTP\n");
  s.write_def("sub.def", u8"GOTP\n/PAGE_FORMAT\n横枚数=x\n/END\n");
  RunResult r = s.run({"--check", "main.def"});
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> places;
  for (const std::string& line : lines_of(r.console))
    places.push_back(line.substr(0, line.find(": ")));
  EXPECT_EQ(places,
            (std::vector<std::string>{"main.def:1", "main.def:3", "sub.def:1", "sub.def:3"}))
      << show(r.console);
}

struct FrontDoor {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  int exit_code;
  const char* says;  // on standard error, or for --check on standard output
};

// What cannot be meant ends with 2 before anything runs: no program, no print, no file.
TEST(CheckMistakes, TheFrontDoorRefusesWhatCannotBeMeant) {
  Scratch folder;
  // A printer setting that cannot print is reported when the port opens (naming the setting).
  const FrontDoor cases[] = {
      {"unknown option", {"--chek", "A.DEF"}, {}, 2, "unknown option --chek"},
      {"unknown option after others", {"/M", "A.DEF", "--prnt"}, {}, 2, "unknown option --prnt"},
      {"check with a value", {"--check=A.DEF"}, {}, 2, "--check takes no value"},
      {"help with a value", {"--help=all"}, {}, 2, "--help takes no value"},
      {"charset naming no set",
       {"/M", "A.DEF"},
       {{"MOK_CHARSET", "latin1"}},
       2,
       "MOK_CHARSET=latin1"},
      {"check of a missing file", {"--check", "NONE.DEF"}, {}, 2, "No such file or directory"},
      {"check of a folder", {"--check", folder.dir()}, {}, 2, "Is a directory"},
      {"check of a missing file beside a good one",
       {"--check", "A.DEF", "NONE.DEF"},
       {},
       2,
       "NONE.DEF: "},
  };
  for (const FrontDoor& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", u8"COM touch ran.txt\n/PRINT_DATA\n1\n/END\n");
    RunResult r = s.run(c.args, "", c.env);
    EXPECT_EQ(r.exit_code, c.exit_code);
    const bool check = c.args[0] == "--check";
    EXPECT_NE((check ? r.console : r.errors).find(c.says), std::string::npos)
        << show(r.console) << show(r.errors);
    if (!check) {
      EXPECT_BYTES(r.console, "");
    }
    EXPECT_EQ(s.files(), std::vector<std::string>{"A.DEF"}) << "nothing ran, printed or was left";
  }
}

// A file that cannot be read for want of permission; root reads every file, so it is skipped
// there.
TEST(CheckMistakes, AFileWithoutReadPermissionEndsTheCheckWithTwo) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Scratch s;
  s.write_def("A.DEF", u8"BEL\n");
  chmod(s.path("A.DEF").c_str(), 0);
  RunResult r = s.run({"--check", "A.DEF"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.console.find("Permission denied"), std::string::npos) << show(r.console);
}

// Lines that look like the mistakes but are written right: no finding.
TEST(CheckMistakes, LinesWrittenRightGiveNoFinding) {
  static const std::u8string variables =
      u8"SET A=1\n" + records(u8"%A%,b,c\n50\\% off,b\\;c,d\n1,2,3 ; the first\n\"a\",\"b\",c\n");
  static const std::u8string full = records(u8"りんご,青森県,2\n,,\n");
  const struct {
    const char* name;
    const char8_t* text;
  } cases[] = {
      {"references, escapes and a comment in records", variables.c_str()},
      {"percent signs in a message", u8"SET A=1\n/PRINT_MSG\n%A% is 50% off\n/END\n"},
      {"printer codes in brackets and quotes",
       u8"/PRINTER_CODE\n強調始=[ESC]\"E\"\n強調終=[27]\"F\"\n下線始=[ESC]\"-\"[1]\n１行=[ESC]"
       u8"\"T\"[n2]\n"
       u8"/END\n"},
      {"a fixed text of 20 bytes",
       u8"/LABEL_FORMAT=\n文字=(1,1)標準\"〒東京都港区芝公園一\"[1]\n/END\n"},
      {"quoted texts before and after", u8"/LABEL_FORMAT=\n文字=(1,1)\"〒\"標準[1]\"様\"\n/END\n"},
      {"a program in lower case through COM", u8"COM echo hi\n"},
      {"a program line in upper case", u8"X=1 sh -c \"true\"\n"},
      {"a file that TYPE shows", u8"TYPE x.def\n"},
      {"NOT as a word of its own", u8"IF NOT A==1 GOTO MENU\n:MENU\n"},
      {"a sheet within 136 columns: 4 * 34 - 2 = 134",
       u8"/PAGE_FORMAT\n横枚数=4\nラベル横幅=32\n/END\n/PRINT_DATA\n/END\n"},
      {"records as long as the layout", full.c_str()},
      {"a label line count", u8"/PAGE_FORMAT\nラベル行数=3\n/END\n/PRINT_DATA\n1\n/END\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("x.def", c.text);
    RunResult r = s.run({"--check", "x.def"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_BYTES(r.console, "");
  }
}

// A print run does with such lines what it always did: [esc] is the byte 0, [1B] the byte 1, and
// what lies outside brackets and quotes is not sent.
TEST(CheckMistakes, APrintRunSendsTheSameBytes) {
  const struct {
    const char8_t* code;
    const char* printed;
  } cases[] = {
      {u8"始め=[esc]\"E\"\n", "{NUL}E"},
      {u8"始め=[1B]\"E\"\n", "{x01}E"},
      {u8"始め=ESC\"E\"\n", "E"},
      {u8"始め=[ESC]'E'\"F\"\n", "{ESC}F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.code));
    Scratch s;
    const std::u8string text =
        u8"/PRINTER_CODE\n" + std::u8string(c.code) + u8"/END\n/PRINT_DATA\n/END\n";
    s.write_def("A.DEF", text.c_str());
    RunResult r = s.run({"/M", "A.DEF"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_BYTES(s.printer(), sj(c.printed));
  }
}

}  // namespace
