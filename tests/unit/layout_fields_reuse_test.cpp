// The field splitter on a buffer that holds the fields of an earlier record.
#include <gtest/gtest.h>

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
