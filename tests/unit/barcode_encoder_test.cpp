// The barcode encoders: module patterns of known values, groups, magnification and the limits of
// the pattern area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/print/barcode/barcode.h"
#include "engine/print/barcode/codabar.h"
#include "engine/print/barcode/code39.h"
#include "engine/print/barcode/ean.h"
#include "engine/print/barcode/magnify.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A pattern area with guard bytes on both sides, so that a write outside the area shows.
struct GuardedPattern {
  // A write that lands more than 32 bytes past either end of the area goes unnoticed.
  static constexpr int kGuard = 32;
  // The fill differs from 0, which cleared bytes hold, and from 204, the byte of the stripe, so
  // both show up when they land in a guard.
  static constexpr unsigned char kFill = 0x5A;
  unsigned char raw[kGuard + kPatternBytes + kGuard];
  // The area gets the fill too, not only the guards, so a test can also tell that an encoder left
  // the area untouched.
  GuardedPattern() { std::memset(raw, kFill, sizeof raw); }
  unsigned char* area() { return raw + kGuard; }
  // Copies the first n bytes of the area. n must not be negative, so a test whose call may return
  // -1 checks the result before it passes it on.
  Bytes bytes(int n) { return Bytes(area(), area() + n); }
  bool guards_intact() const {
    for (int i = 0; i < kGuard; ++i) {
      if (raw[i] != kFill || raw[kGuard + kPatternBytes + i] != kFill) return false;
    }
    return true;
  }
};

// One row of the encoder table. The name becomes part of the test name, so it must be unique and
// hold only letters and digits. The size of expected doubles as the result the encoder has to
// return.
struct EncodeCase {
  const char* name;
  int kind;
  const char* value;
  Bytes expected;
};

class EncodeBytes : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeBytes, GivesThePatternOfTheStandard) {
  const EncodeCase& c = GetParam();
  GuardedPattern p;
  int n = encode_barcode(c.kind, c.value, p.area(), 1);
  // ASSERT rather than EXPECT: a wrong or negative n must end the test before bytes(n) uses it.
  ASSERT_EQ(n, static_cast<int>(c.expected.size()));
  EXPECT_EQ(p.bytes(n), c.expected);
  EXPECT_TRUE(p.guards_intact());
}

// Modules run from the highest bit down. The EAN-13 row opens with 0xA2 0xD3, which is guard 101,
// then 0001011 for the 9, then the start of the 0. A group of a length that is no symbol, or with
// a character that is no digit, gives one byte 204 (11001100) per character. Code 39 takes 16
// modules, two bytes, per character, so *A1* fills 8 bytes. Codabar a12a has 14+12+12+14 = 52
// modules, and 52 / 8 + 1 = 7 bytes.
INSTANTIATE_TEST_SUITE_P(
    Values, EncodeBytes,
    testing::Values(
        EncodeCase{"Ean13",
                   kBarcodeEan,
                   "4901234567894",
                   {0xA2, 0xD3, 0x99, 0x26, 0x84, 0xEA, 0xA7, 0x50, 0x89, 0x23, 0xA5, 0xCA}},
        EncodeCase{"Ean8",
                   kBarcodeEan,
                   "49123456",
                   {0xA8, 0xC5, 0x99, 0x26, 0xA8, 0x57, 0x27, 0x50, 0xA0}},
        EncodeCase{"TwelveDigitsStripe", kBarcodeEan, "490123456789", Bytes(12, 204)},
        EncodeCase{"ThreeDigitsStripe", kBarcodeEan, "123", Bytes(3, 204)},
        // A group of thirteen that is not all digits is no symbol.
        EncodeCase{"Ean13WithLetter", kBarcodeEan, "490123456789X", Bytes(13, 204)},
        EncodeCase{"Ean8WithLetter", kBarcodeEan, "4912345A", Bytes(8, 204)},
        EncodeCase{"JanEmpty", kBarcodeEan, "", {}},
        EncodeCase{"JanOnlySeparators", kBarcodeEan, " -/", {}},
        EncodeCase{
            "Code39", kBarcodeCode39, "*A1*", {0x8B, 0xBA, 0xEA, 0x2E, 0xE8, 0xAE, 0x8B, 0xBA}},
        EncodeCase{"Code39Space", kBarcodeCode39, " ", {0x8E, 0xBA}},
        EncodeCase{"Codabar", kBarcodeCodabar, "a12a", {0xB8, 0x8A, 0xB8, 0xA8, 0xBA, 0xE2, 0x20}},
        // Groups at character 0 and 3: a1 (26 modules), then 2a from byte 6.
        EncodeCase{"CodabarTwoGroups",
                   kBarcodeCodabar,
                   "a1 2a",
                   {0xB8, 0x8A, 0xB8, 0x80, 0x00, 0x00, 0xA2, 0xEB, 0x88, 0x80}},
        EncodeCase{"CodabarEmpty", kBarcodeCodabar, "", {}}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

// A group starts at byte 2 * its character position. The second symbol stands at character 14, so
// it begins at byte 28 and its 9 bytes end at 37.
TEST(EncodeJan, TwoGroupsDrawEachSymbolAtItsCharacterCell) {
  GuardedPattern p;
  int n = encode_ean(22, "4901234567894 49123456", p.area());
  ASSERT_EQ(n, 37);
  Bytes expected = {0xA2, 0xD3, 0x99, 0x26, 0x84, 0xEA, 0xA7, 0x50, 0x89, 0x23, 0xA5, 0xCA};
  // The first symbol fills 12 bytes. Bytes 12 to 27 stay zero up to the cell of the second.
  expected.resize(28, 0);
  for (unsigned char b : {0xA8, 0xC5, 0x99, 0x26, 0xA8, 0x57, 0x27, 0x50, 0xA0}) {
    expected.push_back(b);
  }
  EXPECT_EQ(p.bytes(37), expected);
  // The cleared area reaches 2 bytes per character.
  EXPECT_EQ(p.bytes(44), [&] {
    Bytes all = expected;
    // 22 characters at 2 bytes each. Beyond that the area would still hold the fill.
    all.resize(44, 0);
    return all;
  }());
}

TEST(EncodeJan, ResultIsTheEndOfTheLastGroup) {
  GuardedPattern p;
  // 123 at 0 (3 bytes), 49123456 at 4 (9 bytes from byte 8), 12 at 13 (2 bytes from byte 26).
  EXPECT_EQ(encode_ean(15, "123 49123456 12", p.area()), 28);
  EXPECT_EQ(p.area()[26], 204);
  EXPECT_EQ(p.area()[27], 204);
  // Byte 3 lies between the end of the first stripe and byte 8, where the second group starts, so
  // it must have been cleared.
  EXPECT_EQ(p.area()[3], 0);
}

// The length argument, not the terminator, ends the value here. Ten digits would be a group of the
// wrong length and give a stripe; the first eight are an EAN-8 symbol of 9 bytes.
TEST(EncodeJan, StopsAtTheGivenLength) {
  GuardedPattern p;
  EXPECT_EQ(encode_ean(8, "4912345678", p.area()), 9);
  EXPECT_EQ(p.bytes(9), (Bytes{0xA8, 0xC5, 0x99, 0x26, 0xA8, 0x57, 0x27, 0x50, 0xA0}));
}

// Thirteen characters at or above '0' are one group: a symbol only when every one is a digit,
// else 13 bytes of the wrong-length stripe, wherever the other character stands.
TEST(EncodeJan, ThirteenCharactersWithOneThatIsNoDigit) {
  // ':' is the character right after '9'. The two bytes from 0xb0 up are negative where char is
  // signed, yet they must still count as above '0'; otherwise they would split the group.
  const char others[] = {':', '\x7f', '\xb0', '\xff', 'A'};
  for (int at = 0; at < 13; ++at) {
    for (char other : others) {
      std::string value = "4901234567894";
      value[static_cast<size_t>(at)] = other;
      GuardedPattern p;
      ASSERT_EQ(encode_ean(13, value.c_str(), p.area()), 13) << at << " " << int(other);
      // The cleared area is 2 * 13 bytes: 13 of stripe, then 13 that must be zero.
      Bytes expected(26, 0);
      std::fill(expected.begin(), expected.begin() + 13, 204);
      EXPECT_EQ(p.bytes(26), expected) << at << " " << int(other);
      EXPECT_TRUE(p.guards_intact());
    }
    // The digits at the ends of the range are digits.
    for (char digit : {'0', '9'}) {
      // Replacing a digit mostly breaks the check digit, as with a 0 in the last place instead of
      // 4. The encoder still draws a 12-byte symbol, so it does not verify the check digit.
      std::string value = "4901234567894";
      value[static_cast<size_t>(at)] = digit;
      GuardedPattern p;
      EXPECT_EQ(encode_ean(13, value.c_str(), p.area()), 12) << at << " " << digit;
      EXPECT_EQ(p.bytes(26).back(), 0);
    }
  }
}

TEST(EncodeCode39, CharactersOutsideTheSetDrawAsNine) {
  for (const char* other : {"#", "a", "\x82\xA0", "~"}) {
    GuardedPattern nine, p;
    // The reference value has one 9 per byte, not per visible character, so the two-byte
    // "\x82\xA0" is compared with "99".
    int n9 = encode_barcode(kBarcodeCode39, std::string(std::strlen(other), '9').c_str(),
                            nine.area(), 1);
    int n = encode_barcode(kBarcodeCode39, other, p.area(), 1);
    ASSERT_EQ(n, n9) << other;
    EXPECT_EQ(p.bytes(n), nine.bytes(n9)) << other;
  }
}

// Capitals A to F draw as - $ . / : +, not as the lower-case a to d. The other characters tried
// here draw as 0, one for each byte, which is why the two-byte value equals "00".
TEST(EncodeNw7, CapitalsStandForTheSymbols) {
  const char* pairs[][2] = {{"A", "-"}, {"B", "$"}, {"C", "."}, {"D", "/"},        {"E", ":"},
                            {"F", "+"}, {"x", "0"}, {"*", "0"}, {"\x82\xA0", "00"}};
  for (auto& pair : pairs) {
    GuardedPattern a, b;
    int na = encode_barcode(kBarcodeCodabar, pair[0], a.area(), 1);
    int nb = encode_barcode(kBarcodeCodabar, pair[1], b.area(), 1);
    ASSERT_EQ(na, nb) << pair[0];
    EXPECT_EQ(a.bytes(na), b.bytes(nb)) << pair[0];
  }
}

// A single character cannot tell 12 modules from 14, since both give 2 bytes. The longer values
// do: aaaa is 4 * 14 = 56 modules and gives 8, while 4 * 12 = 48 would give 7. A count that
// divides by eight still gets the extra byte, so 24 modules give 4 and not 3.
TEST(EncodeNw7, ModuleCountsOfTheCharacters) {
  // One character as a group at 0: result = modules / 8 + 1.
  struct Case {
    const char* value;
    int bytes;
  } cases[] = {{"0", 2}, {"9", 2}, {"-", 2}, {"$", 2},  {":", 2},    {"/", 2},   {".", 2},
               {"+", 2}, {"a", 2}, {"d", 2}, {"00", 4}, {"0000", 7}, {"a0a", 6}, {"aaaa", 8}};
  // 12 modules -> 2, 24 -> 4, 48 -> 7, 40 -> 6, 56 -> 8.
  for (const Case& c : cases) {
    GuardedPattern p;
    EXPECT_EQ(encode_barcode(kBarcodeCodabar, c.value, p.area(), 1), c.bytes) << c.value;
  }
}

// Weights are 1 and 3 from the left over twelve characters: 490123456789 sums to 126, so the digit
// is 4. A thirteenth character is not counted. The sum may go negative: twelve blanks give -16 *
// 24 = -384, and 4 brings it to -380, so the calculation has to hold for a negative remainder too.
TEST(CheckDigit, Ean13IsWhatTheWeightedSumLacksToATen) {
  struct Case {
    const char* value;
    char digit;
  } cases[] = {{"490123456789", '4'},
               {"400638133393", '1'},
               {"978030640615", '7'},
               {"000000000000", '0'},
               {"4901234567890", '4'},
               {"123456789012", '8'},
               // Other characters count by their distance from 0: - is -3, a blank -16.
               {"123-56789012", '9'},
               {"12345-789012", '5'},
               {"            ", '4'}};
  for (const Case& c : cases) EXPECT_EQ(ean13_check_digit(c.value), c.digit) << c.value;
}

// The 9 stands behind the terminator and must not be counted. Nothing terminates the array after
// it, so a loop that ran on to twelve characters would leave the array.
TEST(CheckDigit, ShortValueStopsAtItsEnd) {
  // Only the digits that are there count: 1*1 + 2*3 = 7, check digit 3.
  char value[4] = {'1', '2', 0, '9'};
  EXPECT_EQ(ean13_check_digit(value), '3');
}

TEST(CharIndex, FirstOccurrenceFromOne) {
  EXPECT_EQ(char_index("ABCA", 'A'), 1);
  EXPECT_EQ(char_index("ABCA", 'C'), 3);
  EXPECT_EQ(char_index("ABCA", 'Z'), 0);
  // Searching for the terminator finds nothing, unlike strchr, which would return its position.
  EXPECT_EQ(char_index("ABCA", 0), 0);
  EXPECT_EQ(char_index("", 'A'), 0);
}

// One widening case. For an accepted call, result equals the size of expected; for a refused one
// it is -1 and expected repeats the input, since the pattern must stay as it was.
struct MagnifyCase {
  const char* name;
  Bytes input;
  int factor;
  int result;
  Bytes expected;  // the pattern afterwards
};

class Magnify : public testing::TestWithParam<MagnifyCase> {};

TEST_P(Magnify, WidensEveryModule) {
  const MagnifyCase& c = GetParam();
  GuardedPattern p;
  // The widening works in place: the same area holds the input and then the wider result.
  std::memcpy(p.area(), c.input.data(), c.input.size());
  EXPECT_EQ(magnify_pattern(p.area(), static_cast<int>(c.input.size()), c.factor), c.result);
  EXPECT_EQ(p.bytes(static_cast<int>(c.expected.size())), c.expected);
  EXPECT_TRUE(p.guards_intact());
}

// By two, 0xA0 is 10100000 and becomes 11001100 00000000, and 0x0F becomes 0x00 0xFF. The refused
// rows mark the limits: at least two bytes of input, and a factor from 1 to 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, Magnify,
    testing::Values(MagnifyCase{"ByTwo", {0xA0, 0x0F}, 2, 4, {0xCC, 0x00, 0x00, 0xFF}},
                    MagnifyCase{
                        "ByThree", {0x80, 0x01}, 3, 6, {0xE0, 0x00, 0x00, 0x00, 0x00, 0x07}},
                    MagnifyCase{"ByOne", {0x12, 0x34}, 1, 2, {0x12, 0x34}},
                    MagnifyCase{"ByEight",
                                {0x80, 0x01},
                                8,
                                16,
                                [] {
                                  Bytes b(16, 0);
                                  // The first and the last module of the input are dark, and each
                                  // grows into a whole byte at its own end of the result.
                                  b[0] = 0xFF;
                                  b[15] = 0xFF;
                                  return b;
                                }()},
                    MagnifyCase{"OneByteRefused", {0xA0}, 2, -1, {0xA0}},
                    MagnifyCase{"FactorZeroRefused", {0xA0, 0x0F}, 0, -1, {0xA0, 0x0F}},
                    MagnifyCase{"FactorNineRefused", {0xA0, 0x0F}, 9, -1, {0xA0, 0x0F}}),
    [](const testing::TestParamInfo<MagnifyCase>& info) { return std::string(info.param.name); });

// Patterns of every length widened by every factor, against widening module by module.
TEST(Magnify, EveryLengthAndFactorRepeatsEachModuleInOrder) {
  for (int length = 2; length <= 40; length += 3) {
    for (int factor = 1; factor <= 8; ++factor) {
      Bytes input;
      // The products wrap to a byte. As 73 is odd, no value repeats within these lengths, so a
      // byte that is swapped or read after being overwritten shows.
      for (int i = 0; i < length; ++i) input.push_back(static_cast<unsigned char>(i * 73 + 41));
      const bool fits = length * factor <= kPatternBytes;
      // Stays the expectation when the result would not fit: a refused call must leave the input
      // unchanged.
      Bytes expected = input;
      if (fits) {
        expected.assign(static_cast<size_t>(length * factor), 0);
        for (int m = 0; m < 8 * length; ++m) {
          if (((input[m / 8] >> (7 - m % 8)) & 1) == 0) continue;
          for (int k = 0; k < factor; ++k) {
            // Module 9 by factor 3 goes to modules 27 to 29, which are the bits 0x1C of byte 3.
            const int at = m * factor + k;
            expected[at / 8] |= static_cast<unsigned char>(0x80 >> (at % 8));
          }
        }
      }
      GuardedPattern p;
      std::memcpy(p.area(), input.data(), input.size());
      EXPECT_EQ(magnify_pattern(p.area(), length, factor), fits ? length * factor : -1)
          << length << " x" << factor;
      EXPECT_EQ(p.bytes(static_cast<int>(expected.size())), expected) << length << " x" << factor;
      EXPECT_TRUE(p.guards_intact());
    }
  }
}

TEST(Magnify, LimitsOfThePatternArea) {
  {
    GuardedPattern p;
    // 136 bytes is the longest input accepted. Each 0x80 doubles to 0xC0 0x00, which the loop
    // below checks pair by pair.
    std::memset(p.area(), 0x80, 136);
    EXPECT_EQ(magnify_pattern(p.area(), 136, 2), 272);
    for (int i = 0; i < 272; i += 2) {
      ASSERT_EQ(p.area()[i], 0xC0) << i;
      ASSERT_EQ(p.area()[i + 1], 0x00) << i;
    }
    EXPECT_TRUE(p.guards_intact());
  }
  {
    GuardedPattern p;
    std::memset(p.area(), 0xF0, 137);
    // Refused even at factor 1, where the result would be no longer than the input: the input
    // length has a limit of its own besides that of the result.
    EXPECT_EQ(magnify_pattern(p.area(), 137, 1), -1);
    EXPECT_TRUE(p.guards_intact());
  }
  {
    // 100 bytes by 3 would need 300: refused, the pattern left as it was.
    GuardedPattern p;
    std::memset(p.area(), 0xF0, 100);
    EXPECT_EQ(magnify_pattern(p.area(), 100, 3), -1);
    EXPECT_EQ(p.bytes(100), Bytes(100, 0xF0));
    EXPECT_TRUE(p.guards_intact());
  }
}

TEST(EncodeBarcode, UnknownKindsDrawNothingAndTheMagnificationWidens) {
  GuardedPattern p;
  EXPECT_EQ(encode_barcode(4, "4901234567894", p.area(), 1), 0);
  EXPECT_EQ(encode_barcode(0, "4901234567894", p.area(), 1), 0);
  // An unknown kind does not even clear the area, so the fill is still there.
  EXPECT_EQ(p.bytes(12), Bytes(12, GuardedPattern::kFill));

  EXPECT_EQ(encode_barcode(kBarcodeCode39, "*A1*", p.area(), 2), 16);
  EXPECT_EQ(p.bytes(4), (Bytes{0xC0, 0xCF, 0xCF, 0xCC}));  // 8B BA widened
  // A magnification of 0 draws the plain symbol here, although magnify_pattern itself refuses the
  // factor 0.
  EXPECT_EQ(encode_barcode(kBarcodeCode39, "*A1*", p.area(), 0), 8);
  EXPECT_EQ(encode_barcode(kBarcodeEan, "49123456", p.area(), 3), 27);
  // Nothing to widen.
  EXPECT_EQ(encode_barcode(kBarcodeEan, "", p.area(), 2), -1);
  // One digit gives a stripe of a single byte, below the two bytes that widening needs.
  EXPECT_EQ(encode_barcode(kBarcodeEan, "1", p.area(), 2), -1);
  EXPECT_TRUE(p.guards_intact());
}

// Values are cut to 136 characters. Codabar keeps the a and 135 ones: 14 + 1620 = 1634 modules, so
// 205 bytes. Nine EAN-13 groups with their blanks take 126 characters, which leaves 10 for the
// tenth. Code 39 by two is refused because its plain pattern is already 272 bytes, while the
// 136-byte stripe may still double.
TEST(EncodeLimits, LongValuesStayInsideTheArea) {
  std::string digits(300, '7');
  std::string code39 = "*" + std::string(300, 'Z') + "*";
  std::string nw7 = "a" + std::string(300, '1') + "a";
  std::string ean13s;
  for (int i = 0; i < 12; ++i) ean13s += "4901234567894 ";
  struct Case {
    int kind;
    // A reference, so the strings above must outlive the table.
    const std::string& value;
    int magnification;
    int result;
  } cases[] = {
      {kBarcodeEan, digits, 1, 136},     // one group of 136 characters: a stripe
      {kBarcodeCode39, code39, 1, 272},  // 136 characters of 2 bytes
      {kBarcodeCodabar, nw7, 1, 1 + (14 + 135 * 12) / 8},
      {kBarcodeEan, ean13s, 1, 2 * 126 + 10},  // the tenth symbol is cut to 10: a stripe
      {kBarcodeCode39, code39, 2, -1},
      {kBarcodeEan, digits, 2, 272},
      {kBarcodeEan, digits, 3, -1},
  };
  for (const Case& c : cases) {
    GuardedPattern p;
    EXPECT_EQ(encode_barcode(c.kind, c.value.c_str(), p.area(), c.magnification), c.result)
        << c.kind << " x" << c.magnification;
    // Checked for the refused cases too, since the plain pattern is drawn before the widening is
    // turned down.
    EXPECT_TRUE(p.guards_intact()) << c.kind;
  }
}

TEST(EncodeLimits, GroupsBeyondTheTwentyNinthAreNotDrawn) {
  std::string ones;
  // 80 characters stay below the cut at 136, so only the limit on groups can end the drawing.
  for (int i = 0; i < 40; ++i) ones += "1 ";
  // Group k starts at character 2k; the 29th (k = 28) ends the drawing.
  GuardedPattern jan;
  EXPECT_EQ(encode_barcode(kBarcodeEan, ones.c_str(), jan.area(), 1), 2 * 56 + 1);
  EXPECT_EQ(jan.area()[112], 204);
  // Byte 116 is where the thirtieth group, at character 58, would start.
  EXPECT_EQ(jan.area()[116], 0);
  EXPECT_TRUE(jan.guards_intact());

  GuardedPattern nw7;
  EXPECT_EQ(encode_barcode(kBarcodeCodabar, ones.c_str(), nw7.area(), 1), 2 * 56 + 12 / 8 + 1);
  EXPECT_NE(nw7.area()[112], 0);
  // The 12 modules of a thirtieth group would reach into both bytes 116 and 117.
  EXPECT_EQ(nw7.area()[116], 0);
  EXPECT_EQ(nw7.area()[117], 0);
  EXPECT_TRUE(nw7.guards_intact());
}

}  // namespace
