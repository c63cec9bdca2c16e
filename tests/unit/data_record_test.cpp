// CSV records in the engine's field table, and header names: a CSV row gives the fields that the
// same record written as a data line gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/csv_reader.h"
#include "engine/data/header_names.h"
#include "engine/data/record_fields.h"
#include "tests/unit/layout_test_util.h"

namespace {

struct Source {
  std::string bytes;
  size_t at = 0;
};

ptrdiff_t read_source(void* context, char* buffer, size_t size) {
  auto& s = *static_cast<Source*>(context);
  size_t n = std::min(size, s.bytes.size() - s.at);
  std::copy_n(s.bytes.data() + s.at, n, buffer);
  s.at += n;
  return static_cast<ptrdiff_t>(n);
}

// A reader positioned on the first record of the bytes.
struct OneRecord {
  explicit OneRecord(const std::string& bytes) : source{bytes} {
    reader->open(read_source, &source, InputCharset::kAuto);
    EXPECT_EQ(reader->next(), CsvNext::kRow);
  }
  Source source;
  std::unique_ptr<CsvReader> reader = std::make_unique<CsvReader>();
};

// The CSV form of values: every field quoted, quotes doubled.
std::string csv_line(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ',';
    line += '"';
    for (char c : values[i]) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line + "\r\n";
}

// The data line form of values: commas escaped with a backslash.
std::string data_line_of(const std::vector<std::string>& values) {
  std::string line;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ',';
    for (char c : values[i]) line += c == ',' ? std::string("\\,") : std::string(1, c);
  }
  return line;
}

class RecordFields : public LayoutState {
 protected:
  // The fields as the splitter leaves them, every byte of every field.
  std::vector<std::string> table() const {
    std::vector<std::string> fields;
    for (int f = 0; f < kFieldCount; ++f) fields.emplace_back(prn_data[f], kFieldSize);
    return fields;
  }
};

// Values that a data line can hold too (no backslash before a comma or at the end), with quote
// removal off: the splitter of the data line and the CSV row must leave the same table.
TEST_F(RecordFields, SameFieldsAsTheDataLine) {
  page_format_state.page_format[kQuoteCut] = 0;
  const std::string kanji = sj("品");
  const std::string so = sj("ソ");  // second byte 0x5C
  std::vector<std::string> thirty_one;
  for (int i = 1; i <= 31; ++i) thirty_one.push_back(std::string(1, 'v').append(std::to_string(i)));
  std::vector<std::string> thirty(thirty_one.begin(), thirty_one.end() - 1);
  const std::vector<std::vector<std::string>> records = {
      {"1", "2", "3"},
      {"1"},
      {""},
      {"1", "", "3", ""},
      {"a,b", "c"},
      {"x\"y", "\"q\"z"},
      {so + "," + so, kanji + "x"},
      {"a\\b", "\\\\"},
      {"50%", "a;b"},
      thirty,
      thirty_one,
      {std::string(407, 'a') + kanji + "b" + kanji + "c"},
      {std::string(406, 'a') + kanji + kanji + "z"},
      {std::string(500, 'x'), "after"},
      {"lead at end\x81"},
  };
  for (const auto& values : records) {
    const std::string line = data_line_of(values);
    SCOPED_TRACE(line);
    std::memset(prn_data, 'X', sizeof(char[kFieldSize]) * kFieldCount);
    const int split = split_fields(line.c_str(), prn_data);
    const std::vector<std::string> expected = table();

    OneRecord record(csv_line(values));
    std::memset(prn_data, 'X', sizeof(char[kFieldSize]) * kFieldCount);
    EXPECT_EQ(record_to_fields(*record.reader, nullptr, 0, prn_data[0], kFieldCount, kFieldSize),
              split);
    EXPECT_EQ(table(), expected);
  }
}

// Each record writes over the last one's texts: nothing of a longer earlier record stays.
TEST_F(RecordFields, SuccessiveRecordsLeaveNoOldBytes) {
  page_format_state.page_format[kQuoteCut] = 0;
  const std::vector<std::vector<std::string>> records = {
      {std::string(408, 'a'), "bbbbbbbb", "c", "d"},
      {"x"},
      {"", std::string(300, 'y')},
      {},
      {std::string(30, 'z'),
       "1",
       "2",
       "3",
       "4",
       "5",
       "6",
       "7",
       "8",
       "9",
       "10",
       "11",
       "12",
       "13",
       "14",
       "15",
       "16",
       "17",
       "18",
       "19",
       "20",
       "21",
       "22",
       "23",
       "24",
       "25",
       "26",
       "27",
       "28",
       "29",
       "30",
       "31"},
      {"q", "r"},
  };
  static char csv_table[kFieldCount][kFieldSize];
  std::memset(csv_table, 0, sizeof csv_table);
  for (const auto& values : records) {
    const std::string line = data_line_of(values);
    SCOPED_TRACE(line);
    split_fields(line.c_str(), prn_data);
    OneRecord record(values.empty() ? "\n" : csv_line(values));
    record_to_fields(*record.reader, nullptr, 0, csv_table[0], kFieldCount, kFieldSize);
    for (int f = 0; f < kFieldCount; ++f)
      EXPECT_EQ(std::string(csv_table[f], kFieldSize), std::string(prn_data[f], kFieldSize))
          << "field " << f + 1;
  }
}

// Bytes that mean something on a data line are plain text in a CSV field, and the CSV's own
// quotes are all that is removed, whatever 括弧カット= says.
TEST_F(RecordFields, CsvFieldsArePlainText) {
  const struct {
    std::string csv;
    std::vector<std::string> fields;
    int result;
  } cases[] = {
      {"a\\,b,c\\\n", {"a\\", "b", "c\\"}, 2},
      {"%NAME%,x;comment\n", {"%NAME%", "x;comment"}, 1},
      {"\"\"\"quoted\"\"\",\"a,b\"\n", {"\"quoted\"", "a,b"}, 1},
      {"\"line\nbreak\"\n", {"line break"}, 0},
      {"\n", {""}, 0},
  };
  for (int cut : {0, 1}) {
    page_format_state.page_format[kQuoteCut] = static_cast<int16_t>(cut);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.csv);
      OneRecord record(c.csv);
      EXPECT_EQ(record_to_fields(*record.reader, nullptr, 0, prn_data[0], kFieldCount, kFieldSize),
                c.result);
      for (int f = 0; f < kFieldCount; ++f) {
        const std::string expected = f < static_cast<int>(c.fields.size()) ? c.fields[f] : "";
        EXPECT_EQ(std::string(prn_data[f]), expected) << "field " << f + 1;
      }
    }
  }
}

TEST_F(RecordFields, ColumnsChosenByAMap) {
  OneRecord record("c0,c1,c2\n");
  std::memset(prn_data, 'X', sizeof(char[kFieldSize]) * kFieldCount);
  const int columns[] = {2, -1, 0, 99};
  EXPECT_EQ(record_to_fields(*record.reader, columns, 4, prn_data[0], kFieldCount, kFieldSize), 3);
  const std::vector<std::string> expected = {"c2", "", "c0", ""};
  for (int f = 0; f < kFieldCount; ++f) {
    EXPECT_EQ(std::string(prn_data[f]), f < 4 ? expected[f] : "") << "field " << f + 1;
    EXPECT_EQ(prn_data[f][kFieldSize - 1], 0);
  }
}

TEST(HeaderNames, NamesToColumns) {
  const std::string hinmei = sj("品名");
  const std::string suryo = sj("数量");
  const std::string code = sj("コード");
  const std::string color = sj("色");
  OneRecord header("\xEF\xBB\xBF品名, 数量 ,コード,品名\r\n");
  const struct {
    std::vector<std::string> names;
    std::vector<int> columns;
    int missing;
  } cases[] = {
      {{suryo, hinmei}, {1, 0}, 0},
      {{code}, {2}, 0},
      {{" " + suryo + " "}, {1}, 0},
      {{color, hinmei, "code"}, {-1, 0, -1}, 2},
      {{""}, {-1}, 1},
  };
  for (const auto& c : cases) {
    std::vector<const char*> names;
    for (const auto& n : c.names) names.push_back(n.c_str());
    std::vector<int> columns(names.size(), 7);
    EXPECT_EQ(map_header_names(*header.reader, names.data(), static_cast<int>(names.size()),
                               columns.data()),
              c.missing);
    EXPECT_EQ(columns, c.columns);
  }
}

}  // namespace
