// The CSV reader: RFC 4180 records, row numbers, faults and the character set of a file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/csv_reader.h"
#include "gtest/gtest.h"
#include "tests/unit/platform_test_util.h"
#include "tests/unit/sjis_literal.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Bytes handed out at most `piece` at a time, so records and characters cross block ends.
struct Source {
  std::string bytes;
  // Upper limit for one call of read_source; a call may give less when the reader's buffer or the
  // remaining bytes are smaller.
  size_t piece;
  size_t at = 0;
  size_t fail_at = std::string::npos;  // report a failure once this many bytes were given
};

// The read callback handed to CsvReader: it returns the number of bytes copied, 0 at the end of
// the source and -1 for a failure. The failure is tested before copying, so the call that reaches
// fail_at still succeeds and the next one fails.
ptrdiff_t read_source(void* context, char* buffer, size_t size) {
  auto& s = *static_cast<Source*>(context);
  if (s.at >= s.fail_at) return -1;
  // The remaining length is one of the three limits, so n becomes 0 once everything was given,
  // which is the end of the source.
  size_t n = std::min({size, s.piece, s.bytes.size() - s.at});
  std::copy_n(s.bytes.data() + s.at, n, buffer);
  s.at += n;
  return static_cast<ptrdiff_t>(n);
}

// All that one pass over a source yields: the good records with their row and line numbers, how
// the pass stopped, and the character set the reader settled on. The problem has a meaning for the
// tests only when last is kFault.
struct Result {
  Rows rows;
  std::vector<int64_t> row_numbers;
  std::vector<int64_t> lines;
  CsvNext last = CsvNext::kEnd;
  CsvProblem problem;
  CsvCharset charset = CsvCharset::kSjis;
};

// Reads records until next() returns something other than a row, and then calls it once more to
// see that the answer does not change. The default piece of 1 MB hands over a source of up to that
// size as fast as the reader asks for it.
Result read_all(const std::string& bytes, size_t piece = 1 << 20,
                InputCharset setting = InputCharset::kAuto, CsvBreaks breaks = CsvBreaks::kSpace) {
  auto reader = std::make_unique<CsvReader>();
  Source source{bytes, piece};
  reader->open(read_source, &source, setting);
  reader->set_breaks(breaks);
  Result result;
  while ((result.last = reader->next()) == CsvNext::kRow) {
    std::vector<std::string> row;
    // The fields are copied with their lengths, so a zero byte inside a field survives, and before
    // the next call of next() moves the reader to another record.
    for (int i = 0; i < reader->field_count(); ++i)
      row.emplace_back(reader->field(i), reader->field_length(i));
    result.rows.push_back(row);
    result.row_numbers.push_back(reader->row());
    result.lines.push_back(reader->line());
  }
  result.problem = reader->problem();
  result.charset = reader->charset();
  // A fault or the end stays.
  EXPECT_EQ(reader->next(), result.last);
  return result;
}

// Every piece size gives the same records as reading the source whole.
constexpr size_t kPieces[] = {1, 2, 3, 7, 1 << 20};

// The first 64 KB of a source are read at once, whatever the pieces, to decide its character set.
// A source read in pieces therefore starts here with one row of 64 KB, so that its own bytes
// arrive in pieces; that row is taken off the result again, row and line numbers included.
constexpr size_t kPadBytes = 65536;

Result read_in_pieces(const std::string& bytes, size_t piece) {
  // Pieces of this size do not split the short sources of the tables, so the padding would add
  // nothing.
  if (piece >= (1 << 20)) return read_all(bytes, piece);
  // 65535 letters and one LF make exactly 65536 bytes, so the first byte of the case is the first
  // one after the block that is read at once.
  Result r = read_all(std::string(kPadBytes - 1, 'p') + "\n" + bytes, piece);
  EXPECT_GE(r.rows.size(), 1u);
  // EXPECT_GE does not stop the function, so an empty result has to leave here before rows[0] is
  // touched.
  if (r.rows.empty()) return r;
  // The padding row is far longer than a field may be and comes back cut to the limit.
  EXPECT_EQ(r.rows[0][0], std::string(kCsvFieldLimit, 'p'));
  r.rows.erase(r.rows.begin());
  r.row_numbers.erase(r.row_numbers.begin());
  r.lines.erase(r.lines.begin());
  for (auto& n : r.row_numbers) --n;
  for (auto& n : r.lines) --n;
  // The position of a fault shifts in the same way. Its column stays, because columns are counted
  // within the record.
  if (r.last == CsvNext::kFault) {
    --r.problem.row;
    --r.problem.line;
  }
  return r;
}

// Each case must give the same records for every piece size and end with kEnd, so a CRLF, a
// doubled quote or a closing quote is also met with its two bytes in different reads.
TEST(CsvReader, Rfc4180Records) {
  const struct {
    const char* what;
    std::string bytes;
    Rows rows;
  } cases[] = {
      {"plain fields, LF", "a,b,c\n", {{"a", "b", "c"}}},
      {"CRLF line ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"last line without a line end", "a,b\nc", {{"a", "b"}, {"c"}}},
      {"lone CR line ends", "a\rb\r", {{"a"}, {"b"}}},
      {"mixed line ends", "a\r\nb\nc\rd", {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"comma inside quotes", "\"a,b\",c\n", {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
      {"a quote alone", "\"\"\"\"\n", {{"\""}}},
      {"empty quoted field", "x,\"\"\n", {{"x", ""}}},
      {"quoted field ends the source", "\"a\"", {{"a"}}},
      {"LF inside quotes is one blank", "\"line1\nline2\",x\n", {{"line1 line2", "x"}}},
      {"CRLF inside quotes is one blank", "\"l1\r\nl2\"\r\n", {{"l1 l2"}}},
      {"CR inside quotes is one blank", "\"l1\rl2\"\n", {{"l1 l2"}}},
      {"two line breaks are two blanks", "\"a\n\r\nb\"\n", {{"a  b"}}},
      {"empty fields", "a,,c\n,\n", {{"a", "", "c"}, {"", ""}}},
      {"trailing comma", "a,\n", {{"a", ""}}},
      {"empty line is one empty field", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"empty line with CRLF", "\r\n", {{""}}},
      {"empty source", "", {}},
      {"quote inside an unquoted field", "a\"b,c\"\n", {{"a\"b", "c\""}}},
      {"blanks are kept", " a , b \n", {{" a ", " b "}}},
      {"a blank before a quote makes no quoted field", " \"a\",b\n", {{" \"a\"", "b"}}},
      {"engine syntax is plain text", "a;b,%X%,c\\d,\\,e\n", {{"a;b", "%X%", "c\\d", "\\", "e"}}},
      {"zero byte inside a field", std::string("a\0b,c\n", 6), {{std::string("a\0b", 3), "c"}}},
  };
  for (const auto& c : cases) {
    for (size_t piece : kPieces) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      Result r = read_in_pieces(c.bytes, piece);
      EXPECT_EQ(r.last, CsvNext::kEnd);
      EXPECT_EQ(r.rows, c.rows);
    }
  }
}

// With kKeep a line break inside quotes stays in the field byte for byte, where the default
// setting turns it into a blank.
TEST(CsvReader, LineBreaksKeptWhenAsked) {
  const struct {
    std::string bytes;
    std::string field;
  } cases[] = {
      {"\"l1\r\nl2\"\r\n", "l1\r\nl2"},
      {"\"l1\nl2\"\n", "l1\nl2"},
      {"\"l1\rl2\"", "l1\rl2"},
  };
  for (const auto& c : cases) {
    for (size_t piece : kPieces) {
      // read_in_pieces has no parameter for the breaks, so the test pads by itself: 70000 letters
      // go past the first 64 KB and the quoted field still arrives in pieces.
      Result r = read_all(std::string(70000, 'p') + "\n" + c.bytes, piece, InputCharset::kAuto,
                          CsvBreaks::kKeep);
      // Two rows, the padding and the case: the break inside the quotes must not end the record.
      ASSERT_EQ(r.rows.size(), 2u);
      r.rows.erase(r.rows.begin());
      EXPECT_EQ(r.rows[0], std::vector<std::string>{c.field});
    }
  }
}

// A record that spans lines of the file is one row, as a spreadsheet shows it.
TEST(CsvReader, RowsCountRecordsAndLinesCountTheFile) {
  for (size_t piece : kPieces) {
    Result r = read_in_pieces("h1,h2\r\n\"x\r\ny\",z\r\n\"p\n\nq\"\nlast\n", piece);
    EXPECT_EQ(r.row_numbers, (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(r.lines, (std::vector<int64_t>{1, 2, 4, 7}));
  }
}

TEST(CsvReader, FaultsNameRowLineAndColumn) {
  const struct {
    const char* what;
    std::string bytes;
    CsvFault fault;
    int64_t row;
    int64_t line;
    int column;
    size_t good_rows;  // records read before the fault
  } cases[] = {
      {"unclosed quote at the end", "a\n\"open\n", CsvFault::kUnclosedQuote, 2, 2, 1, 1},
      {"unclosed quote, later column", "a,b\nc,\"x\ny\nz", CsvFault::kUnclosedQuote, 2, 2, 2, 1},
      {"unclosed quote after a multi-line record", "\"a\nb\"\nc,\"d", CsvFault::kUnclosedQuote, 2,
       3, 2, 1},
      {"text after the closing quote", "\"a\"b\n", CsvFault::kTextAfterQuote, 1, 1, 1, 0},
      {"a blank after the closing quote", "x\ny,\"a\" \n", CsvFault::kTextAfterQuote, 2, 2, 2, 1},
      {"text after quote after a multi-line record", "\"a\nb\"\nc,\"d\"e\n",
       CsvFault::kTextAfterQuote, 2, 3, 2, 1},
      {"text after a quote on the field's second line", "\"a\nb\"c\n", CsvFault::kTextAfterQuote, 1,
       2, 1, 0},
  };
  for (const auto& c : cases) {
    for (size_t piece : kPieces) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      Result r = read_in_pieces(c.bytes, piece);
      EXPECT_EQ(r.last, CsvNext::kFault);
      EXPECT_EQ(r.problem.fault, c.fault);
      EXPECT_EQ(r.problem.row, c.row);
      EXPECT_EQ(r.problem.line, c.line);
      EXPECT_EQ(r.problem.column, c.column);
      // The records before the fault have been handed out as usual; the faulty one is not among
      // them.
      EXPECT_EQ(r.rows.size(), c.good_rows);
    }
  }
}

TEST(CsvReader, CharacterSetOfTheFile) {
  // Fields come out in Shift-JIS even when the file is UTF-8, so the expected values are converted
  // from the UTF-8 literals of this source.
  const std::string hinmei = utf8_to_sjis("品名");
  // In Shift-JIS these characters are 83 5C and 95 5C. Neither 83 nor 95 can start a UTF-8
  // sequence, so the automatic choice falls on Shift-JIS, and the 5C must stay the second half of
  // its character.
  const std::string so_hyo = utf8_to_sjis("ソ") + "," + utf8_to_sjis("表");
  const struct {
    const char* what;
    std::string bytes;
    InputCharset setting;
    CsvCharset charset;
    Rows rows;
  } cases[] = {
      {"UTF-8 with a byte order mark",
       "\xEF\xBB\xBF\"品名\",x\n",
       InputCharset::kAuto,
       CsvCharset::kUtf8,
       {{hinmei, "x"}}},
      {"UTF-8 without a mark",
       "品名,ｱ\r\n",
       InputCharset::kAuto,
       CsvCharset::kUtf8,
       {{hinmei, "\xB1"}}},
      {"a mark alone before ASCII",
       "\xEF\xBB\xBF"
       "a,b\n",
       InputCharset::kAuto,
       CsvCharset::kUtf8,
       {{"a", "b"}}},
      {"Shift-JIS whose second bytes are backslashes",
       so_hyo + "\n",
       InputCharset::kAuto,
       CsvCharset::kSjis,
       {{utf8_to_sjis("ソ"), utf8_to_sjis("表")}}},
      {"Shift-JIS set: UTF-8 bytes kept",
       "品\n",
       InputCharset::kSjis,
       CsvCharset::kSjis,
       {{"\xE5\x93\x81"}}},
      {"Shift-JIS set: a mark is kept",
       "\xEF\xBB\xBF"
       "a\n",
       InputCharset::kSjis,
       CsvCharset::kSjis,
       {{"\xEF\xBB\xBF"
         "a"}}},
      {"UTF-8 set: ASCII", "a,b\n", InputCharset::kUtf8, CsvCharset::kUtf8, {{"a", "b"}}},
      {"a lead byte does not take a comma",
       "\x81,a\n",
       InputCharset::kAuto,
       CsvCharset::kSjis,
       {{"\x81", "a"}}},
      {"a lead byte does not take a quote",
       "\"\x81\",a\n",
       InputCharset::kAuto,
       CsvCharset::kSjis,
       {{"\x81", "a"}}},
  };
  for (const auto& c : cases) {
    for (size_t piece : kPieces) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      // The source is read without padding here: 64 KB of ASCII in front would fill the block that
      // decides the set, and the bytes of the case would no longer count.
      Result r = read_all(c.bytes, piece, c.setting);
      EXPECT_EQ(r.last, CsvNext::kEnd);
      EXPECT_EQ(r.charset, c.charset);
      EXPECT_EQ(r.rows, c.rows);
    }
  }
}

TEST(CsvReader, CharactersThatDoNotConvert) {
  // Past the first 64 KB, which decide the set, a file stops being UTF-8.
  std::string late = "品\n";
  // 40000 lines of 4 bytes are 160000 bytes, well past the first 64 KB. With the line before them
  // and the one after, the bad record is row 40002.
  for (int i = 0; i < 40000; ++i) late += "a,b\n";
  // 95 cannot start a UTF-8 sequence, so it is reported alone, without the 5C that belongs to it
  // in Shift-JIS.
  late += "c,\x95\x5C\n";
  const struct {
    const char* what;
    std::string bytes;
    InputCharset setting;
    CsvFault fault;
    int64_t row;
    int column;
    int32_t code_point;
    std::string bytes_seen;
  } cases[] = {
      {"no Shift-JIS form", "品,x\ny,é\n", InputCharset::kAuto, CsvFault::kNoShiftJis, 2, 2, 0xE9,
       ""},
      {"no Shift-JIS form beyond U+FFFF", "品\n\"a\nb\",😀\n", InputCharset::kAuto,
       CsvFault::kNoShiftJis, 2, 2, 0x1F600, ""},
      {"stops being UTF-8", late, InputCharset::kAuto, CsvFault::kNotUtf8, 40002, 2, 0, "\x95"},
      {"UTF-8 set, Shift-JIS bytes", "a,\x95\x5C\n", InputCharset::kUtf8, CsvFault::kNotUtf8, 1, 2,
       0, "\x95"},
      {"sequence cut by a comma", "品,\xE5\x93,x\n", InputCharset::kUtf8, CsvFault::kNotUtf8, 1, 2,
       0, "\xE5\x93"},
      {"sequence cut by the end", "品,\xE5\x93", InputCharset::kUtf8, CsvFault::kNotUtf8, 1, 2, 0,
       "\xE5\x93"},
      {"overlong form", "品,\xC0\xAF\n", InputCharset::kUtf8, CsvFault::kNotUtf8, 1, 2, 0, "\xC0"},
      {"surrogate", "品,\xED\xA0\x80\n", InputCharset::kUtf8, CsvFault::kNotUtf8, 1, 2, 0,
       "\xED\xA0\x80"},
  };
  for (const auto& c : cases) {
    // The short sources fit in the first block whatever the pieces; for the long one, pieces of
    // one byte bring 95 and 5C in separate reads.
    for (size_t piece : {size_t{1}, size_t{5}, size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      Result r = read_all(c.bytes, piece, c.setting);
      EXPECT_EQ(r.last, CsvNext::kFault);
      EXPECT_EQ(r.problem.fault, c.fault);
      EXPECT_EQ(r.problem.row, c.row);
      EXPECT_EQ(r.problem.column, c.column);
      // The code point is compared only for a character that was decoded but has no Shift-JIS
      // form; bytes that are not UTF-8 have none to name.
      if (c.fault == CsvFault::kNoShiftJis) {
        EXPECT_EQ(r.problem.code_point, c.code_point);
      }
      if (c.fault == CsvFault::kNotUtf8) {
        // The bytes are taken by their count. It depends on how far the sequence got: one for C0,
        // two for the cut E5 93 and three for the surrogate.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.problem.bytes),
                              static_cast<size_t>(r.problem.byte_count)),
                  c.bytes_seen);
      }
    }
  }
}

// A field longer than the reader keeps is cut as the field splitter cuts: a character that does
// not fit is dropped whole, a later single byte that fits is kept.
TEST(CsvReader, LongFieldsAndManyColumns) {
  const std::string kanji = utf8_to_sjis("品");
  // After 1023 letters one byte is left of 1024. The two-byte kanji does not fit and is dropped
  // whole, b takes the last byte, and the second kanji and c find no room.
  Result r = read_all(std::string(1023, 'a') + kanji + "b" + kanji + "c\n", 3);
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][0], std::string(1023, 'a') + "b");

  std::string wide;
  // The fields hold their own index, 0 to 299, so the text of a field shows which column it came
  // from.
  for (int i = 0; i < 300; ++i) wide += std::to_string(i) + (i < 299 ? "," : "\n");
  auto reader = std::make_unique<CsvReader>();
  Source source{wide + "x\n", 1 << 20};
  reader->open(read_source, &source, InputCharset::kAuto);
  ASSERT_EQ(reader->next(), CsvNext::kRow);
  // column_count tells how many columns the record has, field_count how many were kept. The last
  // kept field reads 255, so the limit is 256 columns, and asking for the one after it gives an
  // empty string.
  EXPECT_EQ(reader->column_count(), 300);
  EXPECT_EQ(reader->field_count(), kCsvColumnLimit);
  EXPECT_STREQ(reader->field(kCsvColumnLimit - 1), "255");
  EXPECT_STREQ(reader->field(kCsvColumnLimit), "");
  // A short record after the wide one: the counts start over, and field 1 must be empty rather
  // than hold the 1 of the record before.
  ASSERT_EQ(reader->next(), CsvNext::kRow);
  EXPECT_EQ(reader->column_count(), 1);
  EXPECT_STREQ(reader->field(0), "x");
  EXPECT_STREQ(reader->field(1), "");
}

TEST(CsvReader, SourceFailure) {
  auto reader = std::make_unique<CsvReader>();
  // Three reads of 2 bytes reach the limit of 6, and the fourth reports the failure. The complete
  // first record is not handed out either.
  Source source{"a,b\nc,d\n", 2, 0, 6};
  reader->open(read_source, &source, InputCharset::kAuto);
  // The first 64 KB are read before anything: the failure comes at once.
  EXPECT_EQ(reader->next(), CsvNext::kFault);
  EXPECT_EQ(reader->problem().fault, CsvFault::kReadFailed);
}

TEST(CsvReader, ReadsADescriptor) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const std::string bytes = "\xEF\xBB\xBF品名,\"a\r\nb\"\r\n1,2";
  // These few bytes fit in the pipe's buffer, so they can be written before anyone reads and no
  // second process is needed.
  ASSERT_EQ(write(pipe_fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  // The reader sees the end of a pipe only when no write end is open; with this one left open it
  // would wait for more bytes.
  close(pipe_fds[1]);
  auto reader = std::make_unique<CsvReader>();
  reader->open_descriptor(pipe_fds[0], InputCharset::kAuto);
  ASSERT_EQ(reader->next(), CsvNext::kRow);
  EXPECT_EQ(reader->charset(), CsvCharset::kUtf8);
  EXPECT_EQ(std::string(reader->field(0)), utf8_to_sjis("品名"));
  EXPECT_STREQ(reader->field(1), "a b");
  // The last record has no line end and still counts as a row.
  ASSERT_EQ(reader->next(), CsvNext::kRow);
  EXPECT_STREQ(reader->field(1), "2");
  EXPECT_EQ(reader->next(), CsvNext::kEnd);
  close(pipe_fds[0]);
}

// A regular file is judged on all its bytes, a pipe on its first 64 KB.
TEST(CsvReader, ARegularFileIsJudgedWhole) {
  // Both beginnings are longer than 64 KB, so the bytes that decide the case lie outside the block
  // by which a pipe is judged.
  const std::string ascii_start = std::string(70000, 'a') + "\n";
  const std::string utf8_start = "品\n" + std::string(70000, 'a') + "\n";
  const struct {
    const char* what;
    std::string bytes;
    CsvCharset file;
    CsvCharset pipe;
    std::string last_field;  // of the file
  } cases[] = {
      {"UTF-8 after 64 KB of ASCII", ascii_start + "x,品名\n", CsvCharset::kUtf8, CsvCharset::kSjis,
       utf8_to_sjis("品名")},
      {"Shift-JIS after 64 KB of UTF-8", utf8_start + "x,\x95\x5C\n", CsvCharset::kSjis,
       CsvCharset::kUtf8, "\x95\x5C"},
      // 品 starts at the last byte of the first block; the window alone cannot tell.
      {"UTF-8 cut at a block end", std::string(65534, 'a') + "\n品名\n", CsvCharset::kUtf8,
       CsvCharset::kSjis, utf8_to_sjis("品名")},
      {"ends inside a sequence", utf8_start + "x,\xE5\x93", CsvCharset::kSjis, CsvCharset::kUtf8,
       "\xE5\x93"},
      {"ASCII only", ascii_start + "x,y\n", CsvCharset::kSjis, CsvCharset::kSjis, "y"},
  };
  platform_test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = dir.path("data.csv");
    platform_test::write_file(name, c.bytes);
    const int fd = open(name.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    auto reader = std::make_unique<CsvReader>();
    reader->open_descriptor(fd, InputCharset::kAuto);
    std::string last;
    CsvNext next;
    // Keeps a copy of the last field of each record; after the loop it belongs to the last record
    // of the file.
    while ((next = reader->next()) == CsvNext::kRow)
      last = reader->field(reader->field_count() - 1);
    close(fd);
    EXPECT_EQ(next, CsvNext::kEnd);
    EXPECT_EQ(reader->charset(), c.file);
    EXPECT_EQ(last, c.last_field);

    // The same bytes through a pipe are judged on their first 64 KB.
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // The sources are larger than the 64 KB a Linux pipe holds by default, so a single process
    // would block in write before it came to read. The child writes while the parent reads.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // If the child kept its own read end, its write could go on blocking after the parent had
      // closed the other one.
      close(pipe_fds[0]);
      const ssize_t w = write(pipe_fds[1], c.bytes.data(), c.bytes.size());
      // _exit leaves without the exit handlers and output buffers that the child inherited from
      // the test program.
      _exit(w == static_cast<ssize_t>(c.bytes.size()) ? 0 : 1);
    }
    // The parent's copy of the write end must go too, or the pipe would never end for the reader.
    close(pipe_fds[1]);
    // The same reader is opened a second time, so nothing of the file's character set may carry
    // over.
    reader->open_descriptor(pipe_fds[0], InputCharset::kAuto);
    // The result of the last call is not checked: where the pipe was taken for UTF-8 and Shift-JIS
    // bytes follow, the reading stops with a fault, and only the chosen set matters here.
    while (reader->next() == CsvNext::kRow) {
    }
    // Closed before the wait, so that a child still writing fails instead of blocking while the
    // parent waits for it.
    close(pipe_fds[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(reader->charset(), c.pipe);
  }
}

}  // namespace
