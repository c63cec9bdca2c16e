// Speed of a print job, side by side with its floors:
//   1. the job to a new file, against `dd bs=1M` writing the same bytes to a new file;
//   2. the job to NUL, against `zint -b 13 --batch --dump` encoding the same EAN-13 numbers (and
//      to /dev/null, where every byte is built, for information);
//   3. a one-record job to a new file, against /bin/true, on one CPU and as the scheduler places
//      them, beside the floor of any two-process job;
//   5. peak memory and time per record at 1,000, 100,000 and 1,000,000 records.
// The job: a sheet of 3 x 8 labels, each with six text items (bold, underlined, double width,
// kanji, digit grouping) and an EAN-13 of three label lines with its text line.
//
// The digests of the printed bytes are printed; with --reference PATH (another build of mok, such
// as one of an earlier commit) the same jobs are printed by it too and a difference fails the run.
// A peer that is not installed is skipped.
//
//   print_bench [RECORDS] [--mok PATH] [--reference PATH] [--quick]
//     RECORDS       the job of goals 1 and 2 (default 100000)
//     --quick       goal 5 at 1,000 and 100,000 records only
#include <fcntl.h>
#include <iconv.h>
#include <sched.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_text.h"

namespace {

using bench::to_sjis;

// UTF-8 lines, each ending in "\n", as Shift-JIS with CR LF.
void put_lines(std::FILE* f, const std::string& utf8) {
  std::string text = to_sjis(utf8);
  for (char c : text) {
    if (c == '\n') std::fputc('\r', f);
    std::fputc(c, f);
  }
}

// The EAN-13 value of record i, without its check digit.
void ean_value(long i, char* out, size_t size) {
  std::snprintf(out, size, "49%010ld", i);
}

bool write_definition(const std::string& path, long records) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  put_lines(f,
            "/PAGE_FORMAT\n横枚数=3\n縦枚数=8\nラベル横幅=36\nラベル右=2\nラベル行数=8\n"
            "ラベル下=2\n/END\n"
            "/LABEL_FORMAT=\n"
            "文字=(1,1)\"No.\"標準[1]\n"
            "文字=(c,2)強調[2]\n"
            "文字=(2,3)\"￥\"横倍桁[3]\n"
            "文字=(2,4)下線[4]\n"
            "JAN13=(3,5)2x3[5]\n"
            "文字=(1,8)\"出荷 \"標準[6]\n"
            "/END\n"
            "/PRINT_DATA\n");
  std::string name = to_sjis("品名");
  std::string place = to_sjis("東京都 倉庫");
  char line[256];
  char ean[32];
  for (long i = 0; i < records; ++i) {
    ean_value(i, ean, sizeof ean);
    int n = std::snprintf(line, sizeof line, "%ld,%s%ld,%ld,%s %ld,%s,2026/12/%02ld\r\n", i,
                          name.c_str(), i % 1000, 100 + (i * 37) % 99900, place.c_str(), i % 50,
                          ean, 1 + i % 28);
    if (n > 0) std::fwrite(line, 1, static_cast<size_t>(n), f);
  }
  put_lines(f, "/END\n");
  return std::fclose(f) == 0;
}

bool write_numbers(const std::string& path, long records) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  char ean[32];
  for (long i = 0; i < records; ++i) {
    ean_value(i, ean, sizeof ean);
    std::fprintf(f, "%s\n", ean);
  }
  return std::fclose(f) == 0;
}

std::string self_path() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  return self;
}

std::string beside_self(const char* name) {
  std::string self = self_path();
  if (self.empty()) return name;
  return (std::filesystem::path(self).parent_path() / name).string();
}

// `print_bench --start PROGRAM`: starts the program and waits for it, as a launcher does, so
// that the floor of a two-process job can be timed. Returns its exit status.
int start_and_wait(char* program) {
  char* argv[] = {program, nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, program, nullptr, nullptr, argv, environ) != 0) return 127;
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool executable(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

// A program on PATH, or empty.
std::string on_path(const char* name) {
  const char* path = getenv("PATH");
  if (path == nullptr) return "";
  std::string dirs = path;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && executable(candidate)) return candidate;
    start = end + 1;
  }
  return "";
}

struct Run {
  double seconds = 0;
  long peak_kb = 0;  // largest resident set of the program and everything it ran
  bool ok = false;
};

// Runs argv in `folder` with standard output to `out` (or /dev/null) and standard input from
// /dev/null (the C locale is set for the whole benchmark). With `own_memory` the peak memory is
// that of the program and what it ran, at a higher cost of starting it.
Run run(const std::vector<std::string>& args, const std::string& folder, bool own_memory = false,
        const std::string& out = "/dev/null") {
  Run result;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  if (own_memory) {
    // A forked copy holds only this program's small heap, so the peak is the job's own; a
    // spawned child would count this program's whole resident set until it execs.
    child = fork();
    if (child == 0) {
      int in = open("/dev/null", O_RDONLY);
      int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (chdir(folder.c_str()) != 0 || in < 0 || o < 0) _exit(127);
      dup2(in, 0);
      dup2(o, 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (child < 0) return result;
  } else {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    start = std::chrono::steady_clock::now();
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) < 0) return result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peak_kb = usage.ru_maxrss;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// The fastest of `times` runs (the one least disturbed by the rest of the machine); `before`
// runs ahead of each, untimed.
template <typename Before>
Run best_of(int times, const std::vector<std::string>& args, const std::string& folder,
            Before before, bool own_memory = false) {
  Run best;
  for (int i = 0; i < times; ++i) {
    before();
    Run r = run(args, folder, own_memory);
    if (!r.ok) return r;
    if (i == 0 || r.seconds < best.seconds) best = r;
  }
  return best;
}

// A program to time: its words, and what runs ahead of each of its runs, untimed.
struct Timed {
  std::vector<std::string> args;
  std::function<void()> before = [] {};
};

// Each program run `times` times, the programs in turns, so that a peer and mok meet the same
// moments of a busy machine. For each its fastest run (the least disturbed), or a failed one.
std::vector<Run> best_of_each(int times, const std::vector<Timed>& programs,
                              const std::string& folder) {
  std::vector<Run> best(programs.size());
  std::vector<bool> done(programs.size(), false);
  for (int i = 0; i < times; ++i) {
    for (size_t p = 0; p < programs.size(); ++p) {
      if (done[p]) continue;
      programs[p].before();
      Run r = run(programs[p].args, folder);
      if (i == 0 || !r.ok || r.seconds < best[p].seconds) best[p] = r;
      if (!r.ok) done[p] = true;
    }
  }
  return best;
}

// Each program run `times` times, the programs in turns; for each the median time, `ok` when
// every run of it succeeded.
struct Median {
  double seconds = 0;
  bool ok = true;
};
std::vector<Median> medians_of_each(int times, const std::vector<Timed>& programs,
                                    const std::string& folder) {
  std::vector<std::vector<double>> seconds(programs.size());
  std::vector<Median> medians(programs.size());
  for (int i = 0; i < times; ++i) {
    for (size_t p = 0; p < programs.size(); ++p) {
      programs[p].before();
      Run r = run(programs[p].args, folder);
      if (!r.ok) medians[p].ok = false;
      seconds[p].push_back(r.seconds);
    }
  }
  for (size_t p = 0; p < programs.size(); ++p) {
    std::sort(seconds[p].begin(), seconds[p].end());
    medians[p].seconds = seconds[p][seconds[p].size() / 2];
  }
  return medians;
}

// A 64-bit digest of a file's bytes (for equality only); false when it cannot be read.
bool digest_of(const std::string& path, uint64_t* digest, uint64_t* size) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  uint64_t h = 0x9E3779B97F4A7C15u;
  uint64_t total = 0;
  std::vector<unsigned char> buffer(1 << 20);
  for (;;) {
    ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) h = (h ^ buffer[static_cast<size_t>(i)]) * 0x100000001B3u;
    total += static_cast<uint64_t>(n);
  }
  close(fd);
  *digest = h ^ total;
  *size = total;
  return true;
}

void remove_file(const std::string& path) {
  unlink(path.c_str());
}

// Prints the digest of `printed`; with a `reference` program, also prints the job's bytes with it
// into the folder and compares them with `printed`. Returns false on a difference or when the
// digest cannot be taken.
bool same_as_reference(const std::string& reference, const std::string& folder,
                       const std::string& def, const std::string& printed) {
  if (reference.empty()) {
    uint64_t a = 0, na = 0;
    bool ok = digest_of(printed, &a, &na);
    std::printf("  digest %-18s %016llx (%llu bytes)\n", def.c_str(),
                static_cast<unsigned long long>(a), static_cast<unsigned long long>(na));
    return ok;
  }
  std::string ref_out = folder + "/ref.prn";
  remove_file(ref_out);
  Run r = run({reference, "/M", "/Pref.prn", def}, folder);
  uint64_t a = 0, b = 0, na = 0, nb = 0;
  bool ok =
      r.ok && digest_of(printed, &a, &na) && digest_of(ref_out, &b, &nb) && a == b && na == nb;
  std::printf("  digest %-18s %016llx (%llu bytes), reference %016llx (%llu bytes): %s\n",
              def.c_str(), static_cast<unsigned long long>(a), static_cast<unsigned long long>(na),
              static_cast<unsigned long long>(b), static_cast<unsigned long long>(nb),
              ok ? "same" : "DIFFERENT");
  remove_file(ref_out);
  return ok;
}

void ratio_line(const char* goal, double ratio, const char* sense, double limit) {
  bool met = sense[0] == '<' ? ratio <= limit : ratio >= limit;
  std::printf("  %-44s %6.2fx  (goal %s %.1fx: %s)\n", goal, ratio, sense, limit,
              met ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--start") == 0) return start_and_wait(argv[2]);
  long records = 100000;
  std::string mok = beside_self("mok");
  std::string reference;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--mok" && i + 1 < argc) {
      mok = argv[++i];
    } else if (a == "--reference" && i + 1 < argc) {
      reference = argv[++i];
    } else if (a == "--quick") {
      quick = true;
    } else if (!a.empty() && a[0] != '-') {
      records = std::strtol(a.c_str(), nullptr, 10);
    } else {
      std::fprintf(stderr,
                   "usage: print_bench [RECORDS] [--mok PATH] [--reference PATH] [--quick]\n");
      return 2;
    }
  }
  if (records <= 0) records = 100000;
  setenv("LC_ALL", "C", 1);
  // The jobs run in a scratch folder: a relative path names a program from here.
  if (!reference.empty()) reference = std::filesystem::absolute(reference).string();
  if (!reference.empty() && !executable(reference)) {
    std::fprintf(stderr, "print_bench: %s is not an executable\n", reference.c_str());
    return 2;
  }

  char folder_template[] = "/tmp/mok_print_bench_XXXXXX";
  if (mkdtemp(folder_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = folder_template;
  const std::string out = folder + "/out.prn";
  const std::string copy = folder + "/copy.prn";
  if (!write_definition(folder + "/BENCH.DEF", records) ||
      !write_definition(folder + "/ONE.DEF", 1) || !write_numbers(folder + "/ean.txt", records)) {
    std::fprintf(stderr, "cannot write the job into %s\n", folder.c_str());
    return 1;
  }
  bool all_same = true;
  bool failed = false;
  constexpr int kTimes = 5;

  // 1. To a new file, against dd writing the same bytes to a new file. A first run gives the
  // bytes to take the digest of (and compare with --reference) and for dd to copy; then mok and dd
  // take turns.
  std::printf("goal 1: %ld records to a new file\n", records);
  const Timed file_job{{mok, "/M", "/Pout.prn", "BENCH.DEF"}, [&] { remove_file(out); }};
  file_job.before();
  Run first = run(file_job.args, folder);
  uint64_t digest = 0, printed = 0;
  const std::string source = folder + "/source.prn";
  if (!first.ok || !digest_of(out, &digest, &printed) || link(out.c_str(), source.c_str()) != 0) {
    std::printf("  mok failed\n");
    failed = true;
  } else {
    all_same = same_as_reference(reference, folder, "BENCH.DEF", out) && all_same;
    std::string dd = on_path("dd");
    std::vector<Timed> programs = {file_job};
    if (!dd.empty())
      programs.push_back(
          {{dd, "if=" + source, "of=" + copy, "bs=1M", "status=none"}, [&] { remove_file(copy); }});
    std::vector<Run> runs = best_of_each(kTimes, programs, folder);
    if (!runs[0].ok) {
      std::printf("  mok failed\n");
      failed = true;
    } else {
      std::printf("  mok  %8.3f s  %llu printer bytes, %.0f records/s\n", runs[0].seconds,
                  static_cast<unsigned long long>(printed), records / runs[0].seconds);
    }
    if (dd.empty()) {
      std::printf("  dd not installed: skipped\n");
    } else {
      std::printf("  dd   %8.3f s  (bs=1M, the same bytes to a new file)\n", runs[1].seconds);
      if (runs[0].ok && runs[1].ok)
        ratio_line("mok / dd", runs[0].seconds / runs[1].seconds, "<=", 1.5);
    }
  }
  remove_file(copy);
  remove_file(source);
  remove_file(out);
  // The kernel writes back and frees what goal 1 left before the next goals are timed.
  sync();

  // 2. To NUL, against zint encoding the same numbers; NUL drops what it is given, so the engine
  // builds no printer bytes for it: /dev/null, a file port for which every byte is built and
  // written, is timed beside them.
  std::printf("goal 2: %ld records to NUL\n", records);
  {
    std::string zint = on_path("zint");
    std::vector<Timed> programs = {{{mok, "/M", "/PNUL", "BENCH.DEF"}},
                                   {{mok, "/M", "/P/dev/null", "BENCH.DEF"}}};
    if (!zint.empty())
      programs.push_back({{zint, "-b", "13", "--batch", "--dump", "-i", "ean.txt"}});
    std::vector<Run> runs = best_of_each(kTimes, programs, folder);
    const Run& nul_run = runs[0];
    if (!nul_run.ok) {
      std::printf("  mok failed\n");
      failed = true;
    } else {
      std::printf("  mok  %8.3f s  %.0f records/s\n", nul_run.seconds, records / nul_run.seconds);
      if (zint.empty()) {
        std::printf("  zint not installed: skipped\n");
      } else {
        const Run& zint_run = runs[2];
        std::printf("  zint %8.3f s  %.0f numbers/s (-b 13 --batch --dump)\n", zint_run.seconds,
                    records / zint_run.seconds);
        if (zint_run.ok)
          ratio_line("mok throughput / zint", zint_run.seconds / nul_run.seconds, ">=", 2.0);
        if (runs[1].ok && zint_run.ok)
          std::printf(
              "  mok to /dev/null, every byte built: %.3f s, %.2fx zint (for information)\n",
              runs[1].seconds, zint_run.seconds / runs[1].seconds);
      }
    }
  }

  // 3. One record to a new file, against /bin/true. A job is two processes, the launcher and
  // the engine it starts, so each job waits twice for a process on another CPU to wake; on a
  // virtual machine such a wake-up can cost more than the work. The goal is judged with the
  // benchmark and all it starts held on the CPU it runs on, which leaves only the work; the
  // figures as the scheduler places them follow, for information, with the floor of any
  // two-process job: this program starting /bin/true and waiting for it.
  std::printf("goal 3: a one-record job to a new file (median of 201 runs)\n");
  constexpr int kShortRuns = 201;
  const std::string one_out = folder + "/one.prn";
  const std::string truth = executable("/bin/true") ? "/bin/true" : on_path("true");
  cpu_set_t all_cpus;
  bool pinned = false;
  if (sched_getaffinity(0, sizeof all_cpus, &all_cpus) == 0) {
    int here = sched_getcpu();
    cpu_set_t one_cpu;
    CPU_ZERO(&one_cpu);
    CPU_SET(here < 0 ? 0 : here, &one_cpu);
    pinned = sched_setaffinity(0, sizeof one_cpu, &one_cpu) == 0;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const bool judged = pass == 0;
    if (!judged && pinned) sched_setaffinity(0, sizeof all_cpus, &all_cpus);
    if (!judged && !pinned) break;
    std::printf("  %s\n", !pinned  ? "as the scheduler places them (one CPU could not be had)"
                          : judged ? "on one CPU"
                                   : "as the scheduler places them (for information)");
    std::vector<Timed> programs = {
        {{mok, "/M", "/Pone.prn", "ONE.DEF"}, [&] { remove_file(one_out); }}};
    if (!truth.empty()) {
      programs.push_back({{truth}});
      programs.push_back({{self_path(), "--start", truth}});
    }
    std::vector<Median> medians = medians_of_each(kShortRuns, programs, folder);
    if (!medians[0].ok) {
      std::printf("    mok failed\n");
      failed = true;
      break;
    }
    const double one = medians[0].seconds;
    std::printf("    mok       %8.3f ms\n", one * 1000);
    if (judged) all_same = same_as_reference(reference, folder, "ONE.DEF", one_out) && all_same;
    if (truth.empty()) {
      std::printf("    /bin/true not installed: skipped\n");
      continue;
    }
    const double t = medians[1].seconds;
    const double two = medians[2].seconds;
    std::printf("    /bin/true %8.3f ms\n", t * 1000);
    if (medians[2].ok)
      std::printf("    two-process floor %8.3f ms (%.2fx /bin/true)\n", two * 1000, two / t);
    if (!medians[1].ok) continue;
    if (judged) {
      ratio_line("mok / true", one / t, "<=", 3.0);
    } else {
      std::printf("    %-42s %6.2fx\n", "mok / true", one / t);
    }
  }
  if (pinned) sched_setaffinity(0, sizeof all_cpus, &all_cpus);

  // 5. Memory and time per record at every size.
  std::printf("goal 5: to NUL at every size (peak memory of mok and everything it ran)\n");
  std::vector<long> sizes = {1000, 100000};
  if (!quick) sizes.push_back(1000000);
  long peak = 0;
  double per_record_100k = 0, per_record_last = 0;
  for (long size : sizes) {
    std::string def = "SIZE.DEF";
    if (!write_definition(folder + "/" + def, size)) {
      failed = true;
      break;
    }
    Run r = best_of(
        size >= 1000000 ? 1 : kTimes, {mok, "/M", "/PNUL", def}, folder, [] {}, true);
    remove_file(folder + "/" + def);
    if (!r.ok) {
      std::printf("  mok failed at %ld records\n", size);
      failed = true;
      break;
    }
    double per_record = r.seconds / size * 1e6;
    if (size == 100000) per_record_100k = per_record;
    per_record_last = per_record;
    peak = std::max(peak, r.peak_kb);
    std::printf("  %8ld records  %8.3f s  %6.2f us/record  peak %ld KB\n", size, r.seconds,
                per_record, r.peak_kb);
  }
  std::printf("  peak memory %ld KB (goal <= 4096 KB: %s)", peak, peak <= 4096 ? "met" : "NOT met");
  if (per_record_100k > 0 && sizes.back() > 100000)
    std::printf(", time per record at 1M / at 100k %.2f", per_record_last / per_record_100k);
  std::printf("\n");

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!all_same) {
    std::printf("printed bytes differ from the reference (or their digest could not be taken)\n");
    return 1;
  }
  return failed ? 1 : 0;
}
