// The CSV reader: a byte-at-a-time state machine over one input block.
#include "engine/data/csv_reader.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "text/sjis.h"

namespace {

constexpr int kEndOfSource = -1;
constexpr int kSourceFailed = -2;

// Where the reader stands inside a record.
enum class State {
  kFieldStart,  // nothing of the field read yet
  kUnquoted,    // inside a field that did not start with a quote
  kQuoted,      // inside a quoted field
  kQuoteSeen,   // a quote inside a quoted field: "" goes on, anything else has closed the field
};

ptrdiff_t read_descriptor(void* context, char* buffer, size_t size) {
  const int fd = *static_cast<int*>(context);
  for (;;) {
    ssize_t r = ::read(fd, buffer, size);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

// Bytes that a field takes as they stand, one table per character set: not a comma, quote or
// line end, not a Shift-JIS lead byte (it pairs with the next byte) and, in UTF-8, not a byte of a
// multi-byte sequence.
struct PlainBytes {
  bool sjis[256];
  bool utf8[256];
  PlainBytes() : sjis(), utf8() {
    for (int b = 0; b < 256; ++b) {
      const bool syntax = b == ',' || b == '"' || b == '\r' || b == '\n';
      sjis[b] = !syntax && !is_lead_byte(static_cast<unsigned char>(b));
      utf8[b] = !syntax && b < 0x80;
    }
  }
};
const PlainBytes kPlain;

bool is_line_end(int c) {
  return c == '\n' || c == '\r';
}

}  // namespace

void CsvReader::open(CsvSource source, void* context, InputCharset setting) {
  source_ = source;
  context_ = context;
  setting_ = setting;
  decided_ = false;
  source_ended_ = false;
  failed_ = false;
  charset_ = CsvCharset::kSjis;
  block_used_ = 0;
  block_next_ = 0;
  row_ = 0;
  line_ = 1;
  record_line_ = 0;
  cr_pending_ = false;
  problem_ = CsvProblem{};
  columns_ = 0;
  kept_ = 0;
  pending_lead_ = -1;
  sequence_have_ = 0;
  sequence_length_ = 0;
  judged_ = false;
  judged_utf8_ = false;
}

void CsvReader::open_descriptor(int fd, InputCharset setting) {
  descriptor_ = fd;
  open(read_descriptor, &descriptor_, setting);
  struct stat st;
  if (setting == InputCharset::kAuto && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) judge_file(fd);
}

// Judges a regular file on all its bytes from the descriptor's offset on, a block at a time (a
// sequence cut by the end of a block is carried into the next), without moving the offset.
void CsvReader::judge_file(int fd) {
  off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0) return;
  auto* bytes = reinterpret_cast<unsigned char*>(block_);
  bool first = true;
  bool bom = false;
  bool high = false;
  bool valid = true;
  size_t carry = 0;
  while (valid) {
    ssize_t r = pread(fd, block_ + carry, kCsvBlockSize - carry, at);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return;  // left to the first 64 KB
    if (r == 0) break;
    at += r;
    const size_t n = carry + static_cast<size_t>(r);
    if (first) bom = starts_with_utf8_bom(bytes, n);
    first = false;
    // The bytes of a sequence that the block's end may have cut wait for the next block.
    size_t cut = n;
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
      const unsigned char b = bytes[n - back];
      if (utf8_continuation(b)) continue;
      if (utf8_sequence_length(b) > static_cast<int>(back)) cut = n - back;
      break;
    }
    if (has_high_byte(block_, cut)) {
      high = true;
      valid = looks_like_utf8(bytes, cut, true);
    }
    carry = n - cut;
    std::memmove(block_, block_ + cut, carry);
  }
  if (carry > 0) valid = false;  // the file ends inside a sequence
  judged_ = true;
  judged_utf8_ = bom || (valid && high);
}

const char* CsvReader::field(int i) const {
  return i >= 0 && i < kept_ ? fields_[i] : "";
}

size_t CsvReader::field_length(int i) const {
  return i >= 0 && i < kept_ ? lengths_[i] : 0;
}

bool CsvReader::fill() {
  if (source_ended_) return false;
  block_used_ = 0;
  block_next_ = 0;
  while (block_used_ == 0) {
    ptrdiff_t r = source_(context_, block_, kCsvBlockSize);
    if (r < 0) {
      failed_ = true;
      return false;
    }
    if (r == 0) {
      source_ended_ = true;
      return false;
    }
    block_used_ = static_cast<size_t>(r);
  }
  return true;
}

void CsvReader::decide_charset() {
  decided_ = true;
  // The first block is filled up to the window, as far as the source goes.
  while (block_used_ < kCharsetWindow && !source_ended_) {
    ptrdiff_t r = source_(context_, block_ + block_used_, kCsvBlockSize - block_used_);
    if (r < 0) {
      failed_ = true;
      return;
    }
    if (r == 0) source_ended_ = true;
    block_used_ += static_cast<size_t>(r);
  }
  if (setting_ == InputCharset::kSjis) return;
  auto* bytes = reinterpret_cast<const unsigned char*>(block_);
  const bool bom = starts_with_utf8_bom(bytes, block_used_);
  if (judged_) {
    if (judged_utf8_) charset_ = CsvCharset::kUtf8;
  } else if (setting_ == InputCharset::kUtf8 || bom ||
             looks_like_utf8(bytes, block_used_, source_ended_)) {
    charset_ = CsvCharset::kUtf8;
  }
  if (charset_ == CsvCharset::kUtf8 && bom) block_next_ = 3;
}

int CsvReader::take_byte() {
  if (!decided_) decide_charset();
  if (failed_) return kSourceFailed;
  if (block_next_ == block_used_ && !fill()) return failed_ ? kSourceFailed : kEndOfSource;
  return static_cast<unsigned char>(block_[block_next_++]);
}

void CsvReader::start_field() {
  pending_lead_ = -1;
  if (columns_ < kCsvColumnLimit) lengths_[columns_] = 0;
}

// Stores one byte of the field, keeping a Shift-JIS character whole: a lead byte waits for its
// second byte, and a character that no longer fits is dropped whole.
void CsvReader::put_byte(unsigned char b) {
  if (columns_ >= kCsvColumnLimit) return;
  char* out = fields_[columns_];
  uint16_t& length = lengths_[columns_];
  if (pending_lead_ >= 0) {
    if (length + 2 <= kCsvFieldLimit) {
      out[length++] = static_cast<char>(pending_lead_);
      out[length++] = static_cast<char>(b);
    }
    pending_lead_ = -1;
    return;
  }
  if (is_lead_byte(b)) {
    pending_lead_ = b;
    return;
  }
  if (length < kCsvFieldLimit) out[length++] = static_cast<char>(b);
}

// Takes the plain bytes that follow in the block at once.
void CsvReader::take_plain_run() {
  const bool* plain = charset_ == CsvCharset::kUtf8 ? kPlain.utf8 : kPlain.sjis;
  const size_t from = block_next_;
  size_t end = from;
  while (end < block_used_ && plain[static_cast<unsigned char>(block_[end])]) ++end;
  block_next_ = end;
  if (columns_ >= kCsvColumnLimit) return;
  uint16_t& length = lengths_[columns_];
  size_t n = end - from;
  if (n > static_cast<size_t>(kCsvFieldLimit - length))
    n = static_cast<size_t>(kCsvFieldLimit - length);
  std::memcpy(fields_[columns_] + length, block_ + from, n);
  length = static_cast<uint16_t>(length + n);
}

void CsvReader::put_char(const unsigned char* bytes, int n) {
  for (int i = 0; i < n; ++i) put_byte(bytes[i]);
}

void CsvReader::end_field() {
  if (columns_ < kCsvColumnLimit) {
    // A lead byte with nothing after it in the field stays a byte of its own.
    if (pending_lead_ >= 0 && lengths_[columns_] < kCsvFieldLimit)
      fields_[columns_][lengths_[columns_]++] = static_cast<char>(pending_lead_);
    fields_[columns_][lengths_[columns_]] = 0;
  }
  pending_lead_ = -1;
  ++columns_;
  kept_ = columns_ < kCsvColumnLimit ? columns_ : kCsvColumnLimit;
  start_field();
}

bool CsvReader::fault(CsvFault kind, int64_t line) {
  problem_.fault = kind;
  problem_.row = row_;
  problem_.line = line;
  problem_.column = kind == CsvFault::kReadFailed ? 0 : columns_ + 1;
  failed_ = true;
  return false;
}

void CsvReader::count_line_end() {
  ++line_;
}

// One byte above 127 of a source read as UTF-8; a complete character is stored in Shift-JIS.
bool CsvReader::feed_utf8(unsigned char b) {
  if (sequence_have_ == 0) {
    sequence_length_ = utf8_sequence_length(b);
    if (sequence_length_ < 2 || sequence_length_ > 4) {
      problem_.bytes[0] = b;
      problem_.byte_count = 1;
      return fault(CsvFault::kNotUtf8, line_);
    }
  }
  sequence_[sequence_have_++] = b;
  if (sequence_have_ < sequence_length_) return true;
  sequence_have_ = 0;
  const int32_t cp = utf8_decode(sequence_, sequence_length_);
  if (cp < 0) {
    for (int i = 0; i < sequence_length_; ++i) problem_.bytes[i] = sequence_[i];
    problem_.byte_count = sequence_length_;
    return fault(CsvFault::kNotUtf8, line_);
  }
  unsigned char sjis[2];
  const int n = sjis_of_code_point(cp, sjis);
  if (n == 0) {
    problem_.code_point = cp;
    return fault(CsvFault::kNoShiftJis, line_);
  }
  put_char(sjis, n);
  return true;
}

CsvNext CsvReader::next() {
  if (problem_.fault != CsvFault::kNone) return CsvNext::kFault;
  columns_ = 0;
  kept_ = 0;
  start_field();
  bool in_record = false;
  State state = State::kFieldStart;
  int64_t quote_line = 0;
  for (;;) {
    if ((state == State::kUnquoted || state == State::kQuoted) && pending_lead_ < 0 &&
        sequence_have_ == 0 && !cr_pending_)
      take_plain_run();
    // The next byte, from the block when it holds one.
    const int c = decided_ && block_next_ < block_used_
                      ? static_cast<unsigned char>(block_[block_next_++])
                      : take_byte();
    if (c == kSourceFailed) {
      if (!in_record) ++row_;
      fault(CsvFault::kReadFailed, line_);
      return CsvNext::kFault;
    }
    if (c != kEndOfSource && cr_pending_) {
      cr_pending_ = false;
      // CR LF is one line end, inside quotes too.
      if (c == '\n') {
        if (state == State::kQuoted && breaks_ == CsvBreaks::kKeep) put_byte('\n');
        continue;
      }
    }
    if (sequence_have_ > 0 &&
        (c == kEndOfSource || !utf8_continuation(static_cast<unsigned char>(c)))) {
      for (int i = 0; i < sequence_have_; ++i) problem_.bytes[i] = sequence_[i];
      problem_.byte_count = sequence_have_;
      fault(CsvFault::kNotUtf8, line_);
      return CsvNext::kFault;
    }
    if (c == kEndOfSource) {
      if (!in_record) return CsvNext::kEnd;
      if (state == State::kQuoted) {
        fault(CsvFault::kUnclosedQuote, quote_line);
        return CsvNext::kFault;
      }
      end_field();
      return CsvNext::kRow;
    }
    if (!in_record) {
      in_record = true;
      ++row_;
      record_line_ = line_;
    }
    const auto b = static_cast<unsigned char>(c);
    if (sequence_have_ > 0) {
      if (!feed_utf8(b)) return CsvNext::kFault;
      continue;
    }
    if (state == State::kQuoted) {
      if (b == '"') {
        state = State::kQuoteSeen;
      } else if (is_line_end(b)) {
        // A line break of the field: one blank, or the bytes as they stand.
        put_byte(breaks_ == CsvBreaks::kKeep ? b : ' ');
        count_line_end();
        cr_pending_ = b == '\r';
      } else if (b >= 0x80 && charset_ == CsvCharset::kUtf8) {
        if (!feed_utf8(b)) return CsvNext::kFault;
      } else {
        put_byte(b);
      }
      continue;
    }
    if (b == ',') {
      end_field();
      state = State::kFieldStart;
      continue;
    }
    if (is_line_end(b)) {
      count_line_end();
      cr_pending_ = b == '\r';
      end_field();
      return CsvNext::kRow;
    }
    if (state == State::kQuoteSeen) {
      if (b != '"') {
        fault(CsvFault::kTextAfterQuote, line_);
        return CsvNext::kFault;
      }
      put_byte('"');
      state = State::kQuoted;
      continue;
    }
    if (state == State::kFieldStart && b == '"') {
      state = State::kQuoted;
      quote_line = line_;
      continue;
    }
    state = State::kUnquoted;
    if (b >= 0x80 && charset_ == CsvCharset::kUtf8) {
      if (!feed_utf8(b)) return CsvNext::kFault;
    } else {
      put_byte(b);
    }
  }
}
