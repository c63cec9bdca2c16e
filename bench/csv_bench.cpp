// Speed of the CSV reader against the data lines of a /PRINT_DATA section, on the same records,
// side by side in one run (best of five turns each):
//   1. from files: the CSV file read by the reader and put into the field table (record form),
//      against the same records as data lines read as the engine reads them (text stream lines,
//      variable substitution, the field splitter);
//   2. from memory: the reader and the record form against the field splitter alone;
//   3. the reader's peak memory at 100,000 and 1,000,000 rows read from a generated stream,
//      which stays flat.
// The composition and printing that follow are the same for both and are left out. Prints
// figures; not a test.
//
//   csv_bench [RECORDS]   (default 100000)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/common.h"
#include "engine/data/csv_reader.h"
#include "engine/data/record_fields.h"
#include "engine/layout/fields.h"
#include "engine/script/variables.h"
#include "platform/textstream.h"

namespace {

struct Memory {
  const std::string* bytes;
  size_t at;
};

ptrdiff_t read_memory(void* context, char* buffer, size_t size) {
  auto& m = *static_cast<Memory*>(context);
  const size_t n = std::min(size, m.bytes->size() - m.at);
  std::memcpy(buffer, m.bytes->data() + m.at, n);
  m.at += n;
  return static_cast<ptrdiff_t>(n);
}

// Rows made as they are read: nothing of the file is ever held whole.
struct Generated {
  long rows;
  long made;
  std::string pending;
  size_t at;
};

ptrdiff_t read_generated(void* context, char* buffer, size_t size) {
  auto& g = *static_cast<Generated*>(context);
  size_t n = 0;
  while (n < size) {
    if (g.at == g.pending.size()) {
      if (g.made == g.rows) break;
      g.pending = std::to_string(g.made++) + ",\"Item, large\",4901234567894,\"note\r\nline\"\r\n";
      g.at = 0;
    }
    const size_t take = std::min(size - n, g.pending.size() - g.at);
    std::memcpy(buffer + n, g.pending.data() + g.at, take);
    n += take;
    g.at += take;
  }
  return static_cast<ptrdiff_t>(n);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 100000;
  static char table[kFieldCount][kFieldSize];
  std::string csv;
  std::vector<std::string> lines;
  for (long r = 0; r < records; ++r) {
    const std::string n = std::to_string(r);
    csv += "\"" + n + "\",\"Item, large\",4901234567894,\"A-" + n + "\",12800,\"note\"\r\n";
    lines.push_back(n + ",Item\\, large,4901234567894,A-" + n + ",12800,note");
  }
  auto reader = std::make_unique<CsvReader>();
  static char variables[kVariableCount][kVariableSize];
  variables_state.eb = variables;
  reset_variables_state();

  // 1. From files.
  char folder[] = "/tmp/csv_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string csv_name = std::string(folder) + "/records.csv";
  const std::string data_name = std::string(folder) + "/records.def";
  {
    std::string data;
    for (const std::string& line : lines) data += line + "\r\n";
    FILE* out = std::fopen(csv_name.c_str(), "wb");
    std::fwrite(csv.data(), 1, csv.size(), out);
    std::fclose(out);
    out = std::fopen(data_name.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), out);
    std::fclose(out);
  }
  double file_csv = 1e9;
  double file_lines = 1e9;
  long file_checksum = 0;
  for (int turn = 0; turn < 5; ++turn) {
    auto start = std::chrono::steady_clock::now();
    const int fd = open(csv_name.c_str(), O_RDONLY);
    reader->open_descriptor(fd, InputCharset::kAuto);
    while (reader->next() == CsvNext::kRow) {
      record_to_fields(*reader, nullptr, 0, table[0], kFieldCount, kFieldSize);
      file_checksum += table[3][2];
    }
    close(fd);
    file_csv = std::min(file_csv, seconds_since(start));
    start = std::chrono::steady_clock::now();
    TextReader text;
    text.open_text(data_name.c_str());
    char line[kReadSize];
    while (text.read_line(line, sizeof line) > 0) {
      substitute_variables(line);
      split_fields(line, table);
      file_checksum += table[3][2];
    }
    text.close();
    file_lines = std::min(file_lines, seconds_since(start));
  }
  unlink(csv_name.c_str());
  unlink(data_name.c_str());
  rmdir(folder);
  std::printf("%ld records from files, best of 5 turns (checksum %ld)\n", records, file_checksum);
  std::printf("  CSV file: reader + record form            %8.2f ms  %6.0f ns/record\n",
              file_csv * 1e3, file_csv * 1e9 / static_cast<double>(records));
  std::printf("  data lines: read, substituted, split      %8.2f ms  %6.0f ns/record\n",
              file_lines * 1e3, file_lines * 1e9 / static_cast<double>(records));
  std::printf("  ratio                                     %8.2f\n", file_csv / file_lines);

  // 2. From memory.
  double best_csv = 1e9;
  double best_lines = 1e9;
  long checksum = 0;
  for (int turn = 0; turn < 5; ++turn) {
    auto start = std::chrono::steady_clock::now();
    Memory memory{&csv, 0};
    reader->open(read_memory, &memory, InputCharset::kAuto);
    while (reader->next() == CsvNext::kRow) {
      record_to_fields(*reader, nullptr, 0, table[0], kFieldCount, kFieldSize);
      checksum += table[3][2];
    }
    best_csv = std::min(best_csv, seconds_since(start));
    start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) {
      split_fields(line.c_str(), table);
      checksum += table[3][2];
    }
    best_lines = std::min(best_lines, seconds_since(start));
  }
  std::printf("%ld records from memory, best of 5 turns (checksum %ld)\n", records, checksum);
  std::printf("  reader + record form                      %8.2f ms  %6.0f ns/record\n",
              best_csv * 1e3, best_csv * 1e9 / static_cast<double>(records));
  std::printf("  split_fields alone                        %8.2f ms  %6.0f ns/record\n",
              best_lines * 1e3, best_lines * 1e9 / static_cast<double>(records));
  std::printf("  ratio                                     %8.2f\n", best_csv / best_lines);

  // 3. Memory.
  csv.clear();
  csv.shrink_to_fit();
  lines.clear();
  lines.shrink_to_fit();

  for (long rows : {100000L, 1000000L}) {
    Generated generated{rows, 0, "", 0};
    reader->open(read_generated, &generated, InputCharset::kAuto);
    long read = 0;
    while (reader->next() == CsvNext::kRow) ++read;
    std::printf("  %8ld generated rows read: %ld, peak memory of the process %ld KB\n", rows, read,
                peak_kilobytes());
  }
  return 0;
}
