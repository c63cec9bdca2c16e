// A streaming reader of CSV files as spreadsheets write them (RFC 4180): one record at a time from
// a byte source, its fields as Shift-JIS byte strings. Memory stays the same however many rows the
// file has: the reader holds one input block and the fields of one record.
//
// Syntax:
// - Fields are separated by commas; a record ends at a line end (LF, CR LF or a lone CR) outside
//   quotes, or at the end of the source (a last line without a line end is a record).
// - A field that starts with a double quote is quoted: commas and line ends inside it belong to
//   the field, "" stands for one double quote, and the next lone quote closes it. Anything but a
//   comma or a line end after the closing quote is a fault (kTextAfterQuote); a quote still open
//   at the end of the source is a fault (kUnclosedQuote).
// - A quote inside a field that did not start with one is an ordinary byte (a"b is a"b).
// - An empty line is a record of one empty field; a source that ends right after a line end has
//   no record after it, and an empty source has none at all.
// - A line break inside a quoted field (LF, CR LF or CR) reads as one blank (kSpace, the default)
//   or as the bytes of the file (kKeep).
//
// Rows are numbered as a spreadsheet numbers them: record n is row n (a header is row 1), and a
// record whose quoted fields span several lines of the file is still one row. Faults also carry
// the line of the file (from 1) where they were found.
//
// Character set: one decision per source, as for definition files (platform/utf8_input.h). With
// MOK_CHARSET=auto a source that starts with the UTF-8 byte order mark, or whose bytes are valid
// UTF-8 with at least one multi-byte sequence (judged on the first 64 KB, or on a whole regular
// file: open_descriptor), is UTF-8 and is converted to Shift-JIS as it
// is read (the mark skipped); any other source is Shift-JIS and its bytes are kept. A UTF-8
// character with no Shift-JIS form is a fault (kNoShiftJis) naming its row, column and code point;
// bytes that stop being UTF-8 later in the source are a fault (kNotUtf8). A Shift-JIS lead byte
// never takes a comma, quote or line end as its second byte: those keep their meaning.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/utf8_input.h"

// Columns kept of a record; later columns are counted (column_count) but not kept.
constexpr int kCsvColumnLimit = 256;
// Bytes kept of a field, in Shift-JIS. A character that no longer fits is dropped whole, a later
// single byte that still fits is kept (as the engine's field splitter cuts a field).
constexpr int kCsvFieldLimit = 1024;
// Bytes read from the source at a time; the first block, filled up to kCharsetWindow, decides
// the character set.
constexpr size_t kCsvBlockSize = kCharsetWindow;

// A byte source: stores up to `size` bytes at `buffer`; returns how many, 0 at the end, -1 when
// reading failed.
using CsvSource = ptrdiff_t (*)(void* context, char* buffer, size_t size);

enum class CsvCharset { kSjis, kUtf8 };
enum class CsvBreaks { kSpace, kKeep };
enum class CsvNext { kRow, kEnd, kFault };

enum class CsvFault {
  kNone,
  kUnclosedQuote,   // a quoted field still open at the end of the source
  kTextAfterQuote,  // a byte other than a comma or a line end after a closing quote
  kNoShiftJis,      // a UTF-8 character without a Shift-JIS form (code_point)
  kNotUtf8,         // bytes that are no UTF-8 in a source read as UTF-8 (bytes)
  kReadFailed,      // the source reported a failure
};

// What went wrong, and where.
struct CsvProblem {
  CsvFault fault = CsvFault::kNone;
  int64_t row = 0;         // the record's row, from 1
  int64_t line = 0;        // the line of the file, from 1; for kUnclosedQuote the line of the quote
  int column = 0;          // the field, from 1 (0 for kReadFailed)
  int32_t code_point = 0;  // kNoShiftJis
  unsigned char bytes[4] = {};  // kNotUtf8: the bytes that did not form a character
  int byte_count = 0;
};

// One reader per source being read. It holds its block and one record's fields (about 330 KB), so
// it belongs in static storage or on the heap, not on the stack.
class CsvReader {
 public:
  CsvReader() = default;
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Starts reading a new source with the character set setting (usually input_charset_setting()).
  // The source is read lazily, from the first next() on.
  void open(CsvSource source, void* context, InputCharset setting);
  // As open, reading a file descriptor to its end (read(2), interrupted reads retried). With the
  // setting auto, a regular file is judged on all its bytes from the descriptor's offset on, read
  // once ahead (a UTF-8 file whose first 64 KB are ASCII is still UTF-8, and a Shift-JIS file
  // whose start looks like UTF-8 is still Shift-JIS); a pipe or device on its first 64 KB. The
  // descriptor stays open and belongs to the caller.
  void open_descriptor(int fd, InputCharset setting);
  // How line breaks inside quoted fields read from now on.
  void set_breaks(CsvBreaks breaks) { breaks_ = breaks; }

  // Reads the next record. kRow: the fields below hold it. kEnd: the source ended. kFault:
  // problem() says what and where; every later call gives kFault again.
  CsvNext next();

  // The fields of the last record read, each zero-terminated (a field may hold a zero byte of
  // the file before its end); an index past field_count() gives an empty field.
  int field_count() const { return kept_; }
  int column_count() const { return columns_; }
  const char* field(int i) const;
  size_t field_length(int i) const;
  // The row of the last record read (from 1) and the line of the file where it starts.
  int64_t row() const { return row_; }
  int64_t line() const { return record_line_; }
  // The character set decided for the source; meaningful after the first next().
  CsvCharset charset() const { return charset_; }
  const CsvProblem& problem() const { return problem_; }

 private:
  int take_byte();
  bool fill();
  void decide_charset();
  void judge_file(int fd);
  void start_field();
  void put_byte(unsigned char b);
  void take_plain_run();
  void put_char(const unsigned char* bytes, int n);
  void end_field();
  bool feed_utf8(unsigned char b);
  bool fault(CsvFault kind, int64_t line);
  void count_line_end();

  CsvSource source_ = nullptr;
  void* context_ = nullptr;
  int descriptor_ = -1;  // the source of open_descriptor
  InputCharset setting_ = InputCharset::kAuto;
  CsvBreaks breaks_ = CsvBreaks::kSpace;
  CsvCharset charset_ = CsvCharset::kSjis;
  bool decided_ = false;
  bool judged_ = false;       // a regular file was judged whole (open_descriptor)
  bool judged_utf8_ = false;  // and found UTF-8
  bool source_ended_ = false;
  bool failed_ = false;

  char block_[kCsvBlockSize];
  size_t block_used_ = 0;
  size_t block_next_ = 0;

  int64_t row_ = 0;
  int64_t line_ = 1;         // the line of the file being read
  int64_t record_line_ = 0;  // the line where the last record started
  bool cr_pending_ = false;  // a CR just ended a line; an LF right after it is the same line end
  CsvProblem problem_;

  // The record being read.
  int columns_ = 0;
  int kept_ = 0;
  int pending_lead_ = -1;  // a Shift-JIS lead byte waiting for its second byte
  unsigned char sequence_[4] = {};
  int sequence_have_ = 0;
  int sequence_length_ = 0;
  char fields_[kCsvColumnLimit][kCsvFieldLimit + 1];
  uint16_t lengths_[kCsvColumnLimit] = {};
};
