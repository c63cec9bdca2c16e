// The thermal printer languages read back with the test's own readers, written from the command
// references: the dots printed equal the image placed on the stock, and the label's settings
// come back; plus hand-worked bytes of the commands.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/unit/thermal_decoders.h"
#include "tools/mokview/thermal_label.h"
#include "tools/mokview/thermal_page.h"

namespace mokview {
namespace {

using namespace std::string_literals;

Raster random_image(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Raster r;
  r.reset(width, height);
  // Text-like blocks and bars, with blank rows between.
  for (int y = 0; y < height; ++y) {
    if (y % 11 >= 8) continue;
    for (int x = 0; x < width; ++x) {
      if (random() % 4 == 0) r.set(x, y);
    }
  }
  r.fill(0, height - 3, width, height);  // a full last row: the "!" fill
  return r;
}

test::Decoded decode(ThermalLanguage language, const std::string& bytes, int dpi) {
  switch (language) {
    case ThermalLanguage::kZpl:
      return test::decode_zpl(bytes);
    case ThermalLanguage::kTspl:
      return test::decode_tspl(bytes, dpi);
    case ThermalLanguage::kEpl:
      return test::decode_epl(bytes);
    case ThermalLanguage::kEscPos:
      return test::decode_escpos(bytes, dpi);
  }
  return {};
}

// The image at (x, y) of a stock width x height.
Raster placed(const Raster& image, int x, int y, int width, int height) {
  Raster page;
  page.reset(width, height);
  for (int j = 0; j < image.height(); ++j) {
    for (int i = 0; i < image.width(); ++i) {
      if (image.get(i, j)) page.set(x + i, y + j);
    }
  }
  return page;
}

// Ink must match wherever either has dots; the ESC/POS reader's page is as wide as its rows'
// whole bytes and as long as the paper fed.
void expect_dots(const Raster& expected, const Raster& got) {
  for (int y = 0; y < std::max(expected.height(), got.height()); ++y) {
    for (int x = 0; x < std::max(expected.width(), got.width()); ++x) {
      ASSERT_EQ(expected.get(x, y), got.get(x, y)) << "dot " << x << "," << y;
    }
  }
}

struct Case {
  ThermalLanguage language;
  int dpi;
  int width;  // image dots
  int height;
  double stock_w_mm;  // 0: the image's size
  double stock_h_mm;
  double offset_x_mm;
  double offset_y_mm;
  std::optional<int> darkness;
  std::optional<int> speed;
  int copies;
  int stock_w;  // hand-worked: mm * dpi / 25.4 rounded, or image + offset
  int stock_h;
  int x;
  int y;
};

TEST(ThermalEncoders, ReadBackEqualsImageOnStock) {
  using L = ThermalLanguage;
  const Case cases[] = {
      // 50 x 30 mm is 400 x 240 dots at 203 dpi, 591 x 354 at 300; 2 mm is 16 and 24 dots.
      {L::kZpl, 203, 333, 200, 50, 30, 2, 2, 15, 6, 3, 400, 240, 16, 16},
      {L::kZpl, 300, 333, 200, 50, 30, 0, 0, {}, {}, 1, 591, 354, 0, 0},
      {L::kZpl, 203, 801, 1000, 0, 0, 0, 0, {}, {}, 1, 801, 1000, 0, 0},  // 990 rows a field
      {L::kTspl, 203, 333, 200, 50, 30, 2, 2, 8, 4, 2, 400, 240, 16, 16},
      {L::kTspl, 300, 333, 200, 0, 0, 0, 0, {}, {}, 1, 333, 200, 0, 0},
      {L::kEpl, 203, 333, 200, 50, 30, 2, 2, 10, 3, 5, 400, 240, 16, 16},
      {L::kEpl, 300, 330, 201, 0, 0, 1, 1, {}, {}, 1, 342, 213, 12, 12},
      {L::kEscPos, 203, 333, 200, 50, 30, 1.5, 2, -3, 2, 1, 400, 240, 12, 16},
      {L::kEscPos, 300, 333, 200, 0, 0, 0, 0, 6, {}, 1, 333, 200, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++) + ": " + language_name(c.language) + " at " +
                 std::to_string(c.dpi));
    LabelSettings s;
    s.language = c.language;
    s.dpi = c.dpi;
    s.width_mm = c.stock_w_mm;
    s.height_mm = c.stock_h_mm;
    s.offset_x_mm = c.offset_x_mm;
    s.offset_y_mm = c.offset_y_mm;
    s.darkness = c.darkness;
    s.speed = c.speed;
    s.copies = c.copies;
    const Raster image = random_image(c.width, c.height, static_cast<unsigned>(n));
    const LabelGeometry g = label_geometry(s, c.width, c.height);
    EXPECT_EQ(g.width, c.stock_w);
    EXPECT_EQ(g.height, c.stock_h);
    EXPECT_EQ(g.x, c.x);
    EXPECT_EQ(g.y, c.y);
    EXPECT_TRUE(g.fits);
    std::string bytes;
    encode_label(s, image.view(), bytes);
    const test::Decoded d = decode(c.language, bytes, c.dpi);
    ASSERT_TRUE(d.ok) << d.error;
    if (c.language != L::kEscPos) {
      EXPECT_EQ(d.width, c.stock_w);
    }
    EXPECT_EQ(d.height, c.stock_h);
    expect_dots(placed(image, c.x, c.y, c.stock_w, c.stock_h), d.page);
    EXPECT_EQ(d.copies, c.copies);
    EXPECT_EQ(d.darkness, c.darkness ? std::optional<long>(*c.darkness) : std::nullopt);
    EXPECT_EQ(d.speed, c.speed ? std::optional<long>(*c.speed) : std::nullopt);
    if (c.language == L::kZpl) {
      // ^GFA holds at most 99999 bytes: 101 bytes a row make 990 rows a field.
      EXPECT_EQ(d.images, c.height > 990 ? 2 : 1);
    }
  }
}

// Hex and compressed ^GFA print the same dots; compression pays on a label's blank rows.
TEST(ThermalEncoders, ZplHexAndCompressedAgree) {
  const Raster image = random_image(203, 120, 3);
  LabelSettings s;
  std::string hex, packed;
  s.zpl_data = ZplData::kHex;
  encode_label(s, image.view(), hex);
  s.zpl_data = ZplData::kCompressed;
  encode_label(s, image.view(), packed);
  const test::Decoded a = test::decode_zpl(hex);
  const test::Decoded b = test::decode_zpl(packed);
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  expect_dots(image, a.page);
  expect_dots(image, b.page);
  EXPECT_LT(packed.size(), hex.size());
}

// Rows of Zebra's ASCII compression, hand-worked from the guide's rules: G..Y count 1..19, g..z
// 20..400, "," and "!" fill the row from a byte, ":" repeats the row above.
TEST(ThermalEncoders, ZplCompressedRows) {
  struct Row {
    std::vector<uint8_t> bytes;
    const char* data;
  } rows[] = {
      {{0xFF, 0xFF, 0xFF, 0x00}, "LF,"},  // six F digits, then zeros to the row's end
      {{0x00, 0x00}, ","},
      {{0xFF, 0xFF}, "!"},
      {{0x0F, 0x00, 0x00, 0x00}, "0F,"},
      {{0x00, 0x0F}, "I0F"},  // the F ends the row on its own: no fill
      {{0x00, 0x01}, "I01"},
      {{0xA0, 0x00, 0x00}, "A0,"},  // the fill starts on a byte: the 0 after A goes as it is
      {{0xAB, 0xAB}, "ABAB"},
  };
  for (const Row& r : rows) {
    Raster image;
    image.reset(static_cast<int>(r.bytes.size()) * 8, 2);
    for (size_t i = 0; i < r.bytes.size(); ++i) {
      image.row(0)[i] = r.bytes[i];
      image.row(1)[i] = r.bytes[i];
    }
    LabelSettings s;
    std::string out;
    encode_label(s, image.view(), out);
    const std::string total = std::to_string(2 * r.bytes.size());
    const std::string expected = "^XA\n^LH0,0\n^PW" + std::to_string(image.width()) +
                                 "\n^LL2\n^FO0,0^GFA," + total + "," + total + "," +
                                 std::to_string(r.bytes.size()) + "," + r.data + ":^FS\n^XZ\n";
    EXPECT_EQ(out, expected) << r.data;
  }
  // Rows that differ in their last byte alone are not repeats.
  Raster two;
  two.reset(16, 2);
  two.row(0)[0] = 0xAA;
  two.row(0)[1] = 0x01;
  two.row(1)[0] = 0xAA;
  two.row(1)[1] = 0x02;
  std::string pair;
  encode_label(LabelSettings{}, two.view(), pair);
  EXPECT_NE(pair.find("^GFA,4,4,2,AA01AA02^FS"), std::string::npos) << pair;
  // 40 zero digits and then AB: "h" is 40.
  Raster wide;
  wide.reset(21 * 8, 1);
  wide.row(0)[20] = 0xAB;
  std::string out;
  encode_label(LabelSettings{}, wide.view(), out);
  EXPECT_NE(out.find("^GFA,21,21,21,h0AB^FS"), std::string::npos) << out;
  // 601 zero digits then 1: "z" is 400, then "p" 200 and "G" 1 make the other 201.
  Raster wider;
  wider.reset(301 * 8, 1);
  wider.row(0)[300] = 0x01;
  out.clear();
  encode_label(LabelSettings{}, wider.view(), out);
  EXPECT_NE(out.find(",301,z0pG01^FS"), std::string::npos) << out;
}

// Every command of a small label, hand-written from each reference.
TEST(ThermalEncoders, WholeLabelBytes) {
  Raster image;
  image.reset(10, 2);  // dots 0 and 9 of row 0; row 1 blank
  image.set(0, 0);
  image.set(9, 0);
  LabelSettings s;
  s.width_mm = 25.4;  // 203 x 203 dots
  s.height_mm = 25.4;
  s.darkness = 7;
  s.speed = 3;
  s.copies = 4;
  struct Expect {
    ThermalLanguage language;
    std::string bytes;
  } expect[] = {
      {ThermalLanguage::kZpl,
       "~SD07\n^XA\n^LH0,0\n^PW203\n^LL203\n^PR3\n^FO0,0^GFA,4,4,2,8040,^FS\n^PQ4\n^XZ\n"},
      {ThermalLanguage::kTspl,
       "SIZE 25.4 mm,25.4 mm\r\nGAP 3 mm,0 mm\r\nSPEED 3\r\nDENSITY 7\r\nREFERENCE 0,0\r\n"
       "CLS\r\nBITMAP 0,0,2,2,0,\x7F\xBF\xFF\xFF\r\nPRINT 1,4\r\n"},
      {ThermalLanguage::kEpl,
       "\nN\nq203\nQ203,24\nS3\nD7\nR0,0\nGW0,0,2,2,\x7F\xBF\xFF\xFF\nP1,4\n"},
  };
  for (const Expect& e : expect) {
    LabelSettings t = s;
    t.language = e.language;
    std::string out;
    encode_label(t, image.view(), out);
    EXPECT_EQ(out, e.bytes) << language_name(e.language);
  }
  // ESC/POS: no copy count; the image's one inked row, then 202 dots fed and a cut.
  LabelSettings t = s;
  t.language = ThermalLanguage::kEscPos;
  t.copies = 1;
  std::string out;
  encode_label(t, image.view(), out);
  EXPECT_EQ(out,
            "\x1b@\x1dP\x00\xcb\x1d(K\x02\x00\x31\x07\x1d(K\x02\x00\x32\x03"
            "\x1dv0\x00\x02\x00\x01\x00\x80\x40\x1bJ\xca\x1dV\x42\x00"s);
  t.escpos_end = EscPosEnd::kFormFeed;
  out.clear();
  encode_label(t, image.view(), out);
  EXPECT_EQ(out.back(), '\x0c');
}

// An image without ink still makes a label of the stock's size.
TEST(ThermalEncoders, BlankImage) {
  Raster image;
  image.reset(16, 8);
  for (ThermalLanguage language : {ThermalLanguage::kZpl, ThermalLanguage::kTspl,
                                   ThermalLanguage::kEpl, ThermalLanguage::kEscPos}) {
    LabelSettings s;
    s.language = language;
    std::string out;
    encode_label(s, image.view(), out);
    const test::Decoded d = decode(language, out, s.dpi);
    ASSERT_TRUE(d.ok) << language_name(language) << ": " << d.error;
    EXPECT_EQ(d.height, 8) << language_name(language);
  }
}

// An image larger than the stock does not fit and is clipped to it.
TEST(ThermalEncoders, LargerThanStock) {
  const Raster image = random_image(300, 100, 5);
  LabelSettings s;
  s.width_mm = 25.4;  // 203 dots
  s.height_mm = 10;   // 80 dots
  const LabelGeometry g = label_geometry(s, image.width(), image.height());
  EXPECT_FALSE(g.fits);
  std::string out;
  encode_label(s, image.view(), out);
  const test::Decoded d = test::decode_zpl(out);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.width, 203);
  EXPECT_EQ(d.height, 80);
  expect_dots(placed(image, 0, 0, 203, 80), d.page);
  s.offset_x_mm = 1;  // the stock is large enough, the offset pushes it over
  s.width_mm = 0;
  s.height_mm = 0;
  EXPECT_TRUE(label_geometry(s, image.width(), image.height()).fits);
  s.width_mm = 300 * 25.4 / 203;
  EXPECT_FALSE(label_geometry(s, image.width(), image.height()).fits);
}

TEST(ThermalEncoders, SettingRanges) {
  using L = ThermalLanguage;
  using S = LabelSetting;
  struct R {
    L language;
    S setting;
    long value;
    bool in;
  } ranges[] = {
      {L::kZpl, S::kDarkness, 0, true},        {L::kZpl, S::kDarkness, 30, true},
      {L::kZpl, S::kDarkness, 31, false},      {L::kZpl, S::kDarkness, -1, false},
      {L::kZpl, S::kSpeed, 1, true},           {L::kZpl, S::kSpeed, 14, true},
      {L::kZpl, S::kSpeed, 15, false},         {L::kZpl, S::kCopies, 99999999, true},
      {L::kZpl, S::kCopies, 100000000, false}, {L::kZpl, S::kCopies, 0, false},
      {L::kTspl, S::kDarkness, 15, true},      {L::kTspl, S::kDarkness, 16, false},
      {L::kTspl, S::kSpeed, 0, false},         {L::kTspl, S::kCopies, 999999999, true},
      {L::kEpl, S::kDarkness, 15, true},       {L::kEpl, S::kDarkness, 16, false},
      {L::kEpl, S::kSpeed, 6, true},           {L::kEpl, S::kSpeed, 7, false},
      {L::kEpl, S::kCopies, 65535, true},      {L::kEpl, S::kCopies, 65536, false},
      {L::kEscPos, S::kDarkness, -6, true},    {L::kEscPos, S::kDarkness, -7, false},
      {L::kEscPos, S::kDarkness, 6, true},     {L::kEscPos, S::kSpeed, 9, true},
      {L::kEscPos, S::kSpeed, 10, false},      {L::kEscPos, S::kCopies, 1, false},
  };
  for (const R& r : ranges) {
    EXPECT_EQ(setting_in_range(r.language, r.setting, r.value), r.in)
        << language_name(r.language) << " " << static_cast<int>(r.setting) << " " << r.value;
  }
  EXPECT_FALSE(language_has(L::kEscPos, S::kCopies));
  EXPECT_FALSE(language_has(L::kZpl, S::kGap));
  EXPECT_FALSE(language_has(L::kEscPos, S::kGap));
  EXPECT_TRUE(language_has(L::kTspl, S::kGap));
  EXPECT_EQ(setting_range_text(L::kTspl, S::kDarkness), "0 to 15");
  EXPECT_EQ(setting_range_text(L::kEscPos, S::kCopies), "");
  // EPL's gap is 16 to 240 dots at 203 dpi (2 mm = 16, 1.9 mm = 15) and 18 to 240 at 300.
  EXPECT_TRUE(gap_in_range(L::kEpl, 2, 203));
  EXPECT_FALSE(gap_in_range(L::kEpl, 1.9, 203));
  EXPECT_FALSE(gap_in_range(L::kEpl, 1.4, 300));  // 17 dots
  EXPECT_TRUE(gap_in_range(L::kEpl, 1.6, 300));   // 19 dots
  EXPECT_TRUE(gap_in_range(L::kEpl, 0, 203));
  EXPECT_FALSE(gap_in_range(L::kEpl, 31, 203));  // 248 dots
  EXPECT_TRUE(gap_in_range(L::kTspl, 25.4, 203));
  EXPECT_FALSE(gap_in_range(L::kTspl, 25.5, 203));
  EXPECT_FALSE(gap_in_range(L::kTspl, -1, 203));
  EXPECT_TRUE(dpi_supported(L::kZpl, 600));
  EXPECT_FALSE(dpi_supported(L::kEpl, 600));
  EXPECT_FALSE(dpi_supported(L::kTspl, 400));
  EXPECT_EQ(language_named("escpos"), L::kEscPos);
  EXPECT_EQ(language_named("ZPL"), std::nullopt);
}

// Stream pages one after another: each scaled and written, or refused whole when it does not fit.
TEST(ThermalEncoders, PagesOfTheStream) {
  LabelSettings s;
  s.width_mm = 25.4;  // 203 x 127 dots; a page of 160 x 100 stream dots is 203 x 169 dots
  s.height_mm = 15.875;
  ThermalPageEncoder encoder(s);
  Raster small;
  small.reset(160, 60);  // 203 x 101 dots (101.5 down, the tie goes to the smaller)
  small.fill(0, 0, 160, 60);
  std::string out;
  ASSERT_TRUE(encoder.encode(small.view(), out));
  EXPECT_EQ(encoder.image().width(), 203);
  EXPECT_EQ(encoder.image().height(), 101);
  const test::Decoded d = test::decode_zpl(out);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.width, 203);
  EXPECT_EQ(d.height, 127);
  expect_dots(placed(encoder.image(), 0, 0, 203, 127), d.page);
  Raster large;
  large.reset(160, 100);
  const size_t before = out.size();
  EXPECT_FALSE(encoder.encode(large.view(), out));
  EXPECT_EQ(out.size(), before);
  // 169 dots are 21.1 mm at 203 dpi, the label's 127 dots 15.9 mm.
  EXPECT_EQ(encoder.misfit_text(), "the content is 25.4 x 21.1 mm, the label 25.4 x 15.9 mm");
}

// Rows further apart than their bytes (a page image's rows) are read by their stride.
TEST(ThermalEncoders, RowsByStride) {
  std::vector<uint8_t> bits = {0x80, 0x00, 0xEE, 0x01, 0x80, 0xEE};  // 9 dots of 3-byte rows
  const RasterView view{9, 2, 3, bits.data()};
  for (ThermalLanguage language : {ThermalLanguage::kZpl, ThermalLanguage::kTspl,
                                   ThermalLanguage::kEpl, ThermalLanguage::kEscPos}) {
    LabelSettings s;
    s.language = language;
    std::string out;
    encode_label(s, view, out);
    const test::Decoded d = decode(language, out, s.dpi);
    ASSERT_TRUE(d.ok) << language_name(language) << ": " << d.error;
    Raster expected;
    expected.reset(9, 2);
    expected.set(0, 0);
    expected.set(7, 1);
    expected.set(8, 1);
    SCOPED_TRACE(language_name(language));
    expect_dots(expected, d.page);
  }
}

}  // namespace
}  // namespace mokview
