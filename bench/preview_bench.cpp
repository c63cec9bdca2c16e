// From a save to the new sheets fetched: mok --preview against doing it by hand. Each turn saves
// the definition file as an editor does (a new file renamed over it) and times until the preview
// has announced the new run and its state and every sheet's PNG were fetched over HTTP; then
// times until the symbols of the new sheets are read back (a later event: not part of the
// save-to-PNG figure), then times `mok /M /Pout.prn FILE` followed by `mokview -f png` on the
// same file. Each save waits for the page of the one before to settle. The two take turns,
// so that both meet the same moments of a busy machine. Prints the medians and their ratio; not a
// test.
//
//   preview_bench [SAVES]      (default 10)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string build_dir() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return ".";
  self[n] = 0;
  std::string path(self);
  return path.substr(0, path.rfind('/'));
}

// A sheet of price tags: 24 labels of a product name, a price and an EAN-13 of the turn's digits.
// Written as Shift-JIS bytes (the Japanese keys as their CP932 codes) with CR LF line ends.
std::string definition(int turn) {
  std::string def =
      "/PAGE_FORMAT\r\n\x89\xa1\x96\x87\x90\x94=3\r\n\x83\x89\x83\x78\x83\x8b\x8d\x73\x90\x94=4\r\n"
      "/END\r\n/LABEL_FORMAT=\r\n\x95\xb6\x8e\x9a=(1,1)\x95\x57\x8f\x80[1]\r\n"
      "JAN13=(1,2)1x2[2]\r\n/END\r\n/PRINT_DATA\r\n";
  for (int i = 0; i < 24; ++i) {
    char record[64];
    std::snprintf(record, sizeof record, "ITEM-%02d-%02d,4901234%05d\r\n", turn, i, turn * 100 + i);
    def += record;
  }
  return def + "/END\r\n";
}

void write_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void save_by_rename(const std::string& path, const std::string& bytes) {
  write_file(path + ".new~", bytes);
  std::rename((path + ".new~").c_str(), path.c_str());
}

int connect_to(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void send_get(int fd, int port, const std::string& target, bool keep) {
  std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\n" + (keep ? "" : "Connection: close\r\n") + "\r\n";
  if (write(fd, request.data(), request.size()) < 0) return;
}

// A whole reply read to the connection's end; its body.
std::string get(int port, const std::string& target) {
  int fd = connect_to(port);
  if (fd < 0) return "";
  send_get(fd, port, target, false);
  std::string all;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<size_t>(n));
  close(fd);
  size_t end = all.find("\r\n\r\n");
  return end == std::string::npos ? "" : all.substr(end + 4);
}

long number_after(const std::string& text, const std::string& key) {
  size_t at = text.find(key);
  return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

// Reads the event stream until an event names a generation above `after`; that generation.
long next_event(int fd, std::string& pending, long after) {
  char buffer[4096];
  for (;;) {
    size_t at;
    while ((at = pending.find("data: ")) != std::string::npos) {
      size_t end = pending.find('\n', at);
      if (end == std::string::npos) break;
      long generation = std::strtol(pending.c_str() + at + 6, nullptr, 10);
      pending.erase(0, end + 1);
      if (generation > after) return generation;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 30000) <= 0) return -1;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return -1;
    pending.append(buffer, static_cast<size_t>(n));
  }
}

int run(const std::vector<std::string>& words, const std::string& folder) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty()      ? 0
         : v.size() % 2 ? v[v.size() / 2]
                        : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string bin = build_dir();
  char folder_template[] = "/tmp/preview_bench-XXXXXX";
  if (mkdtemp(folder_template) == nullptr) return 1;
  const std::string folder = folder_template;
  const std::string file = folder + "/tags.def";
  write_file(file, definition(0));

  // The preview, its address read from its first line.
  int out[2];
  if (pipe(out) != 0) return 1;
  pid_t server = fork();
  if (server == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(out[1], 1);
    close(out[0]);
    execl((bin + "/mok").c_str(), "mok", "--preview", "tags.def", nullptr);
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  const int port = static_cast<int>(number_after(line, "127.0.0.1:"));
  if (port <= 0) {
    std::fprintf(stderr, "preview_bench: mok --preview did not start (%s)\n", line.c_str());
    return 1;
  }
  int events = connect_to(port);
  send_get(events, port, "/events", true);
  std::string pending;
  long generation = next_event(events, pending, 0);
  // The page has settled once the symbols of its sheets are read back.
  auto settle = [&] {
    for (int i = 0;
         i < 30000 && get(port, "/state").find("\"readsDone\":true") == std::string::npos; ++i)
      usleep(1000);
  };
  settle();

  std::vector<double> preview_ms, read_back_ms, by_hand_ms;
  long sheets = 0;
  for (int turn = 1; turn <= saves && generation > 0; ++turn) {
    const std::string text = definition(turn);
    Clock::time_point start = Clock::now();
    save_by_rename(file, text);
    generation = next_event(events, pending, generation);
    std::string state = get(port, "/state");
    sheets = number_after(state, "\"sheets\":");
    size_t bytes = 0;
    for (long n = 1; n <= sheets; ++n)
      bytes += get(port, "/sheet/" + std::to_string(n) + ".png").size();
    preview_ms.push_back(ms_since(start));
    if (bytes == 0) std::fprintf(stderr, "preview_bench: no sheet came\n");
    settle();
    read_back_ms.push_back(ms_since(start));

    start = Clock::now();
    std::remove((folder + "/out.prn").c_str());
    run({bin + "/mok", "/M", "/Pout.prn", "tags.def"}, folder);
    run({bin + "/mokview", "-q", "-f", "png", "-o", "out", "out.prn"}, folder);
    by_hand_ms.push_back(ms_since(start));
  }
  close(events);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::system(("rm -rf '" + folder + "'").c_str());

  if (preview_ms.size() < static_cast<size_t>(saves)) {
    std::fprintf(stderr, "preview_bench: the preview stopped answering\n");
    return 1;
  }
  const double preview = median(preview_ms), by_hand = median(by_hand_ms);
  std::printf("saves: %d, sheets per job: %ld\n", saves, sheets);
  std::printf("save to new PNG fetched, mok --preview:          median %8.1f ms\n", preview);
  std::printf("save to symbols read back, mok --preview:      median %8.1f ms\n",
              median(read_back_ms));
  std::printf("mok /M /Pout.prn FILE + mokview -f png, by hand: median %8.1f ms\n", by_hand);
  std::printf("ratio preview / by hand: %.2f (goal 0.50 or less)\n", preview / by_hand);
  return 0;
}
