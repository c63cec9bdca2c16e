/*
 * Runs a program in a temporary folder, feeds it keys through a pipe and returns its raw output,
 * errors and exit code. run() and run_engine() only pick the program; run_program() builds the
 * environment, forks and serves the three pipes. Definition text passes through to_sjis() inside
 * write_def() and on to write_raw(). sj() builds expected bytes from the notation, and show()
 * turns bytes back into readable text for failure messages.
 */
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool convert(const char* to, const char* from, const std::string& in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return false;
  // Room for the growth of a half-width katakana byte into three UTF-8 bytes. For the single byte
  // B1 the buffer is 20 bytes, iconv leaves 17 of them unused, and the resize below keeps 3.
  out.assign(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  // iconv returns -1 for an invalid or cut-off sequence; out then holds only what was converted
  // before it.
  return r != (size_t)-1;
}

const std::pair<const char*, char> kNames[] = {
    {"ESC", 27}, {"CR", 13}, {"LF", 10}, {"BEL", 7}, {"FF", 12},
    {"TAB", 9},  {"BS", 8},  {"NUL", 0}, {"SP", 32},
};

// Gives -1 unless h is exactly two hex digits. Both are checked first because std::stoi throws
// when it finds no number and silently stops at a bad second character.
int hex_value(const std::string& h) {
  if (h.size() != 2 || !std::isxdigit(static_cast<unsigned char>(h[0])) ||
      !std::isxdigit(static_cast<unsigned char>(h[1])))
    return -1;
  return std::stoi(h, nullptr, 16);
}

}  // namespace

std::string to_sjis(const std::string& utf8) {
  std::string out;
  if (!convert("CP932", "UTF-8", utf8, out)) ADD_FAILURE() << "not convertible to CP932: " << utf8;
  return out;
}

std::string from_sjis(const std::string& sjis) {
  std::string out;
  if (!convert("UTF-8", "CP932", sjis, out)) ADD_FAILURE() << "not valid CP932: " << show(sjis);
  return out;
}

// Plain text is collected and converted in runs, so that a multi-byte UTF-8 character reaches
// iconv whole. Searching byte by byte for a brace works because the bytes of such a character are
// all 0x80 or above.
std::string sj(const std::string& notation) {
  std::string out;
  std::string text;  // UTF-8 waiting for conversion
  auto flush = [&] {
    if (!text.empty()) out += to_sjis(text);
    text.clear();
  };
  for (size_t i = 0; i < notation.size(); ++i) {
    char c = notation[i];
    if (c != '{') {
      text += c;
      continue;
    }
    if (i + 1 < notation.size() && notation[i + 1] == '{') {
      text += '{';
      ++i;
      continue;
    }
    size_t close = notation.find('}', i);
    if (close == std::string::npos) {
      ADD_FAILURE() << "unclosed { in notation: " << notation;
      break;
    }
    std::string name = notation.substr(i + 1, close - i - 1);
    i = close;
    flush();
    int count = 1;
    // {3*x00} splits into count 3 and name x00, which appends three zero bytes. A count that is no
    // number becomes 0 through atoi and appends nothing.
    size_t star = name.find('*');
    if (star != std::string::npos) {
      count = std::atoi(name.substr(0, star).c_str());
      name = name.substr(star + 1);
    }
    std::string piece;
    if (name == "CRLF") {
      piece = "\r\n";
    } else if (name.size() == 3 && name[0] == 'x' && hex_value(name.substr(1)) >= 0) {
      piece = std::string(1, static_cast<char>(hex_value(name.substr(1))));
    } else {
      for (auto& [n, b] : kNames)
        if (name == n) piece = std::string(1, b);
      if (piece.empty()) ADD_FAILURE() << "unknown name {" << name << "} in notation";
    }
    for (int k = 0; k < count; ++k) out += piece;
  }
  flush();
  return out;
}

std::string show(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == '{') {
      out += "{{";
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else if (b == 13 && i + 1 < bytes.size() && bytes[i + 1] == 10) {
      out += "{CRLF}";
      ++i;
    } else {
      const char* name = nullptr;
      for (auto& [n, v] : kNames)
        if (static_cast<unsigned char>(v) == b && b != 32) name = n;
      std::string utf8;
      // Lead bytes of two-byte CP932 characters. The pair is tried as a unit, since the second
      // byte can look like ASCII: 83 5C is ソ, not a byte followed by a backslash. If the pair does
      // not convert, only its first byte is written, in hex.
      bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
      if (name) {
        out += std::string("{") + name + "}";
      } else if (lead && i + 1 < bytes.size() &&
                 convert("UTF-8", "CP932", bytes.substr(i, 2), utf8)) {
        out += utf8;
        ++i;
      } else if (b >= 0xA1 && b <= 0xDF && convert("UTF-8", "CP932", bytes.substr(i, 1), utf8)) {
        out += utf8;
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "{x%02X}", b);
        out += hex;
      }
    }
  }
  return out;
}

std::string build_dir() {
  return MOK_BUILD_DIR;
}
std::string source_dir() {
  return MOK_SOURCE_DIR;
}

Scratch::Scratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mok-e2e-XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) {
    ADD_FAILURE() << "cannot make a scratch folder";
    return;
  }
  dir_ = buf.data();
}

Scratch::~Scratch() {
  if (dir_.empty() || std::getenv("MOK_KEEP_SCRATCH")) return;
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void Scratch::write_raw(const std::string& name, const std::string& bytes) {
  std::ofstream out(path(name), std::ios::binary);
  out << bytes;
  if (!out) ADD_FAILURE() << "cannot write " << name;
}

void Scratch::write_def(const std::string& name, const std::string& utf8_text) {
  std::string sjis = to_sjis(utf8_text);
  std::string crlf;
  // CR can be added after the conversion because 0x0A does not occur inside a CP932 character.
  // Text that already had CR LF would end up with two CRs.
  for (char c : sjis) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  write_raw(name, crlf);
}

std::string Scratch::read(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Scratch::exists(const std::string& name) const {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(path(name), ec));
}

std::vector<std::string> Scratch::files() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir_, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

RunResult Scratch::run(const std::vector<std::string>& args, const std::string& keys,
                       const std::map<std::string, std::string>& env) {
  return run_program(build_dir() + "/mok", args, keys, env);
}

RunResult Scratch::run_engine(const std::vector<std::string>& args, const std::string& keys,
                              const std::map<std::string, std::string>& env) {
  return run_program(build_dir() + "/mok_ovl", args, keys, env);
}

RunResult Scratch::run_program(const std::string& program, const std::vector<std::string>& args,
                               const std::string& keys,
                               const std::map<std::string, std::string>& env) {
  // The program gets only the variables collected here, not the whole environment of the test
  // process. The caller's env is applied last, so it can replace LC_ALL and MOK_PRINTER too.
  std::map<std::string, std::string> vars;
  for (const char* name : {"PATH", "HOME", "MOK_EMS_PAGES", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* v = std::getenv(name);
    if (v) vars[name] = v;
  }
  vars["LC_ALL"] = "C";
  vars["MOK_PRINTER"] = path("prn.out");
  for (auto& [k, v] : env) {
    if (v.empty())
      vars.erase(k);
    else
      vars[k] = v;
  }
  std::vector<std::string> env_strings;
  for (auto& [k, v] : vars) env_strings.push_back(k + "=" + v);
  // Pointers are taken only once env_strings is complete, because a later push_back could move the
  // strings and leave them dangling. argv follows the same order.
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  RunResult result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) {
    ADD_FAILURE() << "pipe failed";
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    // A process group of its own lets the timeout also kill what the program has started.
    setpgid(0, 0);
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child must not keep the write end of its own input, or it would never see the end of the
    // keys.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    if (chdir(dir_.c_str()) != 0) _exit(126);
    if (program.find('/') != std::string::npos)
      execve(program.c_str(), argv.data(), envp.data());
    else
      execvpe(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A program may end without reading its keys; the write then returns an error instead of killing
  // the test process.
  signal(SIGPIPE, SIG_IGN);
  // With a non-blocking pipe, a long key string cannot stall the loop while the program waits for
  // its output to be read.
  fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  size_t written = 0;
  int in_fd = in_pipe[1];
  if (keys.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  bool out_open = true, err_open = true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool timed_out = false;
  // Ends when both outputs are closed, not when the program exits, so a background process that
  // still holds one keeps the loop going up to the deadline.
  while (out_open || err_open) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd fds[3] = {{out_open ? out_pipe[0] : -1, POLLIN, 0},
                     {err_open ? err_pipe[0] : -1, POLLIN, 0},
                     {in_fd, POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left)) < 0) continue;
    char buf[65536];
    for (int k = 0; k < 2; ++k) {
      // POLLHUP can arrive with data still in the pipe, so a stream counts as closed only when
      // read returns 0 or an error.
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        (k == 0 ? result.console : result.errors).append(buf, static_cast<size_t>(n));
      } else {
        (k == 0 ? out_open : err_open) = false;
      }
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = ::write(in_fd, keys.data() + written, keys.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n < 0 || written == keys.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  close(out_pipe[0]);
  close(err_pipe[0]);
  if (timed_out) {
    // The minus sign addresses the whole group. This must come before waitpid, which would
    // otherwise wait for a program that is still running. A program killed here gets exit code
    // 137, 128 plus signal 9.
    kill(-pid, SIGKILL);
    ADD_FAILURE() << program
                  << " did not end within 20 s; console so far: " << show(result.console);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.exit_code = 128 + WTERMSIG(status);
  return result;
}

std::string command_output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
  pclose(p);
  return out;
}
