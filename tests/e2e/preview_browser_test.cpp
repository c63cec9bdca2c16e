// mok --preview in a real browser: headless Chromium, driven by playwright-core (npm, installed
// into MOK_NPM_DIR), opens the page; what the page shows after its scripts ran is read from the
// DOM, its images are fetched and their barcodes read by zbarimg, and saves change what it shows.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/e2e/preview_server.h"

namespace {

std::string ean_job(const std::string& digits) {
  // ラベル幅= is a mistyped key (ラベル横幅=): a finding on line 2.
  return "/PAGE_FORMAT\nラベル幅=33\n横枚数=1\nラベル行数=3\nラベル下=0\n/END\n/LABEL_FORMAT=\n"
         "JAN13=(2,1)2x2[1]\n/END\n/PRINT_DATA\n" +
         digits + "\n/END\n";
}

// 490123456789 and 450123456789 with their check digits worked by hand (weights 1, 3, ...).
constexpr char kFirstEan[] = "4901234567894";
constexpr char kSecondEan[] = "4501234567896";

std::string playwright_dir() {
  const char* npm = std::getenv("MOK_NPM_DIR");
  if (npm == nullptr || *npm == 0) return "";
  struct stat st;
  std::string dir = std::string(npm) + "/node_modules/playwright-core";
  return stat((dir + "/package.json").c_str(), &st) == 0 ? npm : "";
}

// The browser script as a child, spoken to one line at a time.
class Browser {
 public:
  Browser(const std::string& url) {
    std::string script = source_dir() + "/tests/e2e/preview_browser.cjs";
    std::string chromium = command_output("command -v chromium");
    while (!chromium.empty() && chromium.back() == '\n') chromium.pop_back();
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      execlp("node", "node", script.c_str(), url.c_str(), chromium.c_str(), nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Browser() {
    if (to_ >= 0) {
      send("quit");
      close(to_);
    }
    if (pid_ > 0) {
      for (int i = 0; i < 1000 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(10000);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) close(from_);
  }
  // What the page shows once it shows a run newer than `generation` (JSON), "" on no answer.
  std::string shown_after(long generation) {
    send("wait " + std::to_string(generation));
    std::string line;
    char c;
    pollfd p{from_, POLLIN, 0};
    while (poll(&p, 1, 60000) > 0 && read(from_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

 private:
  void send(const std::string& line) {
    std::string text = line + "\n";
    if (write(to_, text.data(), text.size()) < 0) return;
  }
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(PreviewBrowser, ShowsTheSheetsAndFindingsAndFollowsSaves) {
  if (!have_program("chromium") || !have_program("node"))
    GTEST_SKIP() << "chromium or node missing";
  if (playwright_dir().empty()) GTEST_SKIP() << "playwright-core not installed (MOK_NPM_DIR)";
  if (!have_program("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  RunResult check = s.run({"--check", "t.def"}, "", {{"LC_ALL", "C.UTF-8"}});
  ASSERT_EQ(check.exit_code, 1) << check.console;
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0) << server.first_line();
  Browser browser(server.first_line());

  std::string shown = browser.shown_after(0);
  ASSERT_EQ(json_strings(shown, "error"), std::vector<std::string>{}) << shown;
  std::vector<std::string> sources = json_strings(shown, "src");
  ASSERT_EQ(sources.size(), 1u) << shown;
  EXPECT_EQ(json_strings(shown, "number"), std::vector<std::string>{"1"});
  EXPECT_NE(shown.find("\"outOfDate\":false"), std::string::npos) << shown;
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), sources[0]).body),
            std::vector<std::string>{kFirstEan});
  EXPECT_EQ(json_strings(shown, "text"), lines_of(check.console));
  EXPECT_EQ(json_strings(shown, "line"), std::vector<std::string>{"2"});

  // A save as vim makes it: the page follows without a reload.
  save_by_rename(s, "t.def", to_sjis(ean_job("450123456789")));
  shown = browser.shown_after(json_number(shown, "generation"));
  sources = json_strings(shown, "src");
  ASSERT_EQ(sources.size(), 1u) << shown;
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), sources[0]).body),
            std::vector<std::string>{kSecondEan});

  // A save that breaks the file (its records gone, a label line now faulty): the last good sheet
  // stays, marked out of date, with the findings of the new text.
  std::string broken = ean_job("450123456789");
  broken = broken.substr(0, broken.find("/PRINT_DATA"));
  broken.replace(broken.find("[1]"), 3, "[31]");
  s.write_def("t.def", broken);
  RunResult broken_check = s.run({"--check", "t.def"}, "", {{"LC_ALL", "C.UTF-8"}});
  shown = browser.shown_after(json_number(shown, "generation"));
  EXPECT_NE(shown.find("\"outOfDate\":true"), std::string::npos) << shown;
  sources = json_strings(shown, "src");
  ASSERT_EQ(sources.size(), 1u) << shown;
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), sources[0]).body),
            std::vector<std::string>{kSecondEan});
  EXPECT_EQ(json_strings(shown, "text"), lines_of(broken_check.console));
  EXPECT_GE(lines_of(broken_check.console).size(), 2u) << broken_check.console;
}

}  // namespace

namespace {

// Two labels a row (the second at column 36), lines 20 dot rows apart: an EAN-13 on line 1 and
// a QR Code (modules of 3 dots) on line 3, each record's.
std::string symbols_job(const std::string& second_qr) {
  return "/PAGE_FORMAT\n横枚数=2\nラベル行数=8\n/END\n/LABEL_FORMAT=\n"
         "JAN13=(1,1)1x1[1]\nQR=(1,3)3x6[2]\n/END\n/PRINT_DATA\n490123456789,東京都\n"
         "ABCDEFGHIJ," +
         second_qr + "\n/END\n";
}

// Under the sheet the page shows what each symbol reads as, one line each as mokview --verify
// prints it, and marks the region that reads as nothing. The places are the first ink: the
// EAN-13 from dot 0; the letters printed as stripes (10 bytes of 11001100: 78 dots to the last
// bar, 4 dots high) at column 36; the QR Codes past a quiet zone of 4 modules, 12 dots across and
// 9 rows down from line 3 at dot row 40. 490123456789 gives the check digit 4 (see kFirstEan).
TEST(PreviewBrowser, ShowsTheTextReadFromEachSymbolUnderItsSheet) {
  if (!have_program("chromium") || !have_program("node"))
    GTEST_SKIP() << "chromium or node missing";
  if (playwright_dir().empty()) GTEST_SKIP() << "playwright-core not installed (MOK_NPM_DIR)";
  Scratch s;
  s.write_def("t.def", symbols_job("OK"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0) << server.first_line();
  Browser browser(server.first_line());

  std::string shown = browser.shown_after(0);
  ASSERT_EQ(json_strings(shown, "error"), std::vector<std::string>{}) << shown;
  std::vector<std::string> read = {
      "sheet 1, column 1, row 1: EAN-13: 4901234567894",
      "sheet 1, column 36, row 1: nothing read (78 x 4 dots)",
      "sheet 1, column 1, row 50: QR: 東京都",
      "sheet 1, column 36, row 50: QR: OK",
  };
  EXPECT_EQ(json_strings(shown, "read"), read) << shown;
  EXPECT_NE(shown.find("\"read\":\"sheet 1, column 36, row 1: nothing read (78 x 4 dots)\","
                       "\"unread\":true"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("\"read\":\"sheet 1, column 1, row 50: QR: 東京都\",\"unread\":false"),
            std::string::npos)
      << shown;

  // A save: the page shows what the new symbol reads as.
  save_by_rename(s, "t.def", to_sjis(symbols_job("NG")));
  shown = browser.shown_after(json_number(shown, "generation"));
  read[3] = "sheet 1, column 36, row 50: QR: NG";
  EXPECT_EQ(json_strings(shown, "read"), read) << shown;
}

}  // namespace
