// Speed of a print job of QR Codes, side by side with zint: 20,000 labels (3 across), each with
// a distinct QR Code of a 40-character address (Kanji, digits, half-width katakana) beside a text
// field, printed by mok to /dev/null with every byte built, against `zint -b 58 --secure=2 --batch
// --dump` encoding the same 20,000 addresses. Goal: mok <= 0.5x zint's time. The best of three
// runs of each, alternated. Prints figures; not a test.
//
//   qr_job_bench [LABELS] [--mok PATH]   (default 20000; mok beside this program)
#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_text.h"

extern char** environ;

namespace {

using bench::first_code_points;

using bench::code_points;

using bench::to_sjis;

// Distinct addresses of exactly 40 characters, UTF-8; no comma (a record's field separator).
std::vector<std::string> make_addresses(int count) {
  const char* prefectures[] = {"東京都", "大阪府", "北海道", "神奈川県"};
  const char* cities[] = {"港区芝公園", "中央区日本橋", "札幌市中央区北一条", "横浜市西区高島",
                          "新宿区西新宿"};
  const char* buildings[] = {"ｼﾊﾞｺｳｴﾝﾋﾞﾙ", "日本橋タワー", "ｻｯﾎﾟﾛﾌｧｸﾄﾘｰ", "高島ハイツ"};
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    char postal[16];
    std::snprintf(postal, sizeof postal, "%03d-%04d ", 100 + i / 10000, i % 10000);
    std::string a = std::string("〒") + postal + prefectures[i % 4] + cities[(i / 4) % 5] +
                    std::to_string(1 + i % 9) + "丁目" + std::to_string(1 + (i / 9) % 30) + "-" +
                    std::to_string(1 + (i / 270) % 20) + " " + buildings[(i / 7) % 4] + " " +
                    std::to_string(100 + i % 900) + "号室";
    while (code_points(a) < 40) a += "　";
    out.push_back(first_code_points(a, 40));
  }
  return out;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Runs the program in `folder` with standard output and standard error to /dev/null (zint warns
// of every Shift-JIS value without an ECI); its time in seconds, or -1 when it did not start or,
// with `must_succeed`, did not end with 0.
double timed_run(const std::vector<std::string>& args, const std::string& folder,
                 bool must_succeed) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return -1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return -1;
  return !must_succeed || WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::string beside_self(const char* name) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return name;
  std::string path(self, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return path.substr(0, slash + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
  int labels = 20000;
  std::string mok = beside_self("mok");
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mok" && i + 1 < argc) {
      mok = argv[++i];
    } else if (!a.empty() && a[0] != '-') {
      labels = std::atoi(a.c_str());
    } else {
      std::fprintf(stderr, "usage: qr_job_bench [LABELS] [--mok PATH]\n");
      return 2;
    }
  }
  char folder_template[] = "/tmp/qr_job_bench.XXXXXX";
  const char* made = mkdtemp(folder_template);
  if (made == nullptr) return 1;
  const std::string folder = made;
  const std::vector<std::string> addresses = make_addresses(labels);

  std::string def =
      "/PAGE_FORMAT\n横枚数=3\n縦枚数=8\nラベル横幅=40\nラベル右=2\nラベル行数=6\n/END\n"
      "/LABEL_FORMAT=\n文字=(1,1)標準[1]\nQR=(22,1)2x6[2]\n/END\n/PRINT_DATA\n";
  std::string batch;
  for (int i = 0; i < labels; ++i) {
    def += "品番" + std::to_string(100000 + i) + "," + addresses[i] + "\n";
    batch += addresses[i] + "\n";
  }
  def += "/END\n";
  std::string sjis = to_sjis(def);
  std::string crlf;
  for (char c : sjis) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  if (!write_file(folder + "/QR.DEF", crlf) || !write_file(folder + "/addresses.txt", batch)) {
    std::fprintf(stderr, "qr_job_bench: cannot write into %s\n", folder.c_str());
    return 1;
  }
  std::printf("%d labels, each a QR Code of a 40-character address (e.g. %s) beside a text\n",
              labels, addresses[0].c_str());
  const std::vector<std::string> mok_job = {mok, "/M", "/P/dev/null", "QR.DEF"};
  const std::vector<std::string> zint_job = {"zint",    "-b",     "58", "--secure=2",
                                             "--batch", "--dump", "-i", "addresses.txt"};
  double best_mok = -1, best_zint = -1;
  for (int round = 0; round < 3; ++round) {
    const double m = timed_run(mok_job, folder, true);
    const double z = timed_run(zint_job, folder, false);
    if (m < 0) {
      std::fprintf(stderr, "qr_job_bench: %s failed\n", mok.c_str());
      return 1;
    }
    if (best_mok < 0 || m < best_mok) best_mok = m;
    if (z >= 0 && (best_zint < 0 || z < best_zint)) best_zint = z;
  }
  std::printf("  mok     %.3f s  %.0f labels/s (to /dev/null, every byte built)\n", best_mok,
              labels / best_mok);
  if (best_zint < 0) {
    std::printf("  zint    not run (Debian package zint)\n");
  } else {
    std::printf("  zint    %.3f s  %.0f QR Codes/s (-b 58 --secure=2 --batch --dump)\n", best_zint,
                labels / best_zint);
    const double ratio = best_mok / best_zint;
    std::printf("  mok / zint                                  %.2fx  (goal <= 0.5x: %s)\n", ratio,
                ratio <= 0.5 ? "met" : "NOT met");
  }
  std::string cleanup = "rm -rf '" + folder + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
