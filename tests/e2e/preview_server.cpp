// Running the preview server in the tests.
#include "tests/e2e/preview_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

// Runs the program under test as a child process, talks to it over loopback sockets and picks
// values out of its JSON by text search. The PreviewServer constructor forks the child and takes
// the port from its first output line. wait_generation then polls /state through http_get, which
// builds the request text for http_raw, and checks the body with json_number. pid_ is positive
// only while a child waits to be reaped, and stop and the destructor rely on that.
HttpReply http_raw(int port, const std::string& request) {
  HttpReply reply;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return reply;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return reply;
  }
  size_t sent = 0;
  while (sent < request.size()) {
    ssize_t n = write(fd, request.data() + sent, request.size() - sent);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  std::string all;
  char buffer[65536];
  // Reads until the peer closes. The 10 s limit is for each wait, so a connection left open costs
  // 10 s after the last byte.
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    all.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  size_t end = all.find("\r\n\r\n");
  if (end == std::string::npos) return reply;
  // end + 2 keeps the line break of the last header, and the body starts after all four bytes.
  reply.head = all.substr(0, end + 2);
  reply.body = all.substr(end + 4);
  // The prefix is 9 characters long, so "HTTP/1.1 404 Not Found" gives 404; any other start leaves
  // the status 0.
  if (reply.head.compare(0, 9, "HTTP/1.1 ") == 0) reply.status = std::atoi(reply.head.c_str() + 9);
  return reply;
}

HttpReply http_get(int port, const std::string& target) {
  return http_raw(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                            "\r\nConnection: close\r\n\r\n");
}

long json_number(const std::string& json, const std::string& name) {
  // With both quotes and the colon in the key, "sheet" does not match "sheets".
  std::string key = "\"" + name + "\":";
  size_t at = json.find(key);
  if (at == std::string::npos) return -1;
  return std::strtol(json.c_str() + at + key.size(), nullptr, 10);
}

std::vector<std::string> json_strings(const std::string& json, const std::string& name) {
  std::vector<std::string> values;
  const std::string key = "\"" + name + "\":\"";
  for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at)) {
    at += key.size();
    std::string value;
    while (at < json.size() && json[at] != '"') {
      char c = json[at++];
      // A backslash that ends the text has nothing to escape and is kept.
      if (c != '\\' || at >= json.size()) {
        value += c;
        continue;
      }
      char e = json[at++];
      if (e == 'n') {
        value += '\n';
      } else if (e == 't') {
        value += '\t';
      } else if (e == 'u' && at + 4 <= json.size()) {
        unsigned code = static_cast<unsigned>(std::stoul(json.substr(at, 4), nullptr, 16));
        at += 4;
        if (code < 0x80) {
          value += static_cast<char>(code);
        } else if (code < 0x800) {
          value += static_cast<char>(0xC0 | (code >> 6));
          value += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          value += static_cast<char>(0xE0 | (code >> 12));
          value += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          value += static_cast<char>(0x80 | (code & 0x3F));
        }
      } else {
        value += e;
      }
    }
    values.push_back(value);
  }
  return values;
}

PreviewServer::PreviewServer(Scratch& scratch, const std::vector<std::string>& args,
                             const std::map<std::string, std::string>& env) {
  mkdir(scratch.path("tmp").c_str(), 0700);
  std::map<std::string, std::string> vars = {
      {"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"},
      {"HOME", scratch.dir()},
      {"LC_ALL", "C"},
      {"TMPDIR", scratch.path("tmp")},
      {"MOK_PRINTER", scratch.path("prn.out")}};
  // Entries of the caller replace the defaults, and one with an empty value takes the variable
  // out, as the next loop skips it.
  for (const auto& [k, v] : env) vars[k] = v;
  std::vector<std::string> env_text, words = {build_dir() + "/mok"};
  for (const auto& [k, v] : vars) {
    if (!v.empty()) env_text.push_back(k + "=" + v);
  }
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  // The pointers lead into words and env_text, so neither may change from here until execve.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  int out[2];
  // Both ends close at execve; only the copy that dup2 puts on descriptor 1 stays open in the
  // child.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // _exit skips the exit handlers and stdio buffers copied from the test process.
    if (chdir(scratch.dir().c_str()) != 0) _exit(126);
    dup2(out[1], 1);
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held this end too, a child that died early would not give end of file, and
  // the poll below would wait its full 20 s.
  close(out[1]);
  // The first line; the rest of standard output is not read (the server writes nothing more).
  char c;
  pollfd p{out[0], POLLIN, 0};
  while (poll(&p, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') first_line_ += c;
  close(out[0]);
  const std::string prefix = "http://127.0.0.1:";
  if (first_line_.compare(0, prefix.size(), prefix) == 0)
    port_ = std::atoi(first_line_.c_str() + prefix.size());
}

PreviewServer::~PreviewServer() {
  if (pid_ > 0) stop(SIGTERM);
}

int PreviewServer::stop(int signal_number) {
  // kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return -1;
  kill(pid_, signal_number);
  // 2000 rounds of 10 ms make about 20 s.
  for (int i = 0; i < 2000; ++i) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Once reaped, the number can go to another process, so it must not be signalled again.
      pid_ = -1;
      // A child killed by SIGTERM (15) gives 143.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return -1;
}

std::string PreviewServer::wait_generation(long generation) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    HttpReply r = http_get(port_, "/state");
    // A body without the member counts as -1, so it never passes for a generation of 0 or more.
    if (r.status == 200 && json_number(r.body, "generation") > generation &&
        r.body.find("\"readsDone\":true") != std::string::npos)
      return r.body;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}

void save_by_rename(Scratch& scratch, const std::string& name, const std::string& bytes) {
  scratch.write_raw(name + ".new~", bytes);
  // The rename swaps the file in one step, so a reader finds the old bytes or all the new ones,
  // never a part.
  std::rename(scratch.path(name + ".new~").c_str(), scratch.path(name).c_str());
}

std::vector<std::string> read_barcodes(Scratch& scratch, const std::string& png) {
  scratch.write_raw("tmp/sheet.png", png);
  RunResult r =
      scratch.run_program("zbarimg", {"--nodbus", "--raw", "-q", scratch.path("tmp/sheet.png")});
  // Removed at once, because this folder is also the child's TMPDIR, which a test may expect to be
  // empty.
  std::remove(scratch.path("tmp/sheet.png").c_str());
  std::vector<std::string> values;
  std::istringstream in(r.console);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) values.push_back(line);
  }
  // Sorted so that the order in which the symbols are found does not matter; duplicates stay.
  std::sort(values.begin(), values.end());
  return values;
}

bool have_program(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}
