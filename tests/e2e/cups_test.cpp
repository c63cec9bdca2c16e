// Printing through a real CUPS scheduler: a cupsd of the test's own in a scratch folder (its own
// configuration, spool and logs, its own port on 127.0.0.1; no system queue is touched), whose
// queues send their jobs to a socket:// device served by the test. Skipped where cupsd, lpadmin or
// lp is missing or cupsd cannot start.
#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first of the names that exists as an executable file: the usual places, then PATH.
std::string find_tool(const std::string& name) {
  std::string path = std::string(std::getenv("PATH") ? std::getenv("PATH") : "") +
                     ":/usr/sbin:/usr/bin:/sbin:/bin";
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// A TCP socket listening on 127.0.0.1 at a port the system chose; -1 on failure.
int listen_loopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

bool can_connect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// The printer at the far end of a queue: takes one connection and keeps every byte that arrives
// until the sender closes it.
class PrinterListener {
 public:
  PrinterListener() { fd_ = listen_loopback(&port_); }
  ~PrinterListener() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  int port() const { return port_; }
  void start() {
    thread_ = std::thread([this] { serve(); });
  }
  // The bytes of the job, once its connection has closed or 30 s have passed.
  std::string job() {
    if (thread_.joinable()) thread_.join();
    return bytes_;
  }
  bool connected() const { return connected_; }

 private:
  void serve() {
    auto deadline = Clock::now() + std::chrono::seconds(30);
    auto left = [&] {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      return static_cast<int>(std::max<long long>(0, ms.count()));
    };
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, left()) <= 0) return;
    int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    connected_ = true;
    char buf[65536];
    for (;;) {
      pollfd q{c, POLLIN, 0};
      if (poll(&q, 1, left()) <= 0) break;
      ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) break;
      bytes_.append(buf, static_cast<size_t>(n));
    }
    close(c);
  }
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string bytes_;
  bool connected_ = false;
};

// A scheduler of the test's own, configured and run in the scratch folder.
class CupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cupsd_ = find_tool("cupsd");
    lpadmin_ = find_tool("lpadmin");
    if (cupsd_.empty() || lpadmin_.empty() || find_tool("lp").empty())
      GTEST_SKIP() << "CUPS is not installed (cupsd, lpadmin and lp are needed; Debian packages "
                      "cups and cups-client)";
    std::string why;
    if (!start_cupsd(&why)) GTEST_SKIP() << "cupsd cannot start here: " << why;
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status;
      for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(50000);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }

  // The environment of every client program: this scheduler, and a home without lpoptions.
  std::map<std::string, std::string> client_env(std::map<std::string, std::string> more = {}) {
    more["CUPS_SERVER"] = server();
    more["HOME"] = s.dir();
    return more;
  }
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

  // Adds an enabled queue with the device and the model options; the last lpadmin's console on
  // failure.
  bool add_queue(const std::string& name, int device_port, const std::vector<std::string>& model,
                 std::string* why) {
    std::vector<std::string> args{"-h",
                                  server(),
                                  "-p",
                                  name,
                                  "-E",
                                  "-v",
                                  "socket://127.0.0.1:" + std::to_string(device_port)};
    args.insert(args.end(), model.begin(), model.end());
    RunResult r = s.run_program(lpadmin_, args, "", client_env());
    if (r.exit_code != 0) {
      *why = "lpadmin " + name + ": " + r.console + r.errors;
      return false;
    }
    return true;
  }
  bool make_default(const std::string& name) {
    return s.run_program(lpadmin_, {"-h", server(), "-d", name}, "", client_env()).exit_code == 0;
  }

  std::string log_tail() const {
    std::string log = s.read("cups/log/error_log");
    return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
  }

  Scratch s;

 private:
  bool start_cupsd(std::string* why) {
    namespace fs = std::filesystem;
    std::string root = s.path("cups");
    for (const char* d : {"etc/ppd", "etc/ssl", "spool/tmp", "cache", "state", "log"})
      fs::create_directories(root + "/" + d);
    // The scheduler runs filters and backends as its User, who must reach the spool.
    chmod(s.dir().c_str(), 0755);
    chmod(root.c_str(), 0755);

    std::string user, group;
    if (geteuid() == 0) {
      // cupsd refuses to run its filters as root: they run as lp, as on an installed system.
      if (getpwnam("lp") == nullptr || getgrnam("lp") == nullptr) {
        *why = "no user or group lp to run the filters as";
        return false;
      }
      user = group = "lp";
    } else {
      const passwd* pw = getpwuid(geteuid());
      const struct group* gr = getgrgid(getegid());
      if (pw == nullptr || gr == nullptr) {
        *why = "the user or group of this process has no name";
        return false;
      }
      user = pw->pw_name;
      group = gr->gr_name;
    }

    int probe = listen_loopback(&port_);
    if (probe < 0) {
      *why = "no free port on 127.0.0.1";
      return false;
    }
    close(probe);

    s.write_raw("cups/etc/cupsd.conf",
                "Listen 127.0.0.1:" + std::to_string(port_) +
                    "\n"
                    "LogLevel info\n"
                    "Browsing No\n"
                    "BrowseLocalProtocols none\n"
                    "DefaultAuthType None\n"
                    "DefaultEncryption Never\n"
                    "WebInterface No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                    "  </Limit>\n</Policy>\n");
    s.write_raw("cups/etc/cups-files.conf",
                "ServerRoot " + root + "/etc\n" + "RequestRoot " + root + "/spool\n" + "TempDir " +
                    root + "/spool/tmp\n" + "CacheDir " + root + "/cache\n" + "StateDir " + root +
                    "/state\n" + "ErrorLog " + root + "/log/error_log\n" + "AccessLog " + root +
                    "/log/access_log\n" + "PageLog " + root + "/log/page_log\n" + "Printcap " +
                    root + "/state/printcap\n" + "User " + user + "\n" + "Group " + group + "\n" +
                    "SystemGroup root\n");

    std::string conf = root + "/etc/cupsd.conf", files = root + "/etc/cups-files.conf";
    pid_ = fork();
    if (pid_ == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      execl(cupsd_.c_str(), cupsd_.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) {
      *why = "fork failed";
      return false;
    }
    auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        *why = "it ended at once; its log:\n" + log_tail();
        return false;
      }
      if (can_connect(port_)) return true;
      usleep(50000);
    }
    *why = "it did not answer on its port within 15 s; its log:\n" + log_tail();
    return false;
  }

  std::string cupsd_, lpadmin_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A small job whose bytes hold every kind the printer takes: text with its attribute codes, CR LF
// line ends, graphics bands of an EAN-13 (zero bytes among them) and the form feeds of full pages.
const char8_t kJob[] =
    u8"/PAGE_FORMAT\n"
    u8"横枚数=2\n"
    u8"縦枚数=1\n"
    u8"ラベル横幅=20\n"
    u8"ラベル行数=4\n"
    u8"/END\n"
    u8"/LABEL_FORMAT=\n"
    u8"文字=(1,1)\"品番 \"強調[1]\n"
    u8"JAN13=(1,2)1x2[2]\n"
    u8"/END\n"
    u8"/PRINT_DATA\n"
    u8"A-1,490000000001\n"
    u8"B-2,490000000002\n"
    u8"C-3,490000000003\n"
    u8"/END\n";

TEST_F(CupsTest, DefaultPrinterDeliversTheJobByteForByteAndSilently) {
  PrinterListener printer;
  ASSERT_TRUE(printer.ok());
  std::string why;
  if (!add_queue("q", printer.port(), {"-m", "raw"}, &why))
    GTEST_SKIP() << "this CUPS does not take a raw queue: " << why;
  ASSERT_TRUE(make_default("q"));
  printer.start();
  s.write_def("job.def", kJob);

  RunResult to_file = s.run({"/M", "/Pjob.prn", "job.def"});
  ASSERT_EQ(to_file.exit_code, 0) << show(to_file.console);
  std::string expected = s.read("job.prn");
  ASSERT_NE(expected.find('\0'), std::string::npos) << "the job should hold graphics bytes";

  // MOK_PRINTER unset: PRN is the default queue of the scheduler that CUPS_SERVER names.
  RunResult printed = s.run({"/M", "job.def"}, "", client_env({{"MOK_PRINTER", ""}}));
  EXPECT_EQ(printed.exit_code, 0) << show(printed.console) << printed.errors;
  EXPECT_EQ(printed.console, "") << "lp must not talk on the console";
  std::string arrived = printer.job();
  ASSERT_TRUE(printer.connected()) << "no job reached the queue's device; cupsd log:\n"
                                   << log_tail();
  EXPECT_EQ(arrived.size(), expected.size());
  EXPECT_TRUE(arrived == expected) << "arrived: " << show(arrived.substr(0, 200))
                                   << "\nexpected: " << show(expected.substr(0, 200));
}

TEST_F(CupsTest, MissingQueueIsALostJob) {
  PrinterListener printer;
  ASSERT_TRUE(printer.ok());
  std::string why;
  if (!add_queue("q", printer.port(), {"-m", "raw"}, &why))
    GTEST_SKIP() << "this CUPS does not take a raw queue: " << why;
  s.write_def("job.def", kJob);
  for (const char* variable : {"PRINTER", "LPDEST"}) {
    SCOPED_TRACE(variable);
    RunResult r =
        s.run({"/M", "job.def"}, "", client_env({{"MOK_PRINTER", ""}, {variable, "nosuch"}}));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.console, sj(u8"出力ポート(PRN)に書き込めません．{LF}") + sj(kAbortPrompt))
        << show(r.console);
    EXPECT_FALSE(s.exists("mok_err.$$$"));
  }
}

// Pages of a PDF, counted by its page objects; the PDF may come wrapped in a printer's job
// language.
int pdf_pages(const std::string& bytes) {
  size_t start = bytes.find("%PDF-");
  if (start == std::string::npos) return -1;
  static const std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
  std::string pdf = bytes.substr(start);
  return static_cast<int>(
      std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// An office printer speaks no 16-dot printer codes: the preview turns the stream into a PDF that
// the queue takes. Needs mokview's standard input and output and --paper.
TEST_F(CupsTest, AnyPrinterGetsAPdfWithOnePagePerSheet) {
  PrinterListener printer;
  ASSERT_TRUE(printer.ok());
  // A queue that takes PDF as office printers do; a raw one where the PDF driver is missing.
  const char* pdf_ppd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
  std::vector<std::string> model{"-m", "raw"};
  if (access(pdf_ppd, R_OK) == 0) model = {"-P", pdf_ppd};
  std::string why;
  if (!add_queue("office", printer.port(), model, &why)) GTEST_SKIP() << why;
  printer.start();
  // One label to a sheet: three records, three sheets.
  s.write_def("job.def",
              u8"/PAGE_FORMAT\n横枚数=1\n縦枚数=1\nラベル行数=2\n/END\n"
              u8"/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n"
              u8"/PRINT_DATA\nONE\nTWO\nTHREE\n/END\n");
  std::string path = build_dir() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  RunResult r =
      s.run({"/M", "job.def"}, "",
            client_env({{"PATH", path},
                        {"MOK_PRINTER", "|mokview -q --paper=a4 -o - - | lp -s -d office"}}));
  EXPECT_EQ(r.exit_code, 0) << show(r.console) << r.errors;
  std::string arrived = printer.job();
  ASSERT_TRUE(printer.connected()) << "no job reached the queue's device; cupsd log:\n"
                                   << log_tail();
  EXPECT_EQ(pdf_pages(arrived), 3) << show(arrived.substr(0, 300));
}

// A thermal label printer on a raw queue, as the manual's recipe sets it up: the ZPL labels that
// `mokview -f zpl -o - FILE | lp -d labels` sends reach the printer's socket byte for byte.
TEST_F(CupsTest, RawLabelQueueGetsTheZplLabelsUnchanged) {
  PrinterListener printer;
  ASSERT_TRUE(printer.ok());
  std::string why;
  if (!add_queue("labels", printer.port(), {"-m", "raw"}, &why))
    GTEST_SKIP() << "this CUPS does not take a raw queue: " << why;
  printer.start();
  s.write_def("job.def", kJob);
  RunResult made = s.run({"/M", "/Pjob.prn", "job.def"});
  ASSERT_EQ(made.exit_code, 0) << show(made.console);
  // The same labels into a file: two pages of two labels across, two printer labels.
  RunResult file =
      s.run_program(build_dir() + "/mokview", {"-f", "zpl", "-o", "labels.zpl", "job.prn"});
  ASSERT_EQ(file.exit_code, 0) << file.errors;
  const std::string expected = s.read("labels.zpl");
  ASSERT_EQ(expected.rfind("^XA\n", 0), 0u) << show(expected.substr(0, 100));
  size_t labels = 0;
  for (size_t at = expected.find("^XZ\n"); at != std::string::npos;
       at = expected.find("^XZ\n", at + 1)) {
    ++labels;
  }
  ASSERT_EQ(labels, 2u);

  std::string path = build_dir() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  RunResult sent = s.run_program("sh", {"-c", "mokview -f zpl -o - job.prn | lp -d labels"}, "",
                                 client_env({{"PATH", path}}));
  EXPECT_EQ(sent.exit_code, 0) << sent.console << sent.errors;
  std::string arrived = printer.job();
  ASSERT_TRUE(printer.connected()) << "no job reached the queue's device; cupsd log:\n"
                                   << log_tail();
  EXPECT_EQ(arrived.size(), expected.size());
  EXPECT_TRUE(arrived == expected) << "arrived: " << show(arrived.substr(0, 200))
                                   << "\nexpected: " << show(expected.substr(0, 200));
}

}  // namespace
