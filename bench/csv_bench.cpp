// Speed of the CSV reader against the data lines of a /PRINT_DATA section, on the same records,
// side by side in one run (best of five turns each):
//   1. from files: the CSV file read by the reader and put into the field table (record form),
//      against the same records as data lines read as the engine reads them (text stream lines,
//      variable substitution, the field splitter);
//   2. from memory: the reader and the record form against the field splitter alone;
//   3. the reader's peak memory at 100,000 and 1,000,000 rows read from a generated stream,
//      which stays flat;
//   4. whole jobs through `mok /M` (found beside this program): a sheet of 3 x 8 labels with five
//      text items and an EAN-13, its records as a CSV file (/PRINT_CSV=) against the same records
//      in a /PRINT_DATA section, side by side, best of five turns each (the goal: at most 1.2
//      times); the printed bytes must be the same. Then the peak memory of the CSV job at 10,000,
//      100,000 and 1,000,000 rows, which stays flat.
// The first three leave out the composition and printing that follow. Prints figures; not a test.
//
//   csv_bench [RECORDS]   (default 100000)
#include <fcntl.h>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "engine/common.h"
#include "engine/data/csv_reader.h"
#include "engine/data/record_fields.h"
#include "engine/layout/fields.h"
#include "engine/script/variables.h"
#include "platform/textstream.h"

namespace {

using bench::to_sjis;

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

// ---- Whole jobs through mok.

// Shift-JIS with CR LF from UTF-8 lines.
std::string definition_text(const std::string& utf8) {
  std::string out;
  for (char c : to_sjis(utf8)) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

const char kJobHead[] =
    "/PAGE_FORMAT\n横枚数=3\n縦枚数=8\nラベル横幅=36\nラベル右=2\nラベル行数=8\n"
    "ラベル下=2\n/END\n"
    "/LABEL_FORMAT=\n"
    "文字=(1,1)\"No.\"標準[1]\n"
    "文字=(c,2)強調[2]\n"
    "文字=(2,3)\"￥\"横倍桁[3]\n"
    "文字=(2,4)下線[4]\n"
    "JAN13=(3,5)2x3[5]\n"
    "文字=(1,8)\"出荷 \"標準[6]\n"
    "/END\n";

// Writes the two jobs and the CSV file of `records` rows into the folder.
bool write_jobs(const std::string& folder, long records) {
  const std::string name = to_sjis("品名");
  const std::string place = to_sjis("東京都 倉庫");
  FILE* data = std::fopen((folder + "/data.def").c_str(), "wb");
  FILE* csv = std::fopen((folder + "/rows.csv").c_str(), "wb");
  FILE* job = std::fopen((folder + "/csv.def").c_str(), "wb");
  if (data == nullptr || csv == nullptr || job == nullptr) return false;
  const std::string head = definition_text(kJobHead);
  std::fputs((head + definition_text("/PRINT_DATA\n")).c_str(), data);
  std::fputs((head + definition_text("/PRINT_CSV=rows.csv\n")).c_str(), job);
  for (long i = 0; i < records; ++i) {
    char ean[32];
    std::snprintf(ean, sizeof ean, "49%010ld", i);
    char line[256];
    const long amount = 100 + (i * 37) % 99900;
    int n = std::snprintf(line, sizeof line, "%ld,%s%ld,%ld,%s %ld,%s,2026/12/%02ld\r\n", i,
                          name.c_str(), i % 1000, amount, place.c_str(), i % 50, ean, 1 + i % 28);
    if (n > 0) std::fwrite(line, 1, static_cast<size_t>(n), data);
    n = std::snprintf(line, sizeof line, "%ld,\"%s%ld\",%ld,\"%s %ld\",%s,2026/12/%02ld\r\n", i,
                      name.c_str(), i % 1000, amount, place.c_str(), i % 50, ean, 1 + i % 28);
    if (n > 0) std::fwrite(line, 1, static_cast<size_t>(n), csv);
  }
  std::fputs(definition_text("/END\n").c_str(), data);
  return std::fclose(data) == 0 && std::fclose(csv) == 0 && std::fclose(job) == 0;
}

struct JobRun {
  double seconds = 0;
  long peak_kb = 0;
  bool ok = false;
};

// Runs `mok /M JOB` in the folder, the printer bytes into the file `printer_name` there (made
// afresh), or into the device /dev/null when it is empty.
JobRun run_job(const std::string& mok, const std::string& folder, const std::string& job,
               const std::string& printer_name) {
  JobRun result;
  std::string printer = "/dev/null";
  if (!printer_name.empty()) {
    printer = folder + "/" + printer_name;
    unlink(printer.c_str());
  }
  std::vector<std::string> env = {"MOK_PRINTER=" + printer, "LC_ALL=C"};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string m = "/M";
  std::string program = mok;
  std::string name = job;
  char* argv[] = {program.data(), m.data(), name.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (chdir(folder.c_str()) != 0 || in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  if (child < 0) return result;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) return result;
  result.seconds = seconds_since(start);
  result.peak_kb = usage.ru_maxrss;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

std::string file_bytes(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
  std::fclose(f);
  return bytes;
}

std::string beside_self(const char* name) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return name;
  self[n] = 0;
  std::string path = self;
  return path.substr(0, path.rfind('/') + 1) + name;
}

// The whole jobs: the same records from a CSV file and from a /PRINT_DATA section through mok.
// Returns false when the jobs failed or printed different bytes.
bool compare_jobs(long records) {
  const std::string mok = beside_self("mok");
  if (access(mok.c_str(), X_OK) != 0) {
    std::printf("whole jobs: skipped, no mok beside this program\n");
    return true;
  }
  char folder[] = "/tmp/csv_jobs_XXXXXX";
  if (mkdtemp(folder) == nullptr || !write_jobs(folder, records)) return false;
  const std::string dir = folder;
  double best_csv = 1e9;
  double best_data = 1e9;
  bool ok = true;
  for (int turn = 0; turn < 5 && ok; ++turn) {
    const JobRun data = run_job(mok, dir, "data.def", "data.prn");
    const JobRun csv = run_job(mok, dir, "csv.def", "csv.prn");
    ok = data.ok && csv.ok;
    if (turn == 0 && ok) ok = file_bytes(dir + "/data.prn") == file_bytes(dir + "/csv.prn");
    best_data = std::min(best_data, data.seconds);
    best_csv = std::min(best_csv, csv.seconds);
  }
  std::printf("%ld records through mok /M, best of 5 turns (%s)\n", records,
              ok ? "the same printed bytes" : "FAILED or printed different bytes");
  std::printf("  /PRINT_CSV= file                          %8.2f ms  %6.0f ns/record\n",
              best_csv * 1e3, best_csv * 1e9 / static_cast<double>(records));
  std::printf("  /PRINT_DATA section                       %8.2f ms  %6.0f ns/record\n",
              best_data * 1e3, best_data * 1e9 / static_cast<double>(records));
  std::printf("  ratio (goal <= 1.2)                       %8.2f\n", best_csv / best_data);
  // A fresh copy of this program runs each job, so that the peak is the job's own: a child
  // counts the memory of the process it was made from until it starts the job.
  const std::string self = beside_self("csv_bench");
  for (long rows : {10000L, 100000L, 1000000L}) {
    if (!write_jobs(dir, rows)) break;
    const std::string command = "'" + self + "' --run-job '" + mok + "' '" + dir + "' csv.def";
    FILE* helper = popen(command.c_str(), "r");
    long peak_kb = 0;
    double seconds = 0;
    int good = 0;
    if (helper == nullptr || std::fscanf(helper, "%ld %lf %d", &peak_kb, &seconds, &good) != 3)
      good = 0;
    if (helper != nullptr) pclose(helper);
    std::printf("  %8ld CSV rows: peak memory of the job %ld KB, %.2f s%s\n", rows, peak_kb,
                seconds, good != 0 ? "" : " (FAILED)");
    ok = ok && good != 0;
  }
  for (const char* name : {"data.def", "csv.def", "rows.csv", "data.prn", "csv.prn"})
    unlink((dir + "/" + name).c_str());
  rmdir(folder);
  return ok;
}

long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  // csv_bench --run-job MOK FOLDER JOB: runs the job, prints its peak memory (KB), its time (s)
  // and 1 when it succeeded.
  if (argc == 5 && std::strcmp(argv[1], "--run-job") == 0) {
    const JobRun run = run_job(argv[2], argv[3], argv[4], "");
    std::printf("%ld %f %d\n", run.peak_kb, run.seconds, run.ok ? 1 : 0);
    return 0;
  }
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

  // 4. Whole jobs.
  return compare_jobs(records) ? 0 : 1;
}
