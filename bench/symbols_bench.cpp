// QR Codes per second of the symbol encoder: 20,000 distinct addresses of 40 characters
// (Shift-JIS, Kanji with digits and some half-width katakana) encoded on one core, then on N
// threads ahead of one consumer that takes the symbols in order, against zint's command line
// encoding the same addresses (UTF-8) with --batch --dump. Prints figures; not a test.
//
//   symbols_bench [ADDRESSES] [THREADS...]   (default 20000; 2, 4, 8 and all cores)
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_text.h"
#include "engine/print/barcode/qr.h"

namespace {

using bench::first_code_points;

using bench::code_points;

using bench::to_sjis;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Distinct addresses of exactly 40 characters.
std::vector<std::string> make_addresses(int count) {
  const char* prefectures[] = {"東京都", "大阪府", "北海道", "神奈川県",
                               "愛知県", "福岡県", "京都府", "兵庫県"};
  const char* cities[] = {"港区芝公園",         "中央区日本橋",       "札幌市中央区北一条",
                          "横浜市西区高島",     "名古屋市中村区名駅", "福岡市博多区博多駅前",
                          "京都市下京区烏丸通", "神戸市中央区加納町", "千代田区丸の内",
                          "新宿区西新宿"};
  const char* buildings[] = {"ｼﾊﾞｺｳｴﾝﾋﾞﾙ",         "日本橋三井タワー", "ｻｯﾎﾟﾛﾌｧｸﾄﾘｰ",
                             "高島ハイツ",         "名駅センタービル", "博多ｼﾃｨ",
                             "烏丸御池マンション", "加納町ﾌﾟﾗｻﾞ"};
  std::vector<std::string> out;
  out.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The postal code first keeps the addresses distinct when the tail is cut.
    char postal[16];
    std::snprintf(postal, sizeof postal, "%03d-%04d ", 100 + i / 10000, i % 10000);
    std::string a = std::string("〒") + postal + prefectures[i % 8] + cities[(i / 8) % 10] +
                    std::to_string(1 + i % 9) + "丁目" + std::to_string(1 + (i / 9) % 30) + "-" +
                    std::to_string(1 + (i / 270) % 20) + " " + buildings[(i / 7) % 8] + " " +
                    std::to_string(2 + i % 28) + "階" + std::to_string(100 + i % 900) + "号室";
    while (code_points(a) < 40) a += "　";
    out.push_back(first_code_points(a, 40));
  }
  return out;
}

// What the writer does with a symbol: reads every byte of its rows.
unsigned consume(const SymbolModules& m, unsigned sum) {
  const int bytes = (m.columns + 7) / 8;
  for (int r = 0; r < m.rows; ++r) {
    for (int b = 0; b < bytes; ++b) sum = sum * 31 + m.bits[r][b];
  }
  return sum;
}

struct Run {
  double seconds;
  unsigned sum;
  int refused;
};

Run one_core(const std::vector<std::string>& values) {
  auto m = std::make_unique<SymbolModules>();
  Run run{0, 0, 0};
  const auto start = Clock::now();
  for (const std::string& v : values) {
    const char* why = nullptr;
    if (encode_qr(v.data(), static_cast<int>(v.size()), m.get(), &why) != SymbolResult::kDrawn) {
      ++run.refused;
      continue;
    }
    run.sum = consume(*m, run.sum);
  }
  run.seconds = seconds_since(start);
  return run;
}

// Symbols encoded by `threads` workers into a ring of slots ahead of one consumer that takes
// them in the order of the values.
Run ordered_threads(const std::vector<std::string>& values, int threads) {
  constexpr long kSlots = 256;
  struct Slot {
    std::atomic<long> ready{-1};
    SymbolResult result;
    SymbolModules modules;
  };
  auto ring = std::make_unique<Slot[]>(kSlots);
  std::atomic<long> next{0};
  std::atomic<long> consumed{0};
  const long n = static_cast<long>(values.size());
  Run run{0, 0, 0};
  const auto start = Clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (;;) {
        const long i = next.fetch_add(1);
        if (i >= n) return;
        for (long c = consumed.load(); c <= i - kSlots; c = consumed.load()) consumed.wait(c);
        Slot& slot = ring[i % kSlots];
        const char* why = nullptr;
        slot.result =
            encode_qr(values[i].data(), static_cast<int>(values[i].size()), &slot.modules, &why);
        slot.ready.store(i);
        slot.ready.notify_one();
      }
    });
  }
  for (long i = 0; i < n; ++i) {
    Slot& slot = ring[i % kSlots];
    for (long r = slot.ready.load(); r != i; r = slot.ready.load()) slot.ready.wait(r);
    if (slot.result == SymbolResult::kDrawn) {
      run.sum = consume(slot.modules, run.sum);
    } else {
      ++run.refused;
    }
    consumed.store(i + 1);
    consumed.notify_all();
  }
  for (std::thread& w : workers) w.join();
  run.seconds = seconds_since(start);
  return run;
}

double zint_batch(const std::string& file, const char* options) {
  const std::string command =
      std::string("zint -b 58 --batch --dump ") + options + " -i '" + file + "' >/dev/null 2>&1";
  const auto start = Clock::now();
  const int status = std::system(command.c_str());
  const double s = seconds_since(start);
  // zint ends with 4 after warnings (Kanji converted to Shift-JIS without an ECI).
  return WIFEXITED(status) && WEXITSTATUS(status) < 5 ? s : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  std::vector<int> thread_counts;
  for (int i = 2; i < argc; ++i) thread_counts.push_back(std::atoi(argv[i]));
  if (thread_counts.empty()) {
    for (int t : {2, 4, 8}) {
      if (t < cores) thread_counts.push_back(t);
    }
    thread_counts.push_back(cores);
  }

  const std::vector<std::string> utf8 = make_addresses(count);
  std::vector<std::string> sjis;
  sjis.reserve(utf8.size());
  for (const std::string& a : utf8) sjis.push_back(to_sjis(a));

  char file[] = "/tmp/symbols_bench_XXXXXX";
  const int fd = mkstemp(file);
  if (fd < 0) return 1;
  std::string lines;
  for (const std::string& a : utf8) lines += a + "\n";
  if (write(fd, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) return 1;
  close(fd);

  std::printf("%d QR Codes of 40-character addresses (e.g. %s), %d cores\n", count,
              utf8[count / 2].c_str(), cores);
  const double zint_plain = zint_batch(file, "");
  const double zint_m = zint_batch(file, "--secure=2");
  std::printf("  zint -b 58 --batch --dump              %7.3f s  %8.0f /s\n", zint_plain,
              count / zint_plain);
  std::printf("  zint -b 58 --batch --dump --secure=2   %7.3f s  %8.0f /s\n", zint_m,
              count / zint_m);

  const Run one = one_core(sjis);
  std::printf(
      "  encode_qr, one core                    %7.3f s  %8.0f /s  %.2fx zint  (sum %08x, "
      "%d refused)\n",
      one.seconds, count / one.seconds, one.seconds / zint_plain, one.sum, one.refused);
  for (int t : thread_counts) {
    const Run r = ordered_threads(sjis, t);
    std::printf(
        "  encode_qr, %2d threads, in order        %7.3f s  %8.0f /s  %.2fx zint  (sum "
        "%08x%s)\n",
        t, r.seconds, count / r.seconds, r.seconds / zint_plain, r.sum,
        r.sum == one.sum ? "" : ", DIFFERS");
  }
  unlink(file);
  return 0;
}
