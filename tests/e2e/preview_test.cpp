// mok --preview: the sheets it serves read back as the barcodes printed, it follows saves, its
// findings are those of mok --check, it answers only its own routes on 127.0.0.1 for its own host
// names, and it runs no program and leaves no file.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/preview_server.h"

namespace {

// One label with an EAN-13 of the record's 12 digits (zbarimg reads the 13 with the check digit).
std::string ean_job(const std::string& digits) {
  return "/PAGE_FORMAT\n横枚数=1\nラベル行数=3\nラベル下=0\n/END\n/LABEL_FORMAT=\n"
         "JAN13=(2,1)2x2[1]\n/END\n/PRINT_DATA\n" +
         digits + "\n/END\n";
}

// 490123456789: odd places 4+0+2+4+6+8 = 24, even places 3 x (9+1+3+5+7+9) = 102, 126 -> 4.
constexpr char kFirstEan[] = "4901234567894";
// 450123456789: 4+0+2+4+6+8 = 24, 3 x (5+1+3+5+7+9) = 90, 114 -> 6.
constexpr char kSecondEan[] = "4501234567896";

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

TEST(Preview, PrintsItsAddressFirstAndServesSheetsWhoseBarcodesReadBack) {
  if (!have_program("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0) << server.first_line();
  EXPECT_EQ(server.first_line(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
  std::string state = server.wait_generation(0);
  EXPECT_EQ(json_number(state, "sheets"), 1) << state;
  HttpReply sheet = http_get(server.port(), "/sheet/1.png");
  ASSERT_EQ(sheet.status, 200);
  EXPECT_NE(sheet.head.find("Content-Type: image/png"), std::string::npos) << sheet.head;
  EXPECT_EQ(read_barcodes(s, sheet.body), std::vector<std::string>{kFirstEan});
  EXPECT_EQ(http_get(server.port(), "/sheet/2.png").status, 404);
  EXPECT_EQ(server.stop(SIGINT), 0);
}

TEST(Preview, FollowsASaveByRenameAndKeepsTheLastGoodSheetsWhenASaveBreaksTheFile) {
  if (!have_program("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  std::string state = server.wait_generation(0);
  long generation = json_number(state, "generation");

  save_by_rename(s, "t.def", to_sjis(ean_job("450123456789")));
  state = server.wait_generation(generation);
  ASSERT_FALSE(state.empty()) << "no new run after the save";
  generation = json_number(state, "generation");
  EXPECT_NE(state.find("\"outOfDate\":false"), std::string::npos) << state;
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), "/sheet/1.png").body),
            std::vector<std::string>{kSecondEan});

  // Half a file: the records never come. The sheet stays, marked out of date, with the findings
  // of the new text.
  std::string half = to_sjis(ean_job("450123456789"));
  half = half.substr(0, half.find("/PRINT_DATA"));
  s.write_raw("t.def", half);
  state = server.wait_generation(generation);
  ASSERT_FALSE(state.empty()) << "no new run after the broken save";
  EXPECT_NE(state.find("\"outOfDate\":true"), std::string::npos) << state;
  EXPECT_EQ(json_number(state, "sheets"), 1);
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), "/sheet/1.png").body),
            std::vector<std::string>{kSecondEan});
  generation = json_number(state, "generation");

  // Whole again, the records there, but an include that cannot be opened: a run stops there to
  // ask the operator, so the sheet stays out of date.
  save_by_rename(s, "t.def", to_sjis("/INCLUDE_FILE=missing.def\n" + ean_job("490123456789")));
  state = server.wait_generation(generation);
  ASSERT_FALSE(state.empty()) << "no new run after the save with a missing include";
  EXPECT_NE(state.find("\"outOfDate\":true"), std::string::npos) << state;
  EXPECT_NE(state.find("a run stops at an error here"), std::string::npos) << state;
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), "/sheet/1.png").body),
            std::vector<std::string>{kSecondEan});
}

TEST(Preview, FollowsASaveInPlaceOfAFileItIncludes) {
  if (!have_program("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  Scratch s;
  mkdir(s.path("parts").c_str(), 0700);
  std::string job = ean_job("490123456789");
  const size_t records = job.find("/PRINT_DATA");
  s.write_def("t.def", job.substr(0, records) + "/INCLUDE_FILE=parts/data.def\n");
  s.write_def("parts/data.def", job.substr(records));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  std::string state = server.wait_generation(0);
  EXPECT_EQ(json_number(state, "sheets"), 1) << state;

  // Written in place (truncated and written again, as some editors save).
  s.write_def("parts/data.def", ean_job("450123456789").substr(records));
  state = server.wait_generation(json_number(state, "generation"));
  ASSERT_FALSE(state.empty()) << "no new run after the include was saved";
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), "/sheet/1.png").body),
            std::vector<std::string>{kSecondEan});
}

// Two labels a row, 33 columns wide with a gap of 2 (the second at column 36), lines 20 dot rows
// apart: an EAN-13 on line 1 and a QR Code (modules of 3 dots) on line 3, each record's.
std::string symbols_job(const std::string& second_qr) {
  return "/PAGE_FORMAT\n横枚数=2\nラベル行数=8\n/END\n/LABEL_FORMAT=\n"
         "JAN13=(1,1)1x1[1]\nQR=(1,3)3x6[2]\n/END\n/PRINT_DATA\n490123456789,東京都\n"
         "ABCDEFGHIJ," +
         second_qr + "\n/END\n";
}

// The read-back lines of a /state: the texts after "reads".
std::vector<std::string> reads_of(const std::string& state) {
  const size_t at = state.find("\"reads\":");
  return at == std::string::npos ? std::vector<std::string>{}
                                 : json_strings(state.substr(at), "text");
}

// The read-back of the sheets travels in /state, line by line as mokview --verify prints it. The
// place of each is its first ink: the EAN-13 from dot 0 (column 1, row 1); the JAN13= of letters
// printed as stripes (10 bytes of 11001100: 78 dots to the last bar, 4 dots high) at column 36;
// the QR Codes past a quiet zone of 4 modules, 12 dots across (column 1 and 36) and 9 rows down
// from line 3 at dot row 40 (row 50). 490123456789 gives the check digit 4 (see kFirstEan).
TEST(Preview, TheStateCarriesTheTextReadFromEachSymbol) {
  Scratch s;
  s.write_def("t.def", symbols_job("OK"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0) << server.first_line();
  std::string state = server.wait_generation(0);
  const std::vector<std::string> first = {
      "sheet 1, column 1, row 1: EAN-13: 4901234567894",
      "sheet 1, column 36, row 1: nothing read (78 x 4 dots)",
      "sheet 1, column 1, row 50: QR: 東京都",
      "sheet 1, column 36, row 50: QR: OK",
  };
  EXPECT_EQ(reads_of(state), first) << state;
  EXPECT_NE(state.find("\"sheet\":1,\"text\":\"sheet 1, column 36, row 1: nothing read (78 x 4 "
                       "dots)\",\"unread\":true}"),
            std::string::npos)
      << state;
  EXPECT_NE(state.find("\"text\":\"sheet 1, column 1, row 50: QR: 東京都\",\"unread\":false}"),
            std::string::npos)
      << state;

  // A save reads the new sheets; one that breaks the file keeps the last read-back with its sheets.
  save_by_rename(s, "t.def", to_sjis(symbols_job("NG")));
  state = server.wait_generation(json_number(state, "generation"));
  std::vector<std::string> second = first;
  second[3] = "sheet 1, column 36, row 50: QR: NG";
  EXPECT_EQ(reads_of(state), second) << state;
  std::string broken = symbols_job("NG");
  s.write_def("t.def", broken.substr(0, broken.find("/PRINT_DATA")));
  state = server.wait_generation(json_number(state, "generation"));
  EXPECT_NE(state.find("\"outOfDate\":true"), std::string::npos) << state;
  EXPECT_EQ(reads_of(state), second) << state;
}

TEST(Preview, ShowsTheLastOfSavesMadeInQuickSuccession) {
  if (!have_program("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  server.wait_generation(0);
  // Saves that come while a run goes on are not lost: the last one is shown in the end.
  for (const char* digits : {"111111111111", "222222222222", "333333333333", "450123456789"})
    save_by_rename(s, "t.def", to_sjis(ean_job(digits)));
  std::vector<std::string> read;
  for (int i = 0; i < 200; ++i) {
    read = read_barcodes(s, http_get(server.port(), "/sheet/1.png").body);
    if (read == std::vector<std::string>{kSecondEan}) break;
    usleep(50000);
  }
  EXPECT_EQ(read, std::vector<std::string>{kSecondEan});
}

// Reads from `fd` until `text` holds `wanted` (at most 20 s); false when it never came.
bool read_until(int fd, std::string& text, const std::string& wanted) {
  char buffer[4096];
  for (int i = 0; i < 400 && text.find(wanted) == std::string::npos; ++i) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text.find(wanted) != std::string::npos;
}

TEST(Preview, AnnouncesEachRunOnItsEventStream) {
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  const long first = json_number(server.wait_generation(0), "generation");
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(server.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string request =
      "GET /events HTTP/1.1\r\nHost: localhost:" + std::to_string(server.port()) + "\r\n\r\n";
  ASSERT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  std::string stream;
  // The run that is shown now, at once, then the next run after a save.
  EXPECT_TRUE(read_until(fd, stream, "data: " + std::to_string(first) + "\n\n")) << stream;
  EXPECT_NE(stream.find("Content-Type: text/event-stream"), std::string::npos) << stream;
  EXPECT_EQ(stream.find("Access-Control"), std::string::npos) << stream;
  save_by_rename(s, "t.def", to_sjis(ean_job("450123456789")));
  EXPECT_TRUE(read_until(fd, stream, "data: " + std::to_string(first + 1) + "\n\n")) << stream;
  // It ends with a page still open on its events.
  EXPECT_EQ(server.stop(SIGTERM), 0);
  close(fd);
}

TEST(Preview, ShowsTheRowsOfACsvFileAndFollowsItsSaves) {
  if (!have_program("zbarimg")) GTEST_SKIP() << "zbarimg is not installed";
  Scratch s;
  std::string job = ean_job("490123456789");
  s.write_def("t.def", job.substr(0, job.find("/PRINT_DATA")) + "/PRINT_CSV=rows.csv\n");
  s.write_raw("rows.csv", "490123456789\r\n");
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  std::string state = server.wait_generation(0);
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), "/sheet/1.png").body),
            std::vector<std::string>{kFirstEan})
      << state;
  save_by_rename(s, "rows.csv", "450123456789\r\n");
  state = server.wait_generation(json_number(state, "generation"));
  ASSERT_FALSE(state.empty()) << "no new run after the CSV file was saved";
  EXPECT_EQ(read_barcodes(s, http_get(server.port(), "/sheet/1.png").body),
            std::vector<std::string>{kSecondEan});
}

TEST(Preview, ListsExactlyTheFindingsOfCheck) {
  Scratch s;
  s.write_def("t.def",
              "/PAGE_FORMAT\nラベル幅=33\n横枚数=abc\n/END\n/LABEL_FORMAT=\n文字=(1,1)標準[31]\n"
              "/END\n/PRINT_DATA\nabc\n/END\nGOTO NOWHERE\n");
  RunResult check = s.run({"--check", "t.def"}, "", {{"LC_ALL", "C.UTF-8"}});
  ASSERT_EQ(check.exit_code, 1) << check.console;
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  std::string state = server.wait_generation(0);
  EXPECT_EQ(json_strings(state, "text"), lines_of(check.console)) << state;
  // Each with the line number it names: ラベル幅= is line 2.
  EXPECT_NE(state.find("{\"line\":2,\"text\":\"t.def:2: "), std::string::npos) << state;
}

struct Refusal {
  const char* name;
  const char* request;  // PORT stands for the port
  int status;
};

const Refusal kRefusals[] = {
    {"foreign host", "GET /state HTTP/1.1\r\nHost: evil.example:PORT\r\n", 403},
    {"foreign host on the page", "GET / HTTP/1.1\r\nHost: rebind.example:PORT\r\n", 403},
    {"host without port", "GET /state HTTP/1.1\r\nHost: 127.0.0.1\r\n", 403},
    {"host on another port", "GET /state HTTP/1.1\r\nHost: localhost:1\r\n", 403},
    {"no host", "GET /state HTTP/1.0\r\n", 403},
    {"two hosts", "GET /state HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nHost: evil.example\r\n", 403},
    {"the definition file", "GET /t.def HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"dot dot", "GET /../t.def HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"encoded dot dot", "GET /%2e%2e/t.def HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"sheet dot dot", "GET /sheet/../t.def HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"sheet encoded", "GET /sheet/%31.png HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"sheet zero", "GET /sheet/0.png HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"sheet leading zero", "GET /sheet/01.png HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"absolute path", "GET /etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"double slash", "GET //etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"absolute form", "GET http://127.0.0.1:PORT/t.def HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n", 404},
    {"foreign origin",
     "GET /state HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nOrigin: http://evil.example\r\n", 403},
    {"foreign page embedding a sheet",
     "GET /sheet/1.png HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nSec-Fetch-Site: cross-site\r\n", 403},
    {"post", "POST /state HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\nContent-Length: 0\r\n", 405},
};

TEST(Preview, RefusesForeignHostsAndEveryPathButItsOwn) {
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  server.wait_generation(0);
  const std::string file = s.read("t.def");
  const std::string port = std::to_string(server.port());
  for (const Refusal& c : kRefusals) {
    std::string request = c.request;
    for (size_t at; (at = request.find("PORT")) != std::string::npos;) request.replace(at, 4, port);
    HttpReply r = http_raw(server.port(), request + "Connection: close\r\n\r\n");
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.head;
    EXPECT_EQ(r.body.find("JAN13"), std::string::npos) << c.name;
    EXPECT_EQ(r.head.find("Access-Control"), std::string::npos) << c.name;
  }
  // Its own routes answer, for both names, with no CORS header either.
  for (const char* host : {"127.0.0.1:", "localhost:"}) {
    for (const char* target : {"/", "/state", "/sheet/1.png", "/sheet/1.png?g=1"}) {
      HttpReply r =
          http_raw(server.port(), std::string("GET ") + target + " HTTP/1.1\r\nHost: " + host +
                                      port + "\r\nConnection: close\r\n\r\n");
      EXPECT_EQ(r.status, 200) << host << target;
      EXPECT_EQ(r.head.find("Access-Control"), std::string::npos) << target;
    }
  }
}

// The listening sockets of /proc/net/tcp and tcp6 on `port`, as "ADDRESS:PORT" in hex.
std::vector<std::string> listeners(const std::string& table, int port) {
  std::vector<std::string> found;
  std::ifstream in(table);
  std::string line;
  char port_hex[8];
  std::snprintf(port_hex, sizeof port_hex, "%04X", port);
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (state == "0A" && local.size() > 5 && local.substr(local.size() - 4) == port_hex)
      found.push_back(local);
  }
  return found;
}

TEST(Preview, ListensOnTheLoopbackAddressAlone) {
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  PreviewServer server(s, {"--preview", "t.def"});
  ASSERT_GT(server.port(), 0);
  char expected[16];
  std::snprintf(expected, sizeof expected, "0100007F:%04X", server.port());
  EXPECT_EQ(listeners("/proc/net/tcp", server.port()), std::vector<std::string>{expected});
  EXPECT_EQ(listeners("/proc/net/tcp6", server.port()), std::vector<std::string>{});
}

// A port that was free a moment ago.
int free_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    return 0;
  }
  close(fd);
  return ntohs(address.sin_port);
}

TEST(Preview, ListensOnThePortGiven) {
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  const int port = free_port();
  ASSERT_GT(port, 0);
  PreviewServer server(s, {"--preview", "--port=" + std::to_string(port), "t.def"});
  EXPECT_EQ(server.first_line(), "http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_EQ(http_get(port, "/").status, 200);
}

TEST(Preview, RunsNoProgramAndLeavesNoFile) {
  Scratch s;
  // Programs of every kind, a print port that is a file, a PRINT_MSG and an echo: none may act.
  s.write_def("t.def",
              "COM touch COM_RAN\nEXE touch EXE_RAN\ntouch LINE_RAN\n"
              "IF NOT EXIST NOTHING COM touch IF_RAN\n/PAGE_FORMAT\nポート=PORT.OUT\n"
              "エラーポート=ERR.OUT\n横枚数=1\n/END\n/ECHO > ECHO.OUT\nechoed\n/END\n"
              "/SERIAL\n保存=COUNT.TXT\n/END\n/LABEL_FORMAT=\n文字=(1,1)標準[1]\n"
              "文字=(9,1)標準[#連番]\n/END\n"
              "/PRINT_MSG\nhello\n/END\n/PRINT_DATA\nabc\n/END\nPAUSE\nCLS\n");
  {
    PreviewServer server(s, {"--preview", "t.def"});
    ASSERT_GT(server.port(), 0);
    std::string state = server.wait_generation(0);
    EXPECT_GE(json_number(state, "sheets"), 1) << state;
    // A save makes a run of its own, which acts no more than the first.
    s.write_def("t.def", from_sjis(s.read("t.def")) + "COM touch LATER_RAN\n");
    server.wait_generation(json_number(state, "generation"));
    EXPECT_EQ(server.stop(SIGTERM), 0);
  }
  EXPECT_EQ(s.files(), (std::vector<std::string>{"t.def", "tmp"}));
  EXPECT_EQ(files_in(s.path("tmp")), std::vector<std::string>{});
}

TEST(Preview, StopsALoopWithNoEndAndSaysSo) {
  Scratch s;
  // Each file includes the other four times: the read would never end.
  std::string four_a, four_b;
  for (int i = 0; i < 4; ++i) {
    four_a += "/INCLUDE_FILE=b.def\n";
    four_b += "/INCLUDE_FILE=a.def\n";
  }
  s.write_def("a.def", ":TOP\n" + four_a);
  s.write_def("b.def", ":TOP\n" + four_b);
  PreviewServer server(s, {"--preview", "a.def"});
  ASSERT_GT(server.port(), 0);
  std::string state = server.wait_generation(0);
  ASSERT_FALSE(state.empty());
  EXPECT_NE(state.find("a.def: the preview stopped the run"), std::string::npos) << state;
  EXPECT_EQ(http_get(server.port(), "/state").status, 200);
}

TEST(Preview, TheHelpNamesIt) {
  Scratch s;
  RunResult r = s.run({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.console.find("--preview [--port=N] "), std::string::npos) << show(r.console);
}

TEST(Preview, UsageMistakesEndWithStatusTwo) {
  Scratch s;
  s.write_def("t.def", ean_job("490123456789"));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--preview"},
                                               {"--preview", "--port=70000", "t.def"},
                                               {"--preview", "--bind=0.0.0.0", "t.def"},
                                               {"--preview", "t.def", "u.def"},
                                               {"--preview", "missing.def"}}) {
    RunResult r = s.run(args);
    EXPECT_EQ(r.exit_code, 2) << args.back();
    EXPECT_EQ(r.console, "");
    EXPECT_NE(r.errors.find("mok: "), std::string::npos) << r.errors;
  }
}

}  // namespace
