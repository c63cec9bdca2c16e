#include "platform/textstream.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/build_options.h"
#include "platform/console.h"
#include "platform/dosname.h"
#include "platform/format.h"
#include "platform/process.h"
#include "text/sjis.h"

namespace {

bool same_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    x = upper_ascii(x);
    if (x != y) return false;
  }
  return *a == 0 && *b == 0;
}

std::string with_slashes(const char* name) {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

bool is_device_name(const char* name) {
  return same_name(name, "CON") || same_name(name, "PRN") || same_name(name, "LPT1") ||
         same_name(name, "NUL");
}

// ---- reading ----

bool TextReader::open(const char* dos_name) {
  close();
  std::string path = resolve_dos_name(dos_name);
  return attach(::open(path.c_str(), O_RDONLY | O_CLOEXEC),
                [](const struct stat& st) { return !S_ISDIR(st.st_mode); });
}

bool TextReader::open_owned(const char* file_name) {
  close();
  std::string path = with_slashes(file_name);
  return attach(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC),
                [](const struct stat& st) {
                  return S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
                });
}

bool TextReader::attach(int fd, bool (*acceptable)(const struct stat&)) {
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !acceptable(st) || (file_ = fdopen(fd, "rb")) == nullptr) {
    ::close(fd);
    return false;
  }
  position_ = 0;
  at_end_ = false;
  return true;
}

int TextReader::next_byte() {
  if (at_end_) return -1;
  int c = getc_unlocked(file_);
  if (c == EOF) return -1;
  ++position_;
  if (c == 26) {
    at_end_ = true;
    --position_;
    return -1;
  }
  if (c == 13) {
    int d = getc_unlocked(file_);
    if (d == 10) {
      ++position_;
      return 10;
    }
    if (d != EOF) ungetc(d, file_);
  }
  return c;
}

int TextReader::read_line(char* buffer, int size) {
  if (size <= 0) return 0;
  int n = 0;
  if (file_ != nullptr) {
    while (n < size - 1) {
      int c = next_byte();
      if (c < 0) break;
      buffer[n++] = static_cast<char>(c);
      if (c == 10) break;
    }
  }
  buffer[n] = 0;
  return n;
}

bool TextReader::seek(int32_t offset) {
  if (file_ == nullptr || offset < 0) return false;
  if (fseek(file_, offset, SEEK_SET) != 0) return false;
  position_ = offset;
  at_end_ = false;
  return true;
}

void TextReader::close() {
  if (file_ != nullptr) fclose(file_);
  file_ = nullptr;
  position_ = 0;
  at_end_ = false;
}

// ---- writing ----

namespace {

// The printer as MOK_PRINTER names it: a path, or "|COMMAND". Unset: lp when it is on PATH, else
// the first line printer device that exists; empty when there is none.
std::string printer_target() {
  const char* value = getenv("MOK_PRINTER");
  if (value != nullptr && *value != 0) return value;
  if (find_on_path("lp").size() > 0) return "|lp -o raw";
  for (const char* device : {"/dev/usb/lp0", "/dev/lp0"}) {
    if (access(device, F_OK) == 0) return device;
  }
  return "";
}

}  // namespace

bool TextWriter::open(const char* port_name) {
  close();
  if (same_name(port_name, "CON")) {
    kind_ = Kind::kConsole;
    return true;
  }
  if (same_name(port_name, "NUL")) {
    kind_ = Kind::kNull;
    return true;
  }
  if (same_name(port_name, "PRN") || same_name(port_name, "LPT1")) {
    std::string target = printer_target();
    if (target.empty()) return false;
    signal(SIGPIPE, SIG_IGN);  // a printer that went away is a failed write, not a killed engine
    if (target[0] == '|') {
      console_flush();  // the command may write to the console too
      int in = -1;
      int pid = start_shell_with_input(target.c_str() + 1, &in);
      if (pid < 0) return false;
      fd_ = in;
      child_ = pid;
      kind_ = Kind::kPipe;
      return true;
    }
    struct stat st;
    bool is_file = stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    int flags = is_file ? (O_WRONLY | O_CREAT | O_APPEND) : O_WRONLY;
    fd_ = ::open(target.c_str(), flags | O_CLOEXEC, 0666);
    if (fd_ < 0) return false;
    kind_ = Kind::kFile;
    return true;
  }
  std::string path = resolve_dos_name(port_name);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  kind_ = Kind::kFile;
  return true;
}

bool TextWriter::open_private(const char* file_name) {
  close();
  std::string path = with_slashes(file_name);
  // A stale file or a planted link is removed first; the new file is made afresh, never through
  // a symbolic link.
  unlink(path.c_str());
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return false;
  kind_ = Kind::kFile;
  return true;
}

void TextWriter::write_raw(const char* data, size_t n) {
  while (n > 0 && !failed_) {
    ssize_t w = ::write(fd_, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
}

void TextWriter::write(const char* data, size_t n) {
  switch (kind_) {
    case Kind::kClosed:
    case Kind::kNull:
      return;
    case Kind::kConsole:
      console_write(data, n);
      return;
    case Kind::kFile:
    case Kind::kPipe:
      break;
  }
  if constexpr (kReferenceBuild) {
    for (size_t i = 0; i < n; ++i) {
      if (data[i] == 10) put_gathered(13);
      put_gathered(data[i]);
    }
    return;
  }
  // The buffer is filled to its last byte before it is written, a 13 10 split across two writes
  // if need be.
  while (n > 0) {
    if (used_ == sizeof buffer_) flush();
    size_t room = sizeof buffer_ - used_;
    size_t span = n < room ? n : room;
    const char* line_end = static_cast<const char*>(memchr(data, 10, span));
    size_t run = line_end ? static_cast<size_t>(line_end - data) : span;
    memcpy(buffer_ + used_, data, run);
    used_ += run;
    data += run;
    n -= run;
    if (line_end) {
      put_gathered(13);
      put_gathered(10);
      ++data;
      --n;
    }
  }
}

char* TextWriter::reserve(size_t n) {
  if (kReferenceBuild || (kind_ != Kind::kFile && kind_ != Kind::kPipe)) return nullptr;
  if (sizeof buffer_ - used_ < n) return nullptr;
  return buffer_ + used_;
}

void TextWriter::puts(const char* text) {
  write(text, strlen(text));
}

void TextWriter::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_and_write([this](const char* text, size_t n) { write(text, n); }, format, args);
  va_end(args);
}

void TextWriter::flush() {
  if ((kind_ == Kind::kFile || kind_ == Kind::kPipe) && used_ > 0) {
    write_raw(buffer_, used_);
    used_ = 0;
  }
}

bool TextWriter::close() {
  bool ok = true;
  if (kind_ == Kind::kFile || kind_ == Kind::kPipe) {
    if (used_ > 0) write_raw(buffer_, used_);
    used_ = 0;
    if (::close(fd_) != 0 && errno != EINTR) failed_ = true;
    if (kind_ == Kind::kPipe) {
      int status = wait_for_child(child_);
      if (status != 0) failed_ = true;
    }
    ok = !failed_;
  }
  kind_ = Kind::kClosed;
  fd_ = -1;
  child_ = -1;
  failed_ = false;
  used_ = 0;
  return ok;
}
