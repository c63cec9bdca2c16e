// Throughput of a print job: writes a definition file of many records (several text items and
// one JAN13= barcode per label), runs `mok /M /Pout.prn FILE` on it and reports records per
// second and the peak memory of the programs it ran.
//
//   print_bench [RECORDS] [MOK] [utf-8]   (defaults: 100000, mok beside this program)
//
// With "utf-8" the file is written in UTF-8 with LF line ends, as a Linux editor saves it, and
// is converted as it is read.
#include <iconv.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool utf8_file = false;

std::string to_sjis(const std::string& utf8) {
  if (utf8_file) return utf8;
  std::string out(utf8.size() * 2 + 1, '\0');
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
  char* src = const_cast<char*>(utf8.data());
  size_t src_left = utf8.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

// UTF-8 lines, each ending in "\n", as Shift-JIS with CR LF.
void put_lines(std::FILE* f, const std::string& utf8) {
  std::string text = to_sjis(utf8);
  for (char c : text) {
    if (c == '\n' && !utf8_file) std::fputc('\r', f);
    std::fputc(c, f);
  }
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
  for (long i = 0; i < records; ++i) {
    int n = std::snprintf(line, sizeof line, "%ld,%s%ld,%ld,%s %ld,49%010ld,2026/12/%02ld%s", i,
                          name.c_str(), i % 1000, 100 + (i * 37) % 99900, place.c_str(), i % 50, i,
                          1 + i % 28, utf8_file ? "\n" : "\r\n");
    if (n > 0) std::fwrite(line, 1, static_cast<size_t>(n), f);
  }
  put_lines(f, "/END\n");
  return std::fclose(f) == 0;
}

std::string default_mok() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "mok";
  self[n] = 0;
  return (std::filesystem::path(self).parent_path() / "mok").string();
}

}  // namespace

int main(int argc, char** argv) {
  long records = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
  std::string mok = argc > 2 ? argv[2] : default_mok();
  if (records <= 0) records = 100000;
  utf8_file = argc > 3 && std::strcmp(argv[3], "utf-8") == 0;

  char folder[] = "/tmp/mok_print_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  std::string def = std::string(folder) + "/BENCH.DEF";
  if (!write_definition(def, records)) {
    std::fprintf(stderr, "cannot write %s\n", def.c_str());
    return 1;
  }

  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder) != 0) _exit(127);
    setenv("LC_ALL", "C", 1);
    execl(mok.c_str(), mok.c_str(), "/M", "/Pout.prn", "BENCH.DEF", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0) {
    std::perror("run");
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  struct rusage usage {};
  getrusage(RUSAGE_CHILDREN, &usage);

  std::error_code ec;
  auto printed = std::filesystem::file_size(std::string(folder) + "/out.prn", ec);
  std::printf("records          %ld\n", records);
  std::printf("exit status      %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  std::printf("seconds          %.3f\n", seconds);
  std::printf("records/second   %.0f\n", seconds > 0 ? records / seconds : 0.0);
  std::printf("printer bytes    %llu\n", ec ? 0ULL : static_cast<unsigned long long>(printed));
  std::printf("peak memory      %ld KB\n", usage.ru_maxrss);
  std::filesystem::remove_all(folder, ec);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
