// The printer code table: /PRINTER_CODE lines and the code value parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/layout_test_util.h"

namespace {

using Bytes = std::vector<unsigned char>;

class PrinterCodes : public LayoutState {
 protected:
  static Bytes bytes_of(int entry) {
    const PrinterCode& c = printer_codes_state.p_code[entry];
    int n = c.count < 0 ? 0 : c.count > kCodeBytes ? kCodeBytes : c.count;
    return Bytes(c.bytes, c.bytes + n);
  }
};

TEST_F(PrinterCodes, BracketedNumbersNamesAndQuotesGiveTheBytesAndTheParameter) {
  struct Case {
    const char* value;
    Bytes bytes;
    int kind, digits;
  };
  const Case cases[] = {
      {"[ESC]\"T\"[n2]", {27, 84}, 1, 2},
      {"[n2][ESC]\"T\"", {27, 84}, 1, 2},  // the parameter follows the bytes wherever it stands
      {"[27][69]", {27, 69}, 0, 0},
      {"", {}, 0, 0},
      {"[esc]", {0}, 0, 0},
      {"[300]", {44}, 0, 0},
      {"[-1]", {255}, 0, 0},
      {"[ESC][0][5]", {27, 0, 5}, 0, 0},
      {"[CR][LF][FF]", {13, 10, 12}, 0, 0},
      {"[]", {0}, 0, 0},
      {"[ESC ]", {0}, 0, 0},
      {"[i]", {}, 2, 2},
      {"[c]", {}, 3, 1},
      {"[n]", {}, 1, 0},
      {"[n 2]", {}, 1, 2},  // the number may follow blanks
      {"[ n2]", {0}, 0, 0},
      {"[N2]", {0}, 0, 0},  // names and parameters are compared in their own case
      {"[I]", {0}, 0, 0},
      {"[C]", {0}, 0, 0},
      {"[Cr]", {0}, 0, 0},
      {"[n3][i]", {}, 2, 2},  // a later parameter group replaces an earlier one
      {"[i][n4]", {}, 1, 4},
      {"\"16dot98\"", {'1', '6', 'd', 'o', 't', '9', '8'}, 0, 0},
      {"\"\"", {}, 0, 0},
      {"x[27]y 9", {27}, 0, 0},  // bytes outside texts and groups are ignored
      {"\"a\\b\"", {'a', '\\', 'b'}, 0, 0},
      {"\"a\\\"b\"", {'a', '\\', '"', 'b'}, 0, 0},
      {"\\\"ab\"", {}, 0, 0},  // an escaped quote opens nothing; the next one stays open
      {"\\[27]", {}, 0, 0},
      {"[27\\]", {}, 0, 0},
      {"\"abc", {}, 0, 0},  // unclosed text
      {"[27", {}, 0, 0},    // unclosed group
      {"[27]\"ab", {27}, 0, 0},
      {"[n2", {}, 0, 0},
      // Second bytes of double-byte characters are never quotes, brackets or backslashes.
      {"ー27]", {}, 0, 0},                     // ー is 81 5B
      {"ソ\"T\"", {'T'}, 0, 0},                // ソ is 83 5C
      {"\"表\"", {0x95, 0x5C}, 0, 0},          // 表 is 95 5C: the quote after it closes the text
      {"\"表\"\"", {0x95, 0x5C}, 0, 0},        // the third quote opens a text that never closes
      {"\"ゼ\"[27]", {0x83, 0x5B, 27}, 0, 0},  // ゼ is 83 5B
  };
  for (const Case& c : cases) {
    std::string value = sj(c.value);
    SCOPED_TRACE(value);
    parse_printer_code(kCodeBoldOn, value.c_str());
    EXPECT_EQ(bytes_of(kCodeBoldOn), c.bytes);
    EXPECT_EQ(printer_codes_state.p_code[kCodeBoldOn].kind, c.kind);
    EXPECT_EQ(printer_codes_state.p_code[kCodeBoldOn].digits, c.digits);
  }
}

TEST_F(PrinterCodes, MoreThanTwentyBytesKeepsTheFirstTwenty) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('A' + i % 26);
  Bytes first20(hundred.begin(), hundred.begin() + 20);
  std::string groups;
  for (int i = 1; i <= 30; ++i) groups += "[" + std::to_string(i) + "]";
  Bytes one_to_20;
  for (int i = 1; i <= 20; ++i) one_to_20.push_back(static_cast<unsigned char>(i));

  const struct {
    std::string value;
    Bytes bytes;
  } cases[] = {
      {"\"" + hundred + "\"", first20},
      {"\"" + hundred + "\"[n3]", first20},
      {groups, one_to_20},
      {"\"ABCDEFGHIJKLMNOPQRS\"[1][2][3]", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                                            'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    parse_printer_code(kCodeStart, c.value.c_str());
    EXPECT_EQ(bytes_of(kCodeStart), c.bytes);
    EXPECT_EQ(printer_codes_state.p_code[kCodeStart].count, 20);
    // The neighbouring entry is not touched.
    EXPECT_EQ(bytes_of(kCodeLinePitch), (Bytes{27, 84}));
  }
}

TEST_F(PrinterCodes, CodeLinesFindTheirEntry) {
  const struct {
    const char* line;
    int entry;
    Bytes bytes;
  } cases[] = {
      {"強調始=[27][69]", kCodeBoldOn, {27, 69}},
      {"  終り=[1]  ", kCodeEnd, {1}},
      {"グラフモード=[ESC]\"*\"[n3]", kCodeGraphics, {27, '*'}},
      {"４倍始=[28]\"W\"[1]", kCodeQuadOn, {28, 'W', 1}},
      {"縮小始=\"16dot98\"", kCodeReducedOn, {'1', '6', 'd', 'o', 't', '9', '8'}},
      {"強調始=", kCodeBoldOn, {}},
      {"始め=[2]", kCodeStart, {2}},
      {"１行=[3]", kCodeLinePitch, {3}},
      {"文字間=[4]", kCodeCharSpacing, {4}},
      {"拡大始=[5]", kCodeWideOn, {5}},
      {"拡大終=[6]", kCodeWideOff, {6}},
      {"強調終=[7]", kCodeBoldOff, {7}},
      {"下線始=[8]", kCodeUnderlineOn, {8}},
      {"下線終=[9]", kCodeUnderlineOff, {9}},
      {"４倍終=[10]", kCodeQuadOff, {10}},
      {"縮小終=[11]", kCodeReducedOff, {11}},
  };
  for (const auto& c : cases) {
    std::string line = sj(c.line);
    SCOPED_TRACE(line);
    install_printer_code_defaults();
    PrinterCode before[kCodeEntries];
    std::memcpy(before, printer_codes_state.p_code, sizeof before);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s", line.c_str());
    EXPECT_EQ(printer_code_line(buffer), 0);
    EXPECT_EQ(bytes_of(c.entry), c.bytes);
    for (int e = 0; e < kCodeEntries; ++e) {
      if (e == c.entry) continue;
      EXPECT_EQ(std::memcmp(&before[e], &printer_codes_state.p_code[e], sizeof(PrinterCode)), 0)
          << e;
    }
  }
}

TEST_F(PrinterCodes, LinesWithoutAKeyChangeNothing) {
  const char* lines[] = {"", "強調=[1]", "1行=[1]", "[27]", "x強調始=[1]"};
  for (const char* l : lines) {
    std::string line = sj(l);
    PrinterCode before[kCodeEntries];
    std::memcpy(before, printer_codes_state.p_code, sizeof before);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s", line.c_str());
    printer_code_line(buffer);
    EXPECT_EQ(std::memcmp(before, printer_codes_state.p_code, sizeof before), 0) << line;
  }
}

}  // namespace
