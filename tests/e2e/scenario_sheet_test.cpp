// A whole sheet across areas: two page format sections, printer codes of the sheet's own, a label
// format with copies from a field, every attribute and an EAN-13 over three label lines, a header
// file that sets a variable, and a data section that goes on in the second definition file.
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// EAN-13 of 4901234567894, 95 modules in 12 bytes.
const std::string kEan = sj("{xA2}{xD3}{x99}{x26}{x84}{xEA}{xA7}{x50}{x89}{x23}{xA5}{xCA}");

// The band data of a bar area: per module the two mask bytes for a bar, two zero bytes for a
// space, most significant bit first. A byte 10 reaches the port as 13, 10.
std::string band(const std::string& area, unsigned char low, unsigned char high) {
  std::string out;
  for (unsigned char byte : area) {
    for (int bit = 7; bit >= 0; --bit) {
      bool bar = (byte >> bit) & 1;
      for (unsigned char b : {bar ? low : 0, bar ? high : 0}) {
        if (b == 10) out += '\r';
        out += static_cast<char>(b);
      }
    }
  }
  return out;
}

const char kDef[] =
    "/PAGE_FORMAT\n"
    "横枚数=2\n"
    "縦枚数=2\n"
    "ラベル行数=2\n"
    "/END\n"
    "/PAGE_FORMAT\n"
    "ラベル行数=5\n"
    "ラベル横幅=14\n"
    "ラベル右=2\n"
    "左空き=1\n"
    "ラベル下=1\n"
    "ヘッダ=HEAD.DEF\n"
    "/END\n"
    "/PRINTER_CODE\n"
    "始め=[ESC]\"@\"\n"
    "１行=[ESC]\"3\"[c]\n"
    "文字間=[ESC]\" \"[n1]\n"
    "強調始=[ESC]\"E\"\n"
    "強調終=[ESC]\"F\"\n"
    "下線始=[ESC]\"-1\"\n"
    "下線終=[ESC]\"-0\"\n"
    "拡大始=[14]\n"
    "拡大終=[20]\n"
    "４倍始=[28]\"W1\"\n"
    "４倍終=[28]\"W0\"\n"
    "縮小始=[15]\n"
    "縮小終=[18]\n"
    "グラフモード=[ESC]\"*\"[i]   ; columns as two bytes\n"
    "終り=[FF]\n"
    "/END\n"
    "/LABEL_FORMAT=3\n"
    "文字=(1,1)\"<\"強調下線[1]\">\"\n"
    "文字=(9,1)４倍[NON]\"#\"\n"
    "文字=(1,2)横倍桁[2]\"円\"\n"
    "文字=(12,2)縮小[3]\"枚\"\n"
    "文字=(9,3)標準[5]\n"
    "JAN13=(1,3)1x3[4]\n"
    "/END\n"
    "/PRINT_DATA\n"
    "りんご,1234,2,490123456789,%SHOP%\n"
    "みかん,56,0,490123456789,X\n"
    "/END\n"
    "/PRINT_DATA\n"
    "ぶどう,-1234,1,490123456789,%SHOP%\n";

TEST(ScenarioSheet, TwoFilesHeaderCodesAttributesAndBarcode) {
  Scratch s;
  s.write_def("A.DEF", kDef);
  s.write_def("HEAD.DEF", "SET shop=tokyo\n");
  s.write_def("B.DEF", "メロン,5,1,490123456789,%shop%\n");
  RunResult r = s.run({"/M", "A.DEF", "B.DEF"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_BYTES(r.console, "");

  const std::string spacing = "{ESC}{SP}0";  // 文字間= 0 as one digit, before every text line
  const std::string start = "{ESC}@{ESC}3{x14}";
  // A label line without barcodes: entry 15 is empty until the first barcode copies the line
  // pitch into it; from then on it carries the last band feed, 16 after a text line.
  const std::string bare_first = "{ESC}3{x14}{ESC}3{x14}{CRLF}";
  const std::string bare_later = "{ESC}3{x10}{ESC}3{x10}{ESC}3{x14}{ESC}3{x14}{CRLF}";

  // Bar areas: values at character columns 1 and 17 (bytes 2 and 34).
  const std::string two = std::string(2, '\0') + kEan + std::string(20, '\0') + kEan;
  const std::string one = std::string(2, '\0') + kEan;
  auto upper_lines = [&](const std::string& area, const std::string& columns) {
    std::string line =
        sj("{ESC}*" + columns) + band(area, 0xFF, 0xFF) + sj("{CR}{ESC}3{x0C}{CRLF}");
    line +=
        sj("{ESC}*" + columns) + band(area, 0xFF, 0x0F) + sj("{CR}{ESC}3{x08}{CRLF}{ESC}3{x14}");
    return line + line;
  };
  auto last_line = [&](const std::string& area, const std::string& columns,
                       const std::string& text) {
    return sj("{ESC}*" + columns) + band(area, 0x0F, 0x00) + sj("{CR}{ESC}3{x04}{CRLF}") +
           sj("{ESC}*" + columns) + band(area, 0x00, 0x00) +
           sj("{CR}" + text + "{CR}{ESC}3{x10}{CRLF}{ESC}3{x14}");
  };

  std::string expected = sj(start);
  // Row 1: two copies of りんご.
  expected +=
      sj(spacing + "{ESC}E{SP}{ESC}-1<りんご>{ESC}-0{8*x20}{ESC}-1<りんご>{ESC}F{ESC}-0{CR}" +
         spacing + "{x1C}W1{4*x20}#{7*x20}#{x1C}W0{CR}" + bare_first);
  expected += sj(spacing + "{x0E}1,234円{SP}1,234円{x14}{CR}" + spacing +
                 "{x0F}{24*x20}2枚{29*x20}2枚{x12}{CR}" + bare_first);
  expected += sj(spacing + "{9*x20}TOKYO{11*x20}TOKYO{CR}");
  expected += upper_lines(two, "{x70}{x01}");
  expected += last_line(two, "{x70}{x01}", "{SP}490123456789{4*x20}490123456789");
  expected += sj("{CRLF}");
  // The second data section: the page goes on, ぶどう alone at the end of the first file.
  expected += sj(start);
  expected += sj(spacing + "{ESC}E{SP}{ESC}-1<ぶどう>{ESC}F{ESC}-0{CR}" + spacing +
                 "{x1C}W1{4*x20}#{x1C}W0{CR}" + bare_later);
  expected +=
      sj(spacing + "{x0E}-1,234円{x14}{CR}" + spacing + "{x0F}{24*x20}1枚{x12}{CR}" + bare_later);
  expected += sj(spacing + "{9*x20}TOKYO{CR}");
  expected += upper_lines(one, "{x70}{x00}");
  expected += last_line(one, "{x70}{x00}", "{SP}490123456789");
  expected += sj("{FF}");
  // メロン from the second file, on a new page; the job's end code at the end of the run.
  expected += sj(spacing + "{ESC}E{SP}{ESC}-1<メロン>{ESC}F{ESC}-0{CR}" + spacing +
                 "{x1C}W1{4*x20}#{x1C}W0{CR}" + bare_later);
  expected +=
      sj(spacing + "{x0E}5円{x14}{CR}" + spacing + "{x0F}{24*x20}1枚{x12}{CR}" + bare_later);
  expected += sj(spacing + "{9*x20}TOKYO{CR}");
  expected += upper_lines(one, "{x70}{x00}");
  expected += last_line(one, "{x70}{x00}", "{SP}490123456789");
  expected += sj("{CRLF}{FF}");
  EXPECT_BYTES(s.printer(), expected);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "B.DEF", "HEAD.DEF", "prn.out"}));
}

// The same sheet shown before printing: the page keys of both sections, the header name, both
// definition files, and the barcode listed once for each of its three label lines.
TEST(ScenarioSheet, ListingOfTheSheet) {
  Scratch s;
  s.write_def("A.DEF", kDef);
  s.write_def("HEAD.DEF", "SET shop=tokyo\n");
  s.write_def("B.DEF", "メロン,5,1,490123456789,%shop%\n");
  RunResult r = s.run({"A.DEF", "B.DEF"}, "\r\r");
  const std::string page =
      "{TAB}１行= 20 ドット{TAB}{TAB}{TAB}文字間= 0 ドット{LF}"
      "{TAB}頭送り= 0 行{TAB}{TAB}{TAB}左空き= 1 文字{LF}"
      "{TAB}横枚数= 2 枚{TAB}{TAB}{TAB}縦枚数= 2 枚{LF}"
      "{TAB}ラベル横幅= 14 文字{TAB}{TAB}ラベル行数= 5 行{LF}"
      "{TAB}ラベル右= 2 文字{TAB}{TAB}ラベル下= 1 行{LF}"
      "{TAB}ページ送り= 1 (0/1){TAB}{TAB}括弧カット= 1 (0/1){LF}"
      "{TAB}ＴＡＢ= 8 文字{TAB}{TAB}{TAB}ヘッダ= HEAD.DEF{LF}"
      "{TAB}ポート= PRN{TAB}{TAB}{TAB}エラーポート= CON{LF}"
      "{TAB}印刷(定義)ﾌｧｲﾙ= A.DEF B.DEF{9*x20}{LF}"
      "--------------------------------【ラベル定義】---------------------------------{LF}"
      "{TAB}座標( 1, 1)文字=(1,1)\"<\"強調下線[1]\">\"{LF}"
      "{TAB}座標( 9, 1)文字=(9,1)４倍[NON]\"#\"{LF}"
      "{TAB}座標( 1, 2)文字=(1,2)横倍桁[2]\"円\"{LF}"
      "{TAB}座標(12, 2)文字=(12,2)縮小[3]\"枚\"{LF}"
      "{TAB}座標( 9, 3)文字=(9,3)標準[5]{LF}"
      "{TAB}座標( 1, 3)JAN13=(1,3)1x3[4]{LF}"
      "{TAB}座標( 1, 4)JAN13=(1,3)1x3[4]{LF}"
      "{TAB}座標( 1, 5)JAN13=(1,3)1x3[4]{LF}";
  const std::string listing = sj(page);
  size_t first = r.console.find(listing);
  ASSERT_NE(first, std::string::npos) << show(r.console);
  // Both data sections show the same listing.
  EXPECT_NE(r.console.find(listing, first + listing.size()), std::string::npos);
  EXPECT_NE(r.console.find(sj(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}"
                              "{CR}{ESC}[Kりんご,1234,2,490123456789,TOKYO")),
            std::string::npos);
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

}  // namespace
