// The field splitter of data records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/layout_test_util.h"

namespace {

// Splits comma-separated Shift-JIS records with split_fields and checks the commas counted and the
// fields left in prn_data. Tests go through expect_split, which first fills the fields with X, so
// a byte the splitter failed to clear is noticed. Fields beyond those a case lists must be empty.
// Tests that expect quotes to be removed rely on the quote cut that the fixture starts with; one
// test changes it.
class Fields : public LayoutState {
 protected:
  // Splits and checks the result and every one of the 30 fields.
  void expect_split(const std::string& text, int result, const std::vector<std::string>& fields) {
    SCOPED_TRACE(text);
    std::memset(prn_data, 'X', sizeof(char[kFieldSize]) * kFieldCount);
    EXPECT_EQ(split_fields(text.c_str(), prn_data), result);
    for (int f = 0; f < kFieldCount; ++f) {
      std::string expected = f < static_cast<int>(fields.size()) ? fields[f] : "";
      EXPECT_EQ(std::string(prn_data[f]), expected) << "field " << f + 1;
      // Everything after the text is zero bytes.
      for (int i = static_cast<int>(std::strlen(prn_data[f])); i < kFieldSize; ++i) {
        if (prn_data[f][i] != 0) {
          ADD_FAILURE() << "field " << f + 1 << " byte " << i << " not cleared";
          // One report for a field is enough; without the break a field that was not cleared would
          // report hundreds of bytes.
          break;
        }
      }
    }
  }
};

TEST_F(Fields, CommasSplitUnlessEscapedAndEnclosingQuotesAreRemoved) {
  // Quotes do not protect a comma, so "a,b" in quotes splits into halves that each keep one quote.
  // A lone quote both starts and ends its field, which leaves it empty. An escape passes over a
  // double-byte character: in \表,2 it still reaches the comma, which becomes text.
  const struct {
    const char* text;
    int result;
    std::vector<std::string> fields;
  } cases[] = {
      {"1,2,3", 2, {"1", "2", "3"}},
      {"1", 0, {"1"}},
      {"", 0, {}},
      {"1,,3", 2, {"1", "", "3"}},
      {"1,2,", 2, {"1", "2", ""}},
      {",", 1, {}},
      {"1\\,2", 0, {"1,2"}},
      {"a\\b", 0, {"a\\b"}},
      {"a\\\\b", 0, {"a\\\\b"}},
      {"a\\\\,b", 1, {"a\\\\", "b"}},
      {"ab\\", 0, {"ab"}},
      {"\\", 0, {}},
      {"\"a\",\"b\"", 1, {"a", "b"}},
      {"\"a,b\"", 1, {"\"a", "b\""}},
      {"\"\"", 0, {""}},
      {"\"", 0, {""}},
      {"x,\"", 1, {"x", ""}},
      {"\"a\"b", 0, {"\"a\"b"}},
      {" \"a\" ", 0, {" \"a\" "}},
      {"\"\"\"", 0, {"\""}},
      {"ソ,表", 1, {"ソ", "表"}},
      {"\\表,2", 0, {"表,2"}},
      {"\\表x", 0, {"表\\x"}},
      {"表\\,ソ", 0, {"表,ソ"}},
      {"データ,\"品名\",100", 2, {"データ", "品名", "100"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> fields;
    // The conversion matters for ソ (83 5C) and 表 (95 5C), whose second byte equals a backslash and
    // must not act as one.
    for (const std::string& f : c.fields) fields.push_back(sj(f.c_str()));
    expect_split(sj(c.text), c.result, fields);
  }
}

TEST_F(Fields, QuotesStayUnlessQuoteCutIsExactlyOne) {
  for (int cut : {0, 2, -1}) {
    page_format_state.page_format[kQuoteCut] = static_cast<int16_t>(cut);
    SCOPED_TRACE(cut);
    expect_split("\"a\",\"b\"", 1, {"\"a\"", "\"b\""});
    expect_split("\"\"", 0, {"\"\""});
  }
}

TEST_F(Fields, TheThirtiethSeparatorEndsTheSplit) {
  std::string text;
  std::vector<std::string> thirty;
  // Values v0 to v31 have 31 commas between them. The thirtieth follows v29 and ends the split, so
  // v30 and v31 are dropped, while v29 still loses its quotes.
  for (int i = 0; i <= 31; ++i) {
    if (i > 0) text += ",";
    text += "\"v" + std::to_string(i) + "\"";
    if (i < 30) thirty.push_back("v" + std::to_string(i));
  }
  expect_split(text, 30, thirty);  // 31 commas

  std::string many = "a";
  for (int i = 0; i < 300; ++i) many += ",a";
  expect_split(many, 30, std::vector<std::string>(30, "a"));

  expect_split(std::string(300, ','), 30, {});
}

TEST_F(Fields, LongTextsEndWithinTheField) {
  // A field has room for 408 bytes of text. After 407 letters the two bytes of 表 do not fit and
  // are dropped together, and the b behind them takes the last byte.
  const struct {
    std::string text;
    std::vector<std::string> fields;
  } cases[] = {
      {std::string(1000, 'a'), {std::string(408, 'a')}},
      {std::string(1000, 'a') + ",b", {std::string(408, 'a'), "b"}},
      {std::string(407, 'a') + sj("表") + "b", {std::string(407, 'a') + "b"}},
      {std::string(406, 'a') + sj("表表"), {std::string(406, 'a') + sj("表")}},
      {std::string(407, 'a') + "\\b", {std::string(407, 'a') + "\\"}},
  };
  for (const auto& c : cases) {
    expect_split(c.text, static_cast<int>(c.fields.size()) - 1, c.fields);
  }
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += sj("表");
  std::string half;
  // 204 characters of two bytes fill the 408 bytes exactly.
  for (int i = 0; i < 204; ++i) half += sj("表");
  expect_split(wide, 0, {half});
}

TEST_F(Fields, ALeadByteAtTheEndIsKeptAlone) {
  // The zero that ends the string must not be taken as the second byte of the character.
  expect_split("ab\x95", 0, {"ab\x95"});
  // The escape passes over it, as over any double-byte character, and is dropped at the end.
  expect_split("\\\x95", 0, {"\x95"});
  expect_split("a,\x95", 1, {"a", "\x95"});
}

}  // namespace
