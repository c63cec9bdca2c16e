// Barcode bands: the column of a label's value, the band geometry of every line role, the bytes
// of a band and the text line under the bars.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/layout/used_items.h"
#include "engine/print/barcode/barcode.h"
#include "engine/print/output/bands.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_row.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The printer bytes as they reach the device: every 10 becomes 13 10.
std::string device(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string esc_t(int dots) {
  char b[8];
  std::snprintf(b, sizeof b, "\x1bT%02d", dots);
  return b;
}

// One band: ESC I with 4 digits of dot columns, two bytes per column, a carriage return.
std::string band(const Bytes& bars, int dots) {
  unsigned mask = dots <= 0 ? 0 : dots >= 16 ? 0xFFFF : (1u << dots) - 1;
  char head[8];
  std::snprintf(head, sizeof head, "\x1bI%04d", static_cast<int>(bars.size()) * 8);
  std::string s = head;
  for (unsigned char b : bars) {
    for (int bit = 7; bit >= 0; --bit) {
      bool bar = (b >> bit) & 1;
      s += static_cast<char>(bar ? mask & 0xFF : 0);
      s += static_cast<char>(bar ? mask >> 8 : 0);
    }
  }
  return s + "\r";
}

class Bands : public testing::Test {
 protected:
  void SetUp() override {
    reset_engine_state();
    for (int r = 0; r < kLayoutLines; ++r) {
      l_def[r] = LayoutLine{};
      for (int s = 0; s < kLayoutSlots; ++s) std::memset(prn_line[r][s], ' ', kLineSize);
    }
    layout_changed();
    char name[] = "/tmp/mok_bands_XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
  }
  void TearDown() override {
    messages_state.print_port.close();
    std::remove(path_.c_str());
  }

  LayoutItem& item(int line, int slot, int type, int column, int size, int role) {
    LayoutItem& it = l_def[line].item[slot];
    it.type = static_cast<int16_t>(type);
    it.field = 1;
    it.column = static_cast<int16_t>(column);
    it.size = static_cast<int16_t>(size);
    it.height = 1;
    it.role = static_cast<int16_t>(role);
    if (l_def[line].count <= slot) l_def[line].count = static_cast<int16_t>(slot + 1);
    layout_changed();
    return it;
  }
  void slot_line(int line, int slot, const std::string& text) {
    std::memset(prn_line[line][slot], ' ', kLineSize);
    std::memcpy(prn_line[line][slot], text.data(), text.size());
  }

  // Runs print_barcode_row on line `line` and returns what the port received.
  std::string run(int line, int* found = nullptr) {
    EXPECT_TRUE(messages_state.print_port.open(path_.c_str()));
    int f = print_barcode_row(line);
    if (found != nullptr) *found = f;
    messages_state.print_port.close();
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string path_;
};

TEST_F(Bands, ColumnIsTheItemsOrCentredPlusTheLabelsBeforeIt) {
  item(0, 0, kItemEan13, 5, 1, 2);
  item(0, 1, kItemEan13, -1, 1, 2);
  struct Case {
    int slot, label, bytes, margin, width, right, column;
  } cases[] = {
      {0, 0, 12, 0, 33, 2, 5},  {0, 1, 12, 2, 33, 2, 42}, {0, 3, 12, 0, 33, 2, 110},
      {1, 0, 12, 0, 33, 2, 13}, {1, 1, 12, 0, 33, 2, 48}, {1, 0, 13, 0, 33, 2, 13},
      {1, 0, -1, 0, 33, 2, 16}, {1, 0, 80, 0, 33, 2, 0},  {1, 2, 80, 1, 33, 2, 71},
      {1, 0, 12, 0, 20, 0, 7},  {0, 2, 9, 4, 10, 1, 31},
  };
  for (const Case& c : cases) {
    page_format_state.page_format[kLeftMargin] = static_cast<int16_t>(c.margin);
    page_format_state.page_format[kLabelWidth] = static_cast<int16_t>(c.width);
    page_format_state.page_format[kLabelRight] = static_cast<int16_t>(c.right);
    EXPECT_EQ(barcode_column(c.slot, 0, c.label, c.bytes), c.column)
        << "slot " << c.slot << " label " << c.label << " bytes " << c.bytes;
  }
}

// One value "1" at column 0: a JAN stripe of one byte, 204.
struct GeometryCase {
  const char* name;
  int pitch;
  int role;
  std::vector<std::pair<int, int>> bands;  // dots printed, feed after the band
  int text_band;                           // the band that carries the text line, -1 none
  int moved = 0;                           // dots the paper moves, when not the line pitch
};

class Geometry : public Bands, public testing::WithParamInterface<GeometryCase> {};

TEST_P(Geometry, BandsFeedTheLinePitchWithTheDotsOfTheirRole) {
  const GeometryCase& c = GetParam();
  page_format_state.page_format[kLinePitch] = static_cast<int16_t>(c.pitch);
  item(0, 0, kItemEan8, 0, 1, c.role);
  slot_line(0, 0, "1,");
  std::string expected;
  for (size_t p = 0; p < c.bands.size(); ++p) {
    expected += band({204}, c.bands[p].first);
    if (static_cast<int>(p) == c.text_band) expected += "1\r";
    expected += esc_t(c.bands[p].second) + "\n";
  }
  expected += esc_t(c.pitch);
  int found = 0;
  EXPECT_EQ(run(0, &found), device(expected));
  EXPECT_EQ(found, 1);
  int total = 0;
  for (auto& b : c.bands) total += b.second;
  EXPECT_EQ(total, c.moved != 0 ? c.moved : c.pitch);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, Geometry,
    testing::Values(GeometryCase{"Role2Pitch20", 20, 2, {{16, 12}, {8, 8}}, -1},
                    GeometryCase{"Role1Pitch20", 20, 1, {{16, 12}, {12, 8}}, -1},
                    GeometryCase{"Role3Pitch20", 20, 3, {{16, 12}, {12, 8}}, -1},
                    GeometryCase{"Role4Pitch20", 20, 4, {{4, 4}, {0, 16}}, 1},
                    GeometryCase{"Role2Pitch24", 24, 2, {{16, 12}, {12, 12}}, -1},
                    GeometryCase{"Role1Pitch24", 24, 1, {{16, 12}, {16, 12}}, -1},
                    GeometryCase{"Role4Pitch24", 24, 4, {{8, 8}, {0, 16}}, 1},
                    GeometryCase{"Role4Pitch36", 36, 4, {{16, 12}, {8, 8}, {0, 16}}, 2},
                    GeometryCase{"Role2Pitch12", 12, 2, {{12, 12}}, -1},
                    GeometryCase{"Role1Pitch32", 32, 1, {{16, 12}, {16, 12}, {12, 8}}, -1},
                    GeometryCase{"Role2Pitch8", 8, 2, {{8, 8}}, -1},
                    GeometryCase{"Role0Pitch20", 20, 0, {{16, 12}, {8, 8}}, -1},
                    GeometryCase{"Role3Pitch10", 10, 3, {{14, 10}}, -1},
                    GeometryCase{"Role1Pitch13", 13, 1, {{16, 12}, {5, 1}}, -1},
                    GeometryCase{"Role2Pitch0", 0, 2, {{0, 0}}, -1},
                    GeometryCase{"Role4Pitch16", 16, 4, {{0, 0}, {0, 16}}, 1},
                    GeometryCase{"Role4Pitch28", 28, 4, {{16, 12}, {0, 0}, {0, 16}}, 2},
                    // No feed goes backwards: the band that would feed 14 - 16 feeds 0 and the
                    // text line gives up the 2 dots.
                    GeometryCase{"Role4Pitch14", 14, 4, {{0, 0}, {0, 14}}, 1},
                    GeometryCase{"Role4Pitch13", 13, 4, {{0, 0}, {0, 13}}, 1},
                    GeometryCase{"Role4Pitch25", 25, 4, {{16, 12}, {0, 0}, {0, 13}}, 2},
                    GeometryCase{"Role4Pitch26", 26, 4, {{16, 12}, {0, 0}, {0, 14}}, 2},
                    GeometryCase{"Role4Pitch27", 27, 4, {{16, 12}, {0, 0}, {0, 15}}, 2},
                    // Too low for a text line: its band is the first and feeds the full 16.
                    GeometryCase{"Role4Pitch12", 12, 4, {{0, 16}}, 0, 16},
                    GeometryCase{"Role4Pitch10", 10, 4, {{0, 16}}, 0, 16}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST_F(Bands, BandEndingAtByte26) {
  item(0, 0, kItemEan13, 7, 1, 2);
  slot_line(0, 0, "4901234567894,");
  std::string out = run(0);
  ASSERT_GE(out.size(), 6u + 416u);
  EXPECT_EQ(out.substr(0, 6), "\x1bI0208");
  Bytes bars(14, 0);
  for (unsigned char b : {0xA2, 0xD3, 0x99, 0x26, 0x84, 0xEA, 0xA7, 0x50, 0x89, 0x23, 0xA5, 0xCA}) {
    bars.push_back(b);
  }
  std::string expected =
      band(bars, 16) + esc_t(12) + "\n" + band(bars, 8) + esc_t(8) + "\n" + esc_t(20);
  EXPECT_EQ(out, device(expected));
}

TEST_F(Bands, TextOnlyLineSendsTheFeedCodesWithoutLineFeeds) {
  item(0, 0, kItemText, 0, 0, 0);
  slot_line(0, 0, "ABC");
  int found = 1;
  EXPECT_EQ(run(0, &found), esc_t(16) + esc_t(16) + esc_t(20));
  EXPECT_EQ(found, 0);
}

TEST_F(Bands, BlankBarcodeSlotIsNotFound) {
  item(0, 0, kItemEan13, 0, 1, 2);
  int found = 1;
  EXPECT_EQ(run(0, &found), esc_t(16) + esc_t(16) + esc_t(20));
  EXPECT_EQ(found, 0);
}

// A text line is due under every role 4 slot, also when its slot line is blank.
TEST_F(Bands, BlankSlotWithTextLineSendsAnEmptyTextLine) {
  item(0, 0, kItemEan13, 0, 1, 4);
  int found = 1;
  EXPECT_EQ(run(0, &found), esc_t(16) + "\r" + esc_t(16) + esc_t(20));
  EXPECT_EQ(found, 0);
}

TEST_F(Bands, WithoutGraphicsCodeNothingIsSent) {
  printer_codes_state.p_code[kCodeGraphics].count = 0;
  item(0, 0, kItemEan13, 0, 1, 2);
  slot_line(0, 0, "4901234567894,");
  int found = 1;
  EXPECT_EQ(run(0, &found), "");
  EXPECT_EQ(found, 0);
}

TEST_F(Bands, Jan13GetsItsCheckDigitTheTextDoesNot) {
  page_format_state.page_format[kLinePitch] = 20;
  item(0, 0, kItemEan13, 0, 1, 4);
  // 12 digits, and 13 with a wrong check digit: both drawn as 4901234567894.
  slot_line(0, 0, "490123456789,4901234567890,");
  page_format_state.page_format[kLabelWidth] = 10;
  page_format_state.page_format[kLabelRight] = 2;
  Bytes ean = {0xA2, 0xD3, 0x99, 0x26, 0x84, 0xEA, 0xA7, 0x50, 0x89, 0x23, 0xA5, 0xCA};
  Bytes bars = ean;
  bars.resize(24, 0);
  bars.insert(bars.end(), ean.begin(), ean.end());
  std::string expected = band(bars, 4) + esc_t(4) + "\n" + band(bars, 0) + "490123456789" +
                         "4901234567890\r" + esc_t(16) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

// A value that starts left of the line (a negative left margin) loses the bars and characters
// that fall before column 0; the rest are drawn where they belong.
TEST_F(Bands, AValueLeftOfTheLineLosesWhatFallsBeforeIt) {
  page_format_state.page_format[kLinePitch] = 20;
  page_format_state.page_format[kLeftMargin] = -4;
  item(0, 0, kItemEan13, 0, 1, 4);
  slot_line(0, 0, "4901234567894,");
  // The 12 pattern bytes start at byte -8: the last 4 remain.
  Bytes bars = {0x89, 0x23, 0xA5, 0xCA};
  std::string expected = band(bars, 4) + esc_t(4) + "\n" + band(bars, 0) + "234567894\r" +
                         esc_t(16) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

TEST_F(Bands, Code39IsUpperCased) {
  item(0, 0, kItemCode39, 1, 1, 4);
  slot_line(0, 0, "*a1*,");
  Bytes bars = {0, 0, 0x8B, 0xBA, 0xEA, 0x2E, 0xE8, 0xAE, 0x8B, 0xBA};
  std::string expected =
      band(bars, 4) + esc_t(4) + "\n" + band(bars, 0) + " *A1*\r" + esc_t(16) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

// Only the first word is upper-cased: the small letters after a blank draw as 9.
TEST_F(Bands, Code39UpperCasesTheFirstWordOnly) {
  item(0, 0, kItemCode39, 0, 1, 4);
  slot_line(0, 0, "*ab cd*,");
  unsigned char pattern[kPatternBytes];
  int n = encode_barcode(kBarcodeCode39, "*AB 99*", pattern, 1);
  ASSERT_EQ(n, 14);
  Bytes bars(pattern, pattern + n);
  std::string expected =
      band(bars, 4) + esc_t(4) + "\n" + band(bars, 0) + "*AB cd*\r" + esc_t(16) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

TEST_F(Bands, LaterValuesOverwriteEarlierOnes) {
  page_format_state.page_format[kLabelWidth] = 3;
  page_format_state.page_format[kLabelRight] = 1;
  item(0, 0, kItemEan8, 0, 1, 2);
  // 12345 is 5 bytes of stripe from byte 0; the second label's 1 starts at byte 8.
  slot_line(0, 0, "12345,1,");
  Bytes bars = {204, 204, 204, 204, 204, 0, 0, 0, 204};
  std::string expected =
      band(bars, 16) + esc_t(12) + "\n" + band(bars, 8) + esc_t(8) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));

  // A stripe of 10 bytes, then the EAN-8 of the second label over its bytes 8 and 9.
  slot_line(0, 0, "1234567890,49123456,");
  Bytes over(8, 204);
  for (unsigned char b : {0xA8, 0xC5, 0x99, 0x26, 0xA8, 0x57, 0x27, 0x50, 0xA0}) over.push_back(b);
  expected = band(over, 16) + esc_t(12) + "\n" + band(over, 8) + esc_t(8) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

TEST_F(Bands, FailedMagnificationOfTheLastValueEndsBeforeIt) {
  page_format_state.page_format[kLabelWidth] = 4;
  page_format_state.page_format[kLabelRight] = 0;
  item(0, 0, kItemEan8, 0, 2, 2);
  // 12 widened is 4 bytes at 0; the empty second value at byte 8 cannot be widened.
  slot_line(0, 0, "12,,");
  Bytes bars = {0xF0, 0xF0, 0xF0, 0xF0, 0, 0, 0};
  std::string expected =
      band(bars, 16) + esc_t(12) + "\n" + band(bars, 8) + esc_t(8) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));

  // At column 0 it would end at byte -1: the band has no columns, never a negative count.
  slot_line(0, 0, ",");
  expected = band({}, 16) + esc_t(12) + "\n" + band({}, 8) + esc_t(8) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

TEST_F(Bands, TwoSlotsArePrintedInTwoPassesBeforeOneFeed) {
  item(0, 0, kItemEan8, 0, 1, 2);
  item(0, 1, kItemCode39, 3, 1, 2);
  slot_line(0, 0, "1,");
  slot_line(0, 1, "*,");
  Bytes first = {204};
  Bytes second = {0, 0, 0, 0, 0, 0, 0x8B, 0xBA};
  std::string expected = band(first, 16) + band(second, 16) + esc_t(12) + "\n" + band(first, 8) +
                         band(second, 8) + esc_t(8) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

// The feed after a band is that of the last slot drawn in it; the text line then feeds 16.
TEST_F(Bands, LastSlotOfTheBandDecidesItsFeed) {
  Bytes first = {204};
  Bytes second = {0, 0, 0, 0, 0, 0, 204};
  item(0, 0, kItemEan8, 0, 1, 4);
  item(0, 1, kItemEan8, 3, 1, 2);
  slot_line(0, 0, "1,");
  slot_line(0, 1, "1,");
  std::string expected = band(first, 4) + band(second, 16) + esc_t(12) + "\n" + band(first, 0) +
                         band(second, 8) + "1\r" + esc_t(16) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));

  item(0, 0, kItemEan8, 0, 1, 2);
  item(0, 1, kItemEan8, 3, 1, 4);
  expected = band(first, 16) + band(second, 4) + esc_t(4) + "\n" + band(first, 8) +
             band(second, 0) + "   1\r" + esc_t(16) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(expected));
}

struct CheckDigitCase {
  const char* value;
  Bytes bars;
};

// The check digit goes into the 13th character of every value of 12 characters or more.
TEST_F(Bands, Jan13CheckDigitOfValuesThatAreNoSymbol) {
  Bytes ean8 = {0xA8, 0xC5, 0x99, 0x26, 0xA8, 0x57, 0x27, 0x50, 0xA0};
  Bytes split = {204, 204, 204, 0, 0, 0, 0, 0};
  split.insert(split.end(), 9, 204);  // 567890129: the check digit joins the second group
  Bytes after_separator(2 + ean8.size(), 0);
  std::copy(ean8.begin(), ean8.end(), after_separator.begin() + 2);
  const CheckDigitCase cases[] = {
      {"123-56789012", split},
      {"12345", Bytes(5, 204)},
      {"12345678901", Bytes(11, 204)},
      {"49012345678941", Bytes(14, 204)},
      // Eight digits after a separator: too short to take a check digit, an EAN-8.
      {"-49123456", after_separator},
  };
  item(0, 0, kItemEan13, 0, 1, 2);
  for (const CheckDigitCase& c : cases) {
    slot_line(0, 0, std::string(c.value) + ",");
    std::string expected =
        band(c.bars, 16) + esc_t(12) + "\n" + band(c.bars, 8) + esc_t(8) + "\n" + esc_t(20);
    EXPECT_EQ(run(0), device(expected)) << c.value;
  }
}

TEST_F(Bands, BarsAndTextPastTheLastColumnAreCut) {
  page_format_state.page_format[kLabelWidth] = 60;
  page_format_state.page_format[kLabelRight] = 0;
  item(0, 0, kItemCode39, 50, 1, 4);
  // Labels at columns 50, 110 and 170: the second reaches column 136, the third is off.
  std::string value = "*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123*";
  slot_line(0, 0, value + "," + value + "," + value + ",");
  std::string out = run(0);
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out.substr(0, 6), "\x1bI2176");
  // Two bands of 272 bytes, each 16 bytes of data per byte of the bar area.
  std::string text(136, ' ');
  text.replace(50, value.size(), value);
  text.replace(110, 26, value.substr(0, 26));
  size_t at = out.find(text + "\r");
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(out.size(), 2 * (6 + 272 * 16 + 1) + 2 * (4 + 2) + text.size() + 1 + 4);
}

TEST_F(Bands, ThreeLineBarcodeWithText) {
  // Lines 0 and 1 role 3: full height and 4 dots into the next line; line 2 role 4.
  for (int r = 0; r < 3; ++r) {
    item(r, 0, kItemEan8, 0, 1, r < 2 ? 3 : 4);
    slot_line(r, 0, "1,");
  }
  std::string role3 =
      band({204}, 16) + esc_t(12) + "\n" + band({204}, 12) + esc_t(8) + "\n" + esc_t(20);
  EXPECT_EQ(run(0), device(role3));
  EXPECT_EQ(run(1), device(role3));
  EXPECT_EQ(run(2), device(band({204}, 4) + esc_t(4) + "\n" + band({204}, 0) + "1\r" + esc_t(16) +
                           "\n" + esc_t(20)));
}

TEST_F(Bands, TextLineNeverSplitsADoubleByteCharacter) {
  page_format_state.page_format[kLabelWidth] = 140;
  item(0, 0, kItemCode39, 130, 1, 4);
  // The double-byte character would take columns 135 and 136: it is dropped whole.
  slot_line(0, 0, "*ABCD\x82\xA0*,");
  std::string out = run(0);
  std::string text = std::string(130, ' ') + "*ABCD \r";
  EXPECT_NE(out.find(text), std::string::npos);
  EXPECT_EQ(out.find("\x82"), std::string::npos);
}

}  // namespace
