// The /PRINT_CSV= directive and the reading of its file ahead of the rows.
#include "engine/driver/csv_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/data/header_names.h"
#include "engine/data/record_fields.h"
#include "engine/driver/reader_state.h"
#include "engine/io/abort_prompt.h"
#include "engine/layout/item_words.h"
#include "platform/file_names.h"
#include "platform/textstream.h"
#include "platform/utf8_input.h"
#include "texts.h"

namespace {

// The one reader is shared by scan_csv, reread_csv and csv_record_fields. Opening it for a new
// pass replaces the source of the pass before, so two CSV jobs cannot be read in turns.
CsvReader reader;

constexpr char kHeaderOption[] = "/HEADER";

bool is_blank(char c) {
  // The cast keeps bytes above 0x7F, as in Japanese file names, from being negative and passing
  // for blanks where char is signed.
  return static_cast<unsigned char>(c) <= ' ';
}

// Only `text` is raised to upper case, so `word` must be given in upper case. The text needs no
// terminator, as its length is compared first.
bool equals_any_case(const char* text, size_t length, const char* word) {
  if (std::strlen(word) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char a = text[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (a != word[i]) return false;
  }
  return true;
}

// A source that copies what it reads from a pipe into a temporary file.
struct Tee {
  int from;
  int to;
  bool failed;
};

// Called by the reader for its input. Bytes are handed on only after they are all in the copy, so
// the second pass finds what the first one saw. The result is the byte count, 0 at the end, or
// negative on failure.
ptrdiff_t read_and_keep(void* context, char* buffer, size_t size) {
  Tee& tee = *static_cast<Tee*>(context);
  ssize_t n;
  do {
    n = ::read(tee.from, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return n;
  // write may take only part of the bytes, so the loop goes on from where it stopped; an
  // interrupted call is repeated.
  for (ssize_t done = 0; done < n;) {
    const ssize_t w = ::write(tee.to, buffer + done, static_cast<size_t>(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      tee.failed = true;
      return -1;
    }
    done += w;
  }
  return n;
}

// A temporary file that no one else can open: made, then unlinked at once.
int make_temporary() {
  const char* folder = std::getenv("TMPDIR");
  std::string name =
      std::string(folder != nullptr && folder[0] != 0 ? folder : "/tmp") + "/mok_csv_XXXXXX";
  // mkstemp replaces the X's in the name itself, which is why it gets the string's own buffer and
  // unlink can use the name afterwards.
  const int fd = mkstemp(name.data());
  if (fd < 0) return -1;
  ::unlink(name.c_str());
  // The unlinked file lives as long as this descriptor is open. scan_csv hands it out as
  // scan.replay_fd, and neither scan_csv nor reread_csv closes it.
  return fd;
}

bool can_seek(int fd) {
  struct stat st {};
  // Only a regular file counts, since a seek that succeeds on a device does not prove that its
  // data can be read again.
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lseek(fd, 0, SEEK_CUR) >= 0;
}

}  // namespace

CsvReader& csv_reader() {
  return reader;
}

int print_csv_directive(const char* rest, int file_index) {
  CsvJob job;
  job.file_index = file_index;
  // The name is the first word; the words after it are options.
  const char* p = rest;
  while (*p != 0 && !is_blank(*p)) ++p;
  std::string name(rest, static_cast<size_t>(p - rest));
  while (*p != 0) {
    while (*p != 0 && is_blank(*p)) ++p;
    const char* word = p;
    while (*p != 0 && !is_blank(*p)) ++p;
    const size_t length = static_cast<size_t>(p - word);
    // Blanks after the last word lead here with an empty word, which is not an option.
    if (length == 0) break;
    if (equals_any_case(word, length, kHeaderOption)) {
      job.header = true;
    } else {
      const std::string bad(word, length);
      // After an unknown option the directive is dropped even when the operator goes on: no file
      // is opened and no row is printed.
      if (report_errorf(texts::kCsvBadOption, bad.c_str()) == kEndRun) return kEndRun;
      return kGoOn;
    }
  }
  if (!store_name(job.name, sizeof job.name, name.c_str()) || name.empty()) {
    return report_errorf(texts::kCsvOpenFailed, job.name);
  }
  // Fields given by name can only be found through a header row, so a layout with names turns the
  // option on by itself.
  if (layout_uses_names()) job.header = true;
  const bool standard_input = name == "-";
  if (standard_input) {
    job.fd = 0;
    std::snprintf(job.shown, sizeof job.shown, "%s", "-");
  } else {
    const std::string path = resolve_dos_name(job.name);
    job.fd = open_input_file(path.c_str());
    if (job.fd < 0) return report_errorf(texts::kCsvOpenFailed, job.name);
    std::snprintf(job.shown, sizeof job.shown, "%s", path.c_str());
  }
  // The rows are handled inside this call, while the file is open; a sink without csv_rows passes
  // the directive over. The descriptor is closed afterwards, except standard input, which was not
  // opened here.
  const int result =
      reader_state.sink->csv_rows != nullptr ? reader_state.sink->csv_rows(job) : kGoOn;
  if (!standard_input) ::close(job.fd);
  return result;
}

// The first pass: reads the file to its end or its first fault, so that the row count, the
// character set and a fault are known before rows are used. With keep_copy, input that cannot be
// rewound is copied on the way for reread_csv.
void scan_csv(CsvJob& job, CsvScan& scan, bool keep_copy) {
  scan = CsvScan{};
  // Without a header, field i takes column i; a header changes only the entries of fields that
  // have names.
  for (int i = 0; i < kFieldCount; ++i) scan.columns[i] = i;
  CsvReader& r = reader;
  Tee tee{job.fd, -1, false};
  if (keep_copy && !can_seek(job.fd)) {
    tee.to = make_temporary();
    scan.replay_fd = tee.to;
  } else {
    // A redirected standard input may already stand past its beginning, so the present position is
    // kept for the second pass. Where the seek fails, 0 is stored.
    const off_t at = lseek(job.fd, 0, SEEK_CUR);
    scan.start = at > 0 ? at : 0;
  }
  if (tee.to >= 0) {
    r.open(read_and_keep, &tee, input_charset_setting());
  } else {
    r.open_descriptor(job.fd, input_charset_setting());
  }
  CsvNext next = r.next();
  if (job.header) {
    const char* names[kFieldCount];
    int name_columns[kFieldCount];
    const int count = item_words_state.name_count;
    for (int i = 0; i < count; ++i) names[i] = item_words_state.names[i].name;
    if (next == CsvNext::kRow) {
      scan.missing = map_header_names(r, names, count, name_columns);
    } else {
      // There is no header row to search, so all names count as missing and their columns become
      // -1.
      scan.missing = count;
      for (int i = 0; i < count; ++i) name_columns[i] = -1;
    }
    for (int i = 0; i < count; ++i) {
      const int field = item_words_state.names[i].field;
      // Field numbers count from 1 and columns from 0: a name for field 3 found in the first
      // column sets columns[2] to 0.
      if (field >= 1 && field <= kFieldCount) scan.columns[field - 1] = name_columns[i];
    }
    // The header of a file without names is taken by the option: read the next row.
    if (next == CsvNext::kRow) {
      // The header is included in scan.rows.
      ++scan.rows;
      next = r.next();
    }
  }
  while (next == CsvNext::kRow) {
    ++scan.rows;
    next = r.next();
  }
  scan.charset = r.charset();
  if (next == CsvNext::kFault) {
    scan.fault = true;
    scan.problem = r.problem();
  }
  // A fault the reader found itself is kept, as it says more. Otherwise a failed write to the copy
  // becomes a read fault at the row after the last complete one.
  if (tee.failed && !scan.fault) {
    scan.fault = true;
    scan.problem.fault = CsvFault::kReadFailed;
    scan.problem.row = scan.rows + 1;
  }
}

// Sets the reader back for the second pass. It starts before the header, so a header row comes out
// first again. The result is false when the input cannot be rewound, as with a pipe that has no
// copy.
bool reread_csv(CsvJob& job, const CsvScan& scan) {
  const int fd = scan.replay_fd >= 0 ? scan.replay_fd : job.fd;
  // The copy holds only what the first pass read, so it starts at 0; the original starts where
  // scan_csv found it.
  const off_t start = scan.replay_fd >= 0 ? 0 : static_cast<off_t>(scan.start);
  if (lseek(fd, start, SEEK_SET) < 0) return false;
  // The character set found by the scan is fixed here, so both passes decode the bytes alike.
  reader.open_descriptor(
      fd, scan.charset == CsvCharset::kUtf8 ? InputCharset::kUtf8 : InputCharset::kSjis);
  return true;
}

void csv_fault_text(const CsvJob& job, const CsvProblem& problem, char* out, size_t size) {
  const long long row = static_cast<long long>(problem.row);
  switch (problem.fault) {
    case CsvFault::kUnclosedQuote:
      std::snprintf(out, size, texts::kCsvUnclosedQuote, job.shown, row, problem.column,
                    static_cast<long long>(problem.line));
      break;
    case CsvFault::kTextAfterQuote:
      std::snprintf(out, size, texts::kCsvTextAfterQuote, job.shown, row, problem.column);
      break;
    case CsvFault::kNoShiftJis:
      std::snprintf(out, size, texts::kCsvNoShiftJis, job.shown, row, problem.column,
                    static_cast<unsigned>(problem.code_point));
      break;
    case CsvFault::kNotUtf8: {
      char bytes[16] = {};
      size_t at = 0;
      // At most four bytes are shown, as in "E3 81 82 41", which takes 11 characters and fits the
      // buffer with its terminator.
      for (int i = 0; i < problem.byte_count && i < 4; ++i) {
        at += static_cast<size_t>(std::snprintf(bytes + at, sizeof bytes - at,
                                                i > 0 ? " %02X" : "%02X", problem.bytes[i]));
      }
      std::snprintf(out, size, texts::kCsvNotUtf8, job.shown, row, problem.column, bytes);
      break;
    }
    default:
      std::snprintf(out, size, texts::kCsvReadFailed, job.shown, row);
      break;
  }
}

void csv_record_fields(const CsvScan& scan) {
  // The column table is passed only when the layout uses names; otherwise null is given, even if
  // the file has a header. The reader must stand on the row wanted, as its current record is what
  // fills prn_data.
  record_to_fields(reader, layout_uses_names() ? scan.columns : nullptr, kFieldCount,
                   &prn_data[0][0], kFieldCount, kFieldSize);
}
