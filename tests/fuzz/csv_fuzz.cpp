// The CSV reader on any file. Input: one byte of options, then the file's bytes. Options: bits
// 0-1 the character set setting (0 auto, 1 Shift-JIS, 2 UTF-8, 3 auto), bit 2 line breaks kept,
// bits 3-7 the most bytes a read hands over (1 to 30; 0 means as many as asked; 31 reads the
// bytes from a regular file through a descriptor, judged whole).
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/data/csv_reader.h"
#include "engine/data/header_names.h"
#include "engine/data/record_fields.h"
#include "engine/layout/fields.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

struct Source {
  const uint8_t* data;
  size_t size;
  size_t piece;
  size_t at;
};

ptrdiff_t read_piece(void* context, char* buffer, size_t size) {
  auto& s = *static_cast<Source*>(context);
  size_t n = std::min(size, s.size - s.at);
  if (s.piece > 0) n = std::min(n, s.piece);
  std::memcpy(buffer, s.data + s.at, n);
  s.at += n;
  return static_cast<ptrdiff_t>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size == 0) return 0;
  static auto* reader = new CsvReader();
  static char table[kFieldCount][kFieldSize];
  const uint8_t options = data[0];
  static constexpr InputCharset kSettings[] = {InputCharset::kAuto, InputCharset::kSjis,
                                               InputCharset::kUtf8, InputCharset::kAuto};
  Source source{data + 1, size - 1, static_cast<size_t>(options >> 3), 0};
  int fd = -1;
  if ((options >> 3) == 31) {
    fd = open("csv_fuzz.csv", O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 0;
    if (write(fd, data + 1, size - 1) != static_cast<ssize_t>(size - 1) ||
        lseek(fd, 0, SEEK_SET) != 0) {
      close(fd);
      return 0;
    }
    reader->open_descriptor(fd, kSettings[options & 3]);
  } else {
    reader->open(read_piece, &source, kSettings[options & 3]);
  }
  reader->set_breaks((options & 4) != 0 ? CsvBreaks::kKeep : CsvBreaks::kSpace);
  int64_t last_row = 0;
  int64_t last_line = 0;
  CsvNext next;
  while ((next = reader->next()) == CsvNext::kRow) {
    // Rows count up by one, lines never go back, every field ends within its bytes.
    if (reader->row() != last_row + 1 || reader->line() < last_line) abort();
    last_row = reader->row();
    last_line = reader->line();
    if (reader->field_count() > kCsvColumnLimit || reader->field_count() > reader->column_count())
      abort();
    for (int i = 0; i < reader->field_count(); ++i) {
      const size_t n = reader->field_length(i);
      if (n > static_cast<size_t>(kCsvFieldLimit) || reader->field(i)[n] != 0) abort();
    }
    record_to_fields(*reader, nullptr, 0, table[0], kFieldCount, kFieldSize);
    fuzz::check_terminated(table[0], kFieldCount, kFieldSize);
    // The record as a header: names taken from its own fields (those without a zero byte) are
    // all found.
    const char* names[4];
    int columns[4];
    int count = 0;
    for (int i = 0; i < reader->field_count() && count < 4; ++i) {
      if (std::strlen(reader->field(i)) == reader->field_length(i))
        names[count++] = reader->field(i);
    }
    if (map_header_names(*reader, names, count, columns) != 0) abort();
  }
  if (next == CsvNext::kFault) {
    const CsvProblem& p = reader->problem();
    if (p.fault == CsvFault::kNone || p.row < 1 || p.row > last_row + 1 || p.byte_count > 4)
      abort();
    if (reader->next() != CsvNext::kFault) abort();
  }
  if (fd >= 0) close(fd);
  return 0;
}
