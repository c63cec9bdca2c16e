// The field splitter on a buffer that holds the fields of an earlier record.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/unit/layout_test_util.h"

namespace {

class FieldsAgain : public LayoutState {
 protected:
  // Every field is its text followed by zero bytes only.
  void expect_fields(const std::vector<std::string>& fields) {
    for (int f = 0; f < kFieldCount; ++f) {
      std::string expected = f < static_cast<int>(fields.size()) ? fields[f] : "";
      EXPECT_EQ(std::string(prn_data[f]), expected) << "field " << f + 1;
      for (int i = static_cast<int>(expected.size()); i < kFieldSize; ++i) {
        if (prn_data[f][i] != 0) {
          ADD_FAILURE() << "field " << f + 1 << " byte " << i << " left over";
          break;
        }
      }
    }
  }
};

TEST_F(FieldsAgain, ShorterRecordsLeaveNothingOfLongerOnes) {
  const struct {
    const char* first;
    const char* second;
    std::vector<std::string> fields;
  } cases[] = {
      {"abcdefgh,ijklmnop,qrstuvwx", "ab,c", {"ab", "c"}},
      {"abc,def", "abcdef", {"abcdef"}},
      {"\"quoted text\",x", "\"q\",y", {"q", "y"}},
      {"a\\,b\\,c,dddd", "a\\,b,d", {"a,b", "d"}},
      {"x,y,z,w", "", {}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31",
       "9,8",
       {"9", "8"}},
  };
  page_format_state.page_format[kQuoteCut] = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    split_fields(c.first, prn_data);
    split_fields(c.second, prn_data);
    expect_fields(c.fields);
  }
}

TEST_F(FieldsAgain, AFieldFilledToTheEndIsClearedWhole) {
  std::string full(kFieldSize - 1, 'a');
  split_fields((full + "," + full).c_str(), prn_data);
  // The last byte of each field, which no text reaches, as a stray write could leave it.
  prn_data[0][kFieldSize - 1] = 'X';
  prn_data[1][kFieldSize - 1] = 'X';
  split_fields("b", prn_data);
  expect_fields({"b"});
}

}  // namespace

namespace {

// The splitting rule written out plainly, one byte at a time into cleared fields: a comma ends a
// field, a backslash before it makes it a comma of the text, a backslash before anything else
// stays, a double-byte
// character is copied whole or not at all, each field keeps kFieldSize - 1 bytes, and a field
// that both starts and ends with a quote loses them when the page format's quote cut is 1.
std::vector<std::string> split_plainly(const std::string& text, bool quote_cut) {
  std::vector<std::string> fields(1);
  bool escape = false;
  auto put = [&](char c) {
    if (fields.back().size() < kFieldSize - 1) fields.back() += c;
  };
  auto unquote = [&] {
    std::string& f = fields.back();
    if (quote_cut && f.size() >= 1 && f.front() == '"' && f.back() == '"')
      f = f.size() < 2 ? "" : f.substr(1, f.size() - 2);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      if (i + 1 == text.size()) {
        put(text[i]);
        break;
      }
      if (fields.back().size() + 2 <= kFieldSize - 1) fields.back() += text.substr(i, 2);
      ++i;
      continue;
    }
    if (b == '\\' && !escape) {
      escape = true;
    } else if (b == ',' && !escape) {
      unquote();
      if (fields.size() == kFieldCount) return fields;
      fields.emplace_back();
    } else {
      if (escape && b != ',') put('\\');
      put(text[i]);
      escape = false;
    }
  }
  unquote();
  return fields;
}

// Records drawn from the bytes the splitter treats apart (commas, backslashes, quotes, lead bytes
// whose second byte is a comma or a backslash) and long runs that fill a field.
std::string random_record(std::mt19937& random) {
  static const char* const kPieces[] = {
      ",", ",", "\\", "\"", "a", "bc", "\x95\x5C", "\x83\x2C", "\x81", " ", "xyz,",
  };
  std::string record;
  const int pieces = static_cast<int>(random() % 60);
  for (int i = 0; i < pieces; ++i) {
    if (random() % 40 == 0) {
      record += std::string(300 + random() % 200, 'L');
    } else {
      record += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
    }
  }
  return record;
}

TEST_F(FieldsAgain, EachRecordSplitsAsThePlainRuleSaysWhateverCameBefore) {
  std::mt19937 random(20240611);
  for (int quote_cut = 0; quote_cut <= 1; ++quote_cut) {
    page_format_state.page_format[kQuoteCut] = static_cast<int16_t>(quote_cut);
    for (int n = 0; n < 3000; ++n) {
      const std::string record = random_record(random);
      SCOPED_TRACE(record);
      const std::vector<std::string> expected = split_plainly(record, quote_cut == 1);
      EXPECT_EQ(split_fields(record.c_str(), prn_data), static_cast<int>(expected.size()) - 1);
      expect_fields(expected);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
