// Data as offices keep it, through the real launcher: rows of a CSV file (/PRINT_CSV=) print the
// same bytes as the same records written in a /PRINT_DATA section, header names find their
// columns, serial numbers and dates print the values worked out by hand here; faults print
// nothing and end the run with a failure, and mok --check names them.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

// Two labels across, two label lines, the records' first three fields on them.
const std::string kSheet =
    "/PAGE_FORMAT\n横枚数=2\n縦枚数=2\nラベル行数=2\nラベル下=1\nラベル横幅=16\n/END\n";
// Field 3 sits alone on the second label line, between "<" and ">". Fields from the fourth on have
// no item here, so a record may carry more of them than the layout prints.
const std::string kLayout =
    "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(9,1)標準[2]\n文字=(1,2)標準\"<\"[3]\">\"\n/END\n";

// The records must end with a line feed of their own, because /END is joined straight on; without
// it the last record and /END would share one line.
std::string print_data(const std::string& records) {
  return "/PRINT_DATA\n" + records + "/END\n";
}

// What the printer receives for the definition file (UTF-8 text), with the files given.
std::string printed(const std::string& def,
                    const std::vector<std::pair<std::string, std::string>>& files = {},
                    const std::map<std::string, std::string>& env = {}) {
  // A fresh scratch folder for each call, so no counter file or printer output of one run reaches
  // another. That lets a test call this twice and compare or join the results.
  Scratch s;
  s.write_def("A.DEF", def);
  for (const auto& [name, bytes] : files) s.write_raw(name, bytes);
  RunResult r = s.run({"/M", "A.DEF"}, "", env);
  // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
  // compile in a function that returns a string. After a failure the caller still gets whatever
  // was printed.
  EXPECT_EQ(r.exit_code, 0) << r.console << r.errors;
  return s.printer();
}

struct CsvCase {
  const char* name;
  std::string csv;      // the bytes of data.csv
  std::string records;  // the same records as data lines of a /PRINT_DATA section (UTF-8)
};

// RFC 4180 as spreadsheets write it; a field is plain text, so the data lines escape what is
// syntax in them (\, for a comma, \% \; \\).
TEST(CsvFile, PrintsAsTheSameRecordsOfAPrintDataSection) {
  // Each pair holds the same records twice: raw CSV bytes, and data lines with the syntax
  // characters escaped. For example the quoted CSV field a,b becomes a\,b in the section, and a
  // line break inside quotes, CR LF or LF alone, becomes a single blank.
  const std::vector<CsvCase> cases = {
      {"CR LF line ends", "A1,B1,C1\r\nA2,B2,C2\r\nA3,B3,C3\r\n", "A1,B1,C1\nA2,B2,C2\nA3,B3,C3\n"},
      {"LF line ends", "A1,B1,C1\nA2,B2,C2\n", "A1,B1,C1\nA2,B2,C2\n"},
      {"a last line without a line end", "A1,B1,C1\r\nA2,B2,C2", "A1,B1,C1\nA2,B2,C2\n"},
      {"a quoted field with a comma", "\"a,b\",c,d\r\n", "a\\,b,c,d\n"},
      {"doubled quotes", "\"x\"\"y\",\"a\"\"\"\"b\",z\r\n", "x\"y,a\"\"b,z\n"},
      {"an empty quoted field", "\"\",b,c\r\n", ",b,c\n"},
      {"a line break inside quotes is one blank", "\"two\r\nlines\",b,\"c\nd\"\r\nA2,B2,C2\r\n",
       "two lines,b,c d\nA2,B2,C2\n"},
      {"semicolon, percent and backslash are plain", "50%;x,a\\b,%V%\r\n",
       "50\\%\\;x,a\\\\b,\\%V\\%\n"},
      {"a quote inside an unquoted field", "a\"b,c,d\r\n", "a\"b,c,d\n"},
      {"an empty line is a record of empty fields", "A1,B1,C1\r\n\r\nA3,B3,C3\r\n",
       "A1,B1,C1\n,,\nA3,B3,C3\n"},
      {"fewer and more fields than the layout", "A1\r\nA2,B2,C2,D2,E2\r\n", "A1\nA2,B2,C2,D2,E2\n"},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8(u8"品名,ソ表,予定\r\n"),
       "品名,ソ表,予定\n"},
      {"UTF-8 without a byte order mark", utf8(u8"りんご,みかん,\"梨,柿\"\r\n"),
       "りんご,みかん,梨\\,柿\n"},
      {"Shift-JIS, second bytes 5C kept", to_sjis(u8"ソ表,能力,\"表,示\"\r\n"),
       "ソ表,能力,表\\,示\n"},
      {"more rows than a page", "1,a,x\n2,b,y\n3,c,z\n4,d,w\n5,e,v\n",
       "1,a,x\n2,b,y\n3,c,z\n4,d,w\n5,e,v\n"},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string want = printed(kSheet + kLayout + print_data(c.records));
    // Two runs that both print nothing would compare as equal, so the reference has to hold bytes
    // before the comparison means anything.
    ASSERT_FALSE(want.empty());
    EXPECT_BYTES(printed(kSheet + kLayout + "/PRINT_CSV=data.csv\n", {{"data.csv", c.csv}}), want);
  }
}

TEST(CsvFile, StandardInputAndTheHeaderOption) {
  // The reference for all three ways of feeding the rows below; each of them must come down to the
  // same two records.
  const std::string want = printed(kSheet + kLayout + print_data("A1,B1,C1\nA2,B2,C2\n"));
  {
    SCOPED_TRACE("standard input");
    Scratch s;
    s.write_def("A.DEF", kSheet + kLayout + "/PRINT_CSV=-\n");
    // The doubled backslashes leave \r\n for the shell's printf to turn into bytes, so mok reads
    // real CR LF line ends from the pipe.
    RunResult r =
        run_shell(s, "printf 'A1,B1,C1\\r\\nA2,B2,C2\\r\\n' | " + build_dir() + "/mok /M A.DEF");
    EXPECT_EQ(r.exit_code, 0) << r.console;
    EXPECT_BYTES(s.printer(), want);
  }
  {
    SCOPED_TRACE("standard input a file, read from where it stands");
    Scratch s;
    s.write_def("A.DEF", kSheet + kLayout + "/PRINT_CSV=-\n");
    s.write_raw("data.csv", "IGNORED\r\nA1,B1,C1\r\nA2,B2,C2\r\n");
    // IGNORED and its CR LF are 7 + 2 = 9 bytes. With bs=1 dd reads exactly those and leaves the
    // file offset at A1. The braces give dd and mok the same open file, so mok has to go on from
    // that offset and must not start again at the beginning.
    RunResult r = run_shell(s, "{ dd bs=1 count=9 of=/dev/null 2>/dev/null; " + build_dir() +
                                   "/mok /M A.DEF; } < data.csv");
    EXPECT_EQ(r.exit_code, 0) << r.console;
    EXPECT_BYTES(s.printer(), want);
  }
  {
    SCOPED_TRACE("/HEADER skips the first row; the directive's name in any case");
    // The file on disk is data.csv while the directive says Data.csv, so the file's name has to be
    // found without regard to case as well.
    EXPECT_BYTES(printed(kSheet + kLayout + "/print_csv=Data.csv /header\n",
                         {{"data.csv", "one,two,three\r\nA1,B1,C1\r\nA2,B2,C2\r\n"}}),
                 want);
  }
}

// The CSV columns stand in the order 色, 価格, 品名, 産地, so the name comes from column 3 and the colour
// from column 1. The blanks in [ 価格 ] do not count, the unused 産地 column is ignored, and the
// header row is not printed although /HEADER is not given.
TEST(CsvFile, HeaderNamesFindTheirColumnsInAnyOrder) {
  const std::string numbered = kSheet + kLayout + print_data("りんご,120,赤\nみかん,80,橙\n");
  const std::string named = kSheet +
                            "/LABEL_FORMAT=\n文字=(1,1)標準[品名]\n文字=(9,1)標準[ 価格 ]\n"
                            "文字=(1,2)標準\"<\"[色]\">\"\n/END\n/PRINT_CSV=data.csv\n";
  EXPECT_BYTES(printed(named, {{"data.csv", utf8(u8"色,価格,品名,産地\r\n赤,120,りんご,青森\r\n"
                                                 u8"橙,80,みかん,愛媛\r\n")}}),
               printed(numbered));
}

// A named layout mixed with a numbered copy count: the count is column 1 of each row.
TEST(CsvFile, NamesBesideANumberedCopyCount) {
  // /LABEL_FORMAT=1 takes the copy count from field 1, so the record 2,りんご gives two labels and
  // 1,みかん one. In the CSV run the header's 数 must not be taken for a count.
  const std::string numbered =
      kSheet + "/LABEL_FORMAT=1\n文字=(1,1)標準[2]\n/END\n" + print_data("2,りんご\n1,みかん\n");
  const std::string named =
      kSheet + "/LABEL_FORMAT=1\n文字=(1,1)標準[品名]\n/END\n/PRINT_CSV=data.csv\n";
  EXPECT_BYTES(printed(named, {{"data.csv", utf8(u8"数,品名\n2,りんご\n1,みかん\n")}}),
               printed(numbered));
}

// The run with the serial and the run with the numbers written out must print the same bytes. The
// expected records therefore spell out every copy as a record of its own.
struct SerialCase {
  const char* name;
  std::string serial;    // the /SERIAL section's lines
  std::string copies;    // after /LABEL_FORMAT=
  std::string records;   // the records of the run with the serial
  std::string expected;  // the same labels as records with the number worked out by hand
};

// [#連番] against the numbers written into the records: one record a label.
TEST(Serial, NumbersPerLabelAndPerRecord) {
  // Traced for start 10, step 5, width 3 and two copies: record a takes 010 and 015, record b goes
  // on with 020 and 025. Counting per record, both copies of a show 7 and both of b show 8. With
  // step -1 the numbers run 1, 0, -1, -2 and print as 001, 000, -01, -02, the sign taking one of
  // the three places.
  const std::vector<SerialCase> cases = {
      {"defaults: from 1, step 1, per label", "", "X2", "a\nb\n", "a,1\na,2\nb,3\nb,4\n"},
      {"start, step and padding per label", "開始=10\n増分=5\n桁数=3\n", "X2", "a\nb\n",
       "a,010\na,015\nb,020\nb,025\n"},
      {"per record, copies share the number", "開始=7\n単位=レコード\n", "X2", "a\nb\nc\n",
       "a,7\na,7\nb,8\nb,8\nc,9\nc,9\n"},
      {"a negative step past zero, the width counting the sign", "開始=1\n増分=-1\n桁数=3\n", "",
       "a\nb\nc\nd\n", "a,001\nb,000\nc,-01\nd,-02\n"},
      {"a step of 0, per label, blanks around values", " 開始= 42 \n 増分=0\n単位=ラベル\n", "X3",
       "a\n", "a,42\na,42\na,42\n"},
      {"a copy count of 0 takes no number", "", "1", "2,a\n0,b\n1,c\n", "2,a,1\n2,a,2\n1,c,3\n"},
  };
  for (const SerialCase& c : cases) {
    SCOPED_TRACE(c.name);
    // With copies "1" field 1 is the count, so the text moves to field 2 and the written number to
    // field 3. The reference layout has no count field: in 2,a,1 the leading 2 is only an
    // unprinted column there, and the record gives one label.
    const bool counted = c.copies == "1";
    const std::string layout_with = "/LABEL_FORMAT=" + c.copies + "\n" +
                                    (counted ? "文字=(1,1)標準[2]\n" : "文字=(1,1)標準[1]\n") +
                                    "文字=(9,1)標準[#連番]\n/END\n";
    // The explicit std::string is needed: both the literal and the conditional are plain character
    // pointers, which cannot be added.
    const std::string layout_without = std::string("/LABEL_FORMAT=\n") +
                                       (counted ? "文字=(1,1)標準[2]\n文字=(9,1)標準[3]\n"
                                                : "文字=(1,1)標準[1]\n文字=(9,1)標準[2]\n") +
                                       "/END\n";
    const std::string want = printed(kSheet + layout_without + print_data(c.expected));
    const std::string serial = "/SERIAL\n" + c.serial + "/END\n";
    EXPECT_BYTES(printed(kSheet + serial + layout_with + print_data(c.records)), want);
    // The same from a CSV file.
    std::string csv = c.records;
    // These records hold no quotes, escapes or commas inside fields, so the same bytes serve
    // unchanged as a CSV file.
    EXPECT_BYTES(
        printed(kSheet + serial + layout_with + "/PRINT_CSV=rows.csv\n", {{"rows.csv", csv}}),
        want);
  }
}

// Two records of two copies use four numbers a run. The first run takes 100 to 103 and stores 104,
// the next one to use. The second run must start from the stored 104 and not from 開始=100, and it
// stores 108.
TEST(Serial, TheCounterFileKeepsTheNextNumberAcrossRuns) {
  Scratch s;
  const std::string def = kSheet + "/SERIAL\n開始=100\n保存=count.txt\n/END\n" +
                          "/LABEL_FORMAT=X2\n文字=(1,1)標準[1]\n文字=(9,1)標準[#連番]\n/END\n" +
                          "/PRINT_CSV=rows.csv\n";
  s.write_def("A.DEF", def);
  s.write_raw("rows.csv", "a\nb\n");
  RunResult first = s.run({"/M", "A.DEF"});
  EXPECT_EQ(first.exit_code, 0) << first.console;
  EXPECT_EQ(s.read("count.txt"), "104\n");
  const std::string first_print = s.printer();
  RunResult second = s.run({"/M", "A.DEF"});
  EXPECT_EQ(second.exit_code, 0) << second.console;
  EXPECT_EQ(s.read("count.txt"), "108\n");
  const std::string want =
      printed(kSheet + "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(9,1)標準[2]\n/END\n" +
              print_data("a,100\na,101\nb,102\nb,103\n")) +
      printed(kSheet + "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(9,1)標準[2]\n/END\n" +
              print_data("a,104\na,105\nb,106\nb,107\n"));
  // Both runs used the same scratch folder and its printer output adds up, so the expected bytes
  // are the two runs' bytes one after the other.
  EXPECT_BYTES(s.printer(), want);
}

// A label composed on a row that never went out (the run stopped first) is not counted.
TEST(Serial, ALabelThatWasNotPrintedIsNotCounted) {
  Scratch s;
  // With two labels across, a and b fill the first row and go out as 1 and 2. Label c is waiting
  // in the second row when the include of the missing file stops the run, so the stored next
  // number has to be 3 and not 4.
  s.write_def("A.DEF", kSheet + "/SERIAL\n保存=count.txt\n/END\n" +
                           "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(9,1)標準[#連番]\n/END\n" +
                           "/PRINT_DATA\na\nb\nc\n/INCLUDE_FILE=MISSING.DEF\nd\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(s.read("count.txt"), "3\n") << "labels 1 and 2 printed, 3 only composed";
}

// A counter file that another run holds locked is refused before anything prints.
TEST(Serial, ACounterFileInUseIsRefused) {
  Scratch s;
  s.write_def("A.DEF", kSheet + "/SERIAL\n保存=count.txt\n/END\n" + kLayout + print_data("a\n"));
  s.write_raw("count.txt", "5\n");
  // The flock program holds the lock on count.txt for as long as the command it starts is running,
  // so mok finds the file locked from its first moment to its last.
  RunResult r = run_shell(s, "flock count.txt " + build_dir() + "/mok /M A.DEF");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.console.find(sj(u8"連番ﾌｧｲﾙ(count.txt)は他の MOK.EXE が使用中です．")),
            std::string::npos)
      << show(r.console);
  EXPECT_BYTES(s.printer(), "");
  // The refused run must leave the stored number as it was, or the run that holds the file would
  // lose its place.
  EXPECT_EQ(s.read("count.txt"), "5\n");
}

// A run that fails after printing keeps the numbers of the rows that went out, and only those.
TEST(Serial, AFailedRunKeepsOnlyWhatWasPrinted) {
  Scratch s;
  // The three records take 7, 8 and 9. Label c stands alone in its row, but its section has ended,
  // so it is printed and counted. The CSV file then fails on the unclosed quote in row 2, and its
  // good first row d neither prints nor uses number 10.
  s.write_def("A.DEF", kSheet + "/SERIAL\n保存=count.txt\n/END\n" +
                           "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(9,1)標準[#連番]\n/END\n" +
                           print_data("a\nb\nc\n") + "/PRINT_CSV=bad.csv\n");
  s.write_raw("bad.csv", "d\n\"e\n");
  s.write_raw("count.txt", "7\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(s.read("count.txt"), "10\n");
  EXPECT_BYTES(s.printer(),
               printed(kSheet + "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(9,1)標準[2]\n/END\n" +
                       print_data("a,7\nb,8\nc,9\n")));
}

struct DateCase {
  const char* today;
  const char* word;
  const char8_t* shown;  // worked out by hand
};

TEST(Dates, TodayAndDaysAwayInBothForms) {
  // The leap year cases cover both century rules: 2000 has a 29 February and 2100 has none. The
  // era cases sit on the days of change: 30 April 2019 is still 平成31年 and the next day is 令和元年, as
  // the first year of an era is written 元 and not 1. Later years count from there, so 2026 is 2026
  // - 2018 = 8. The slashed form pads month and day to two digits, the era form does not.
  const DateCase cases[] = {
      {"2026-12-30", "#日付", u8"2026/12/30"},
      {"2026-12-30", "#日付+2", u8"2027/01/01"},
      {"2026-12-30", "#日付+365", u8"2027/12/30"},
      {"2024-02-28", "#日付+1", u8"2024/02/29"},
      {"2023-02-28", "#日付+1", u8"2023/03/01"},
      {"2024-03-01", "#日付-1", u8"2024/02/29"},
      {"2100-02-28", "#日付+1", u8"2100/03/01"},
      {"2000-02-28", "#日付+1", u8"2000/02/29"},
      {"2027-01-05", "#日付-5", u8"2026/12/31"},
      {"2026-12-30", "#和暦", u8"令和8年12月30日"},
      {"2019-04-30", "#和暦", u8"平成31年4月30日"},
      {"2019-04-30", "#和暦+1", u8"令和元年5月1日"},
      {"2020-01-01", "#和暦-1", u8"令和元年12月31日"},
      {"2020-01-01", "#和暦", u8"令和2年1月1日"},
      {"1989-01-07", "#和暦", u8"昭和64年1月7日"},
      {"1989-01-07", "#和暦+1", u8"平成元年1月8日"},
      {"1990-01-01", "#和暦", u8"平成2年1月1日"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::string(c.today) + " " + c.word);
    // MOK_TODAY fixes the current day, so the results do not depend on the clock of the machine.
    const std::map<std::string, std::string> env = {{"MOK_TODAY", c.today}};
    // The reference writes the expected date as an ordinary second field, so what is compared is
    // the printed form of the date and not only its value.
    const std::string want =
        printed(kSheet + "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(1,2)標準[2]\n/END\n" +
                    print_data("x," + utf8(c.shown) + "\n"),
                {}, env);
    const std::string layout =
        "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(1,2)標準[" + std::string(c.word) + "]\n/END\n";
    EXPECT_BYTES(printed(kSheet + layout + print_data("x\n"), {}, env), want);
    EXPECT_BYTES(printed(kSheet + layout + "/PRINT_CSV=d.csv\n", {{"d.csv", "x\n"}}, env), want);
  }
}

// The slash belongs to the Code 39 character set, so the date can be encoded as it stands. The
// record x is there only to produce one label; its field is not used.
TEST(Dates, AsTheValueOfABarcode) {
  const std::map<std::string, std::string> env = {{"MOK_TODAY", "2026-12-30"}};
  const std::string want = printed(
      kSheet + "/LABEL_FORMAT=\nCODE39=(1,1)1x1[1]\n/END\n" + print_data("2026/12/30\n"), {}, env);
  EXPECT_BYTES(
      printed(kSheet + "/LABEL_FORMAT=\nCODE39=(1,1)1x1[#日付]\n/END\n" + print_data("x\n"), {},
              env),
      want);
}

struct FaultCase {
  const char* name;
  std::string def;  // after the sheet
  std::string csv;  // data.csv
  std::map<std::string, std::string> env;
  const char8_t* message;  // on the console
};

// Each fault ends the run before anything is printed, with a failure and its message.
TEST(DataFaults, NothingIsPrintedAndTheRunFails) {
  const std::string named = "/LABEL_FORMAT=\n文字=(1,1)標準[品名]\n/END\n/PRINT_CSV=data.csv\n";
  // Without /HEADER and without named fields the first row is data, so the row numbers in the
  // messages below count from it.
  const std::string numbered = kLayout + "/PRINT_CSV=data.csv\n";
  // The number after the file name is the row of the fault. In the Shift-JIS case the bytes C3 A9
  // are U+00E9 in UTF-8. The byte order mark is a literal of its own there because a hex escape
  // takes in all hex digits that follow, and the a of the first field would be read as part of it.
  const std::vector<FaultCase> cases = {
      {"a header name the header lacks",
       named,
       utf8(u8"名前,値\nりんご,1\n"),
       {},
       u8"data.csv:1: 見出しに項目名(品名)がありません．"},
      {"an empty file for a named layout",
       named,
       "",
       {},
       u8"data.csv:1: 見出しに項目名(品名)がありません．"},
      {"an unclosed quote at the end",
       numbered,
       "a,b\r\nc,\"d\r\ne\r\n",
       {},
       u8"data.csv:2: 2列目の引用符が閉じていません(2行目)．"},
      {"text after a closing quote",
       numbered,
       "a,b\r\nc,d\r\n\"e\"f,g\r\n",
       {},
       u8"data.csv:3: 1列目の引用符の後に文字があります．"},
      {"a character without a Shift-JIS form",
       numbered,
       "\xEF\xBB\xBF"
       "a,b\r\nc,caf\xC3\xA9\r\n",
       {},
       u8"data.csv:2: 2列目の文字(U+00E9)は Shift-JIS にありません．"},
      {"a bad MOK_TODAY",
       kLayout + print_data("a\n"),
       "",
       {{"MOK_TODAY", "2026-2-30"}},
       u8"MOK_TODAY(2026-2-30)が不正です(YYYY-MM-DD)．"},
      {"a bad /SERIAL key",
       "/SERIAL\n開始=1\n桁=3\n/END\n" + kLayout + print_data("a\n"),
       "",
       {},
       u8"/SERIAL の指定(桁=3)が不正です．"},
      {"a bad /SERIAL value",
       "/SERIAL\n単位=枚\n/END\n" + kLayout + print_data("a\n"),
       "",
       {},
       u8"/SERIAL の指定(単位=枚)が不正です．"},
      {"a missing CSV file",
       kLayout + "/PRINT_CSV=none.csv\n",
       "",
       {},
       u8"CSVﾌｧｲﾙ(NONE.CSV)がオープンできません．"},
      {"an unknown word after the name",
       kLayout + "/PRINT_CSV=data.csv /HEAD\n",
       "a\n",
       {},
       u8"/PRINT_CSV= の指定(/HEAD)が不正です．"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", kSheet + c.def);
    s.write_raw("data.csv", c.csv);
    // No keys are given to the run, so nothing answers a prompt with continue and the fault ends
    // it.
    RunResult r = s.run({"/M", "A.DEF"}, "", c.env);
    EXPECT_NE(r.exit_code, 0);
    // Several cases have good rows before the faulty one, such as a,b. They must not come out
    // either, so a fault has to be found before the first row is printed.
    EXPECT_BYTES(s.printer(), "");
    EXPECT_NE(r.console.find(sj(c.message)), std::string::npos) << show(r.console);
  }
}

// Continue at the prompt after a faulty row prints the rows before it, and nothing after.
TEST(DataFaults, ContinuePrintsTheRowsBeforeAFaultyOne) {
  Scratch s;
  s.write_def("A.DEF", kSheet + kLayout + "/PRINT_CSV=data.csv\n");
  s.write_raw("data.csv", "A1,B1,C1\nA2,B2,C2\n\"x\"y\nA4,B4,C4\n");
  // The typed C chooses continue, which makes this run end with 0 where the same kind of fault
  // without a key ends in failure. Row 4 is well formed but comes after the fault, so it is
  // dropped too.
  RunResult r = s.run({"/M", "A.DEF"}, "C");
  EXPECT_EQ(r.exit_code, 0) << show(r.console);
  EXPECT_BYTES(s.printer(), printed(kSheet + kLayout + print_data("A1,B1,C1\nA2,B2,C2\n")));
}

// The sheet's 7 lines put the first line of def at A.DEF:8, so a fault in the second line of a
// layout is reported at A.DEF:9. A change to the length of the sheet shifts all these numbers.
struct CheckCase {
  const char* name;
  std::string def;                       // after the sheet, which takes 7 lines
  std::string csv;                       // data.csv
  std::vector<const char8_t*> findings;  // the start of each finding, in order
};

TEST(DataCheck, FindingsAtTheirFileAndLine) {
  // For the JAN13 case: the digits 490123456789 give 24 + 3 x 34 = 126, so the check digit is 4
  // and the value ending in 0 is wrong. Row 2 has a good barcode and only its count x is reported,
  // which shows that one bad row does not stop the check of the next. In the first case [値] is in
  // the header and gives no finding.
  const std::vector<CheckCase> cases = {
      {"a header name the header lacks",
       "/LABEL_FORMAT=\n文字=(1,1)標準[品名]\n文字=(1,2)標準[値]\n/END\n/PRINT_CSV=data.csv\n",
       utf8(u8"値,名前\n1,a\n"),
       {u8"A.DEF:9: field [品名] is not in the header (row 1) of data.csv"}},
      {"faulty rows",
       kLayout + "/PRINT_CSV=data.csv\n",
       "a,b\n\"c\"d\n",
       {u8"data.csv:2: column 1: text after the closing quote"}},
      {"an unclosed quote",
       kLayout + "/PRINT_CSV=data.csv\n",
       "a,b\nc,\"d\n",
       {u8"data.csv:2: column 2: the quoted field opened on line 2 is not closed"}},
      {"a character without a Shift-JIS form",
       kLayout + "/PRINT_CSV=data.csv\n",
       "\xEF\xBB\xBF"
       "a\n\xE2\x82\xAC\n",
       {u8"data.csv:2: column 1: the character U+20AC has no Shift-JIS form"}},
      {"copy counts and barcode values of rows",
       "/LABEL_FORMAT=1\nJAN13=(1,1)1x1[2]\n/END\n/PRINT_CSV=data.csv\n",
       "2,4901234567894\nx,4901234567894\n1,4901234567890\n",
       {u8"data.csv:2: copy count \"x\" (field 1) is not a number",
        u8"data.csv:3: JAN13= value \"4901234567890\" (field 2): check digit 0 is wrong"}},
      {"a named field with /PRINT_DATA",
       "/LABEL_FORMAT=\n文字=(1,1)標準[1]\n文字=(1,2)標準[品名]\n/END\n" + print_data("a,b\n"),
       "",
       {u8"A.DEF:10: field [品名] is a header name: /PRINT_DATA records have no header"}},
      {"a word that is none",
       "/LABEL_FORMAT=\n文字=(1,1)標準[#日付+]\n/END\n",
       "",
       {u8"A.DEF:9: field [#日付+] is no word"}},
      {"a bad /SERIAL line",
       "/SERIAL\n開始=abc\n/END\n",
       "",
       {u8"A.DEF:9: /SERIAL の指定(開始=abc)が不正です．"}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", kSheet + c.def);
    s.write_raw("data.csv", c.csv);
    RunResult r = s.run({"--check", "A.DEF"});
    EXPECT_EQ(r.exit_code, 1) << show(r.console);
    const std::vector<std::string> lines = nonempty_lines_of(r.console);
    // ASSERT, because the loop below indexes the findings by the console's lines and would run
    // past their end if there were more lines.
    ASSERT_EQ(lines.size(), c.findings.size()) << show(r.console);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test and the wording after the listed part is left open.
      EXPECT_EQ(lines[i].rfind(to_sjis(c.findings[i]), 0), 0u) << show(lines[i]);
    }
    EXPECT_BYTES(s.printer(), "");
  }
}

TEST(DataCheck, AGoodFileHasNoFindings) {
  Scratch s;
  // No MOK_TODAY is needed for [#和暦+30], since only the findings are looked at and not the date.
  s.write_def("A.DEF", kSheet + "/SERIAL\n開始=5\n保存=count.txt\n/END\n" +
                           "/LABEL_FORMAT=\n文字=(1,1)標準[品名]\n文字=(1,2)標準[#和暦+30]\n"
                           "文字=(9,2)標準[#連番]\n/END\n/PRINT_CSV=data.csv\n");
  s.write_raw("data.csv", utf8(u8"品名\nりんご\n"));
  RunResult r = s.run({"--check", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0) << show(r.console);
  EXPECT_EQ(r.console, "");
  // The check must leave no trace: the counter file named by 保存 is not created, so no serial
  // numbers are used up.
  EXPECT_FALSE(s.exists("count.txt"));
}

}  // namespace
