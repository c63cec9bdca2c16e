#include "platform/textstream.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/format.h"
#include "platform/port_file.h"
#include "platform/private_file.h"
#include "platform/process.h"
#include "platform/utf8_input.h"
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

}  // namespace

bool is_device_name(const char* name) {
  return same_name(name, "CON") || same_name(name, "PRN") || same_name(name, "LPT1") ||
         same_name(name, "NUL");
}

bool is_printer_name(const char* name) {
  return same_name(name, "PRN") || same_name(name, "LPT1");
}

// ---- reading ----

namespace {

// A pipe made by a process of the user (a shell's <(...) seen as /dev/fd/N), not a named FIFO.
bool is_anonymous_pipe(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[16];
  ssize_t n = readlink(link, target, sizeof target);
  return n >= 5 && std::memcmp(target, "pipe:", 5) == 0;
}

// What a file read by name may be: a regular file; a FIFO, device or socket only when it is
// standard input itself, a terminal (the operator types the lines), or a pipe of the user's own.
// A named FIFO would wait for ever for a writer (or be another user's), a device such as
// /dev/zero never ends.
bool readable_input(int fd, const struct stat& st) {
  if (S_ISREG(st.st_mode)) return true;
  if (S_ISDIR(st.st_mode)) return false;
  struct stat input;
  if (fstat(0, &input) == 0 && input.st_dev == st.st_dev && input.st_ino == st.st_ino &&
      input.st_rdev == st.st_rdev)
    return true;
  if (isatty(fd) == 1) return true;
  return S_ISFIFO(st.st_mode) && st.st_uid == geteuid() && is_anonymous_pipe(fd);
}

}  // namespace

int open_input_file(const char* path) {
  // Not blocking while it is judged: a FIFO without a writer must not hang the open.
  int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !readable_input(fd, st)) {
    ::close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool TextReader::open(const char* dos_name) {
  close();
  if (is_cut_name(dos_name)) return false;
  std::string path = resolve_dos_name(dos_name);
  int fd = open_input_file(path.c_str());
  if (fd < 0) return false;
  return attach(fd, [](const struct stat&) { return true; });
}

bool TextReader::open_text(const char* dos_name) {
  if (!open(dos_name)) return false;
  InputCharset setting = input_charset_setting();
  if (setting == InputCharset::kSjis) return true;
  // The first block, filled up to the window, is what the file is judged by.
  bool whole = false;
  while (block_used_ < kCharsetWindow && block_used_ < kBlockSize) {
    ssize_t r = ::read(fd_, block_ + block_used_, kBlockSize - block_used_);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      whole = true;
      break;
    }
    block_used_ += static_cast<size_t>(r);
  }
  bom_ = starts_with_utf8_bom(block_, block_used_);
  utf8_ = setting == InputCharset::kUtf8 || bom_ || looks_like_utf8(block_, block_used_, whole);
  if (utf8_ && bom_) block_next_ = 3;
  return true;
}

bool TextReader::open_owned(const char* file_name) {
  close();
  return attach(open_private_file(file_name), [](const struct stat&) { return true; });
}

bool TextReader::attach(int fd, bool (*acceptable)(const struct stat&)) {
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !acceptable(st)) {
    ::close(fd);
    return false;
  }
  if (block_ == nullptr) block_ = new unsigned char[kBlockSize];
  fd_ = fd;
  seekable_ = lseek(fd, 0, SEEK_CUR) >= 0;
  return true;
}

bool TextReader::fill() {
  if (block_next_ < block_used_) return true;
  if (fd_ < 0) return false;
  block_start_ += static_cast<off_t>(block_used_);
  block_used_ = 0;
  block_next_ = 0;
  for (;;) {
    ssize_t r = ::read(fd_, block_, kBlockSize);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    block_used_ = static_cast<size_t>(r);
    return true;
  }
}

int TextReader::peek_byte() {
  if (block_next_ >= block_used_ && !fill()) return -1;
  return block_[block_next_];
}

int TextReader::next_byte() {
  if (at_end_) return -1;
  if (block_next_ >= block_used_ && !fill()) return -1;
  int c = block_[block_next_++];
  if (c == 26) {
    at_end_ = true;
    --block_next_;
    return -1;
  }
  if (c == 13 && peek_byte() == 10) {
    ++block_next_;
    return 10;
  }
  return c;
}

// The Shift-JIS bytes of the UTF-8 character that `lead` starts (its continuation bytes are taken
// from the file); 0 when it does not convert. A byte that breaks the sequence is left unread.
int TextReader::convert_character(unsigned char lead, unsigned char out[2]) {
  int length = utf8_sequence_length(lead);
  if (length < 2) return 0;
  unsigned char sequence[4] = {lead, 0, 0, 0};
  int have = 1;
  while (have < length) {
    int b = peek_byte();
    if (b < 0 || !utf8_continuation(static_cast<unsigned char>(b))) return 0;
    sequence[have++] = static_cast<unsigned char>(b);
    ++block_next_;
  }
  int32_t code_point = utf8_decode(sequence, length);
  return code_point < 0 ? 0 : sjis_of_code_point(code_point, out);
}

int TextReader::read_line(char* buffer, int size) {
  if (size <= 0) return 0;
  unconverted_ = -1;
  const int limit = size - 1;
  int n = 0;
  if (held_ >= 0 && limit > 0) {
    buffer[n++] = static_cast<char>(held_);
    held_ = -1;
  }
  while (fd_ >= 0 && n < limit && !at_end_) {
    if (block_next_ >= block_used_ && !fill()) break;
    // The run of plain bytes up to the next line end, carriage return, byte 26 or (in a UTF-8
    // file) character, copied at once.
    const unsigned char* run = block_ + block_next_;
    size_t most = block_used_ - block_next_;
    if (most > static_cast<size_t>(limit - n)) most = static_cast<size_t>(limit - n);
    size_t k = 0;
    if (!utf8_) {
      // Up to the next line end: a lone 13 stays as it is, 13 10 reads as 10, 26 ends the file.
      const void* end = memchr(run, 10, most);
      size_t span =
          end != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(end) - run) : most;
      if (const void* eof = memchr(run, 26, span)) {
        span = static_cast<size_t>(static_cast<const unsigned char*>(eof) - run);
        end = nullptr;
      }
      if (end != nullptr) {
        // span < most, so the 10 fits.
        const size_t kept = span > 0 && run[span - 1] == 13 ? span - 1 : span;
        memcpy(buffer + n, run, kept);
        n += static_cast<int>(kept);
        buffer[n++] = 10;
        block_next_ += span + 1;
        break;
      }
      // A 13 at the end of the run may pair with a 10 of the next block: read it byte by byte.
      k = span > 0 && span == most && run[span - 1] == 13 ? span - 1 : span;
    } else {
      const unsigned top = utf8_ ? 0x80u : 0x100u;
      while (k < most) {
        unsigned char b = run[k];
        if (b == 10 || b == 13 || b == 26 || b >= top) break;
        ++k;
      }
    }
    memcpy(buffer + n, run, k);
    n += static_cast<int>(k);
    block_next_ += k;
    if (k == most) continue;

    int c = next_byte();
    if (c < 0) break;
    if (!utf8_ || c < 0x80) {
      buffer[n++] = static_cast<char>(c);
      if (c == 10) break;
      continue;
    }
    off_t at = tell() - 1;
    unsigned char out[2];
    int made = convert_character(static_cast<unsigned char>(c), out);
    if (made == 0) {
      if (unconverted_ < 0) unconverted_ = at;
      out[0] = '?';
      made = 1;
    }
    buffer[n++] = static_cast<char>(out[0]);
    if (made == 2) {
      if (n < limit) {
        buffer[n++] = static_cast<char>(out[1]);
      } else {
        held_ = out[1];
      }
    }
  }
  buffer[n] = 0;
  return n;
}

int32_t TextReader::line_number_at(off_t offset) const {
  if (fd_ < 0 || !seekable_ || offset < 0) return 0;
  unsigned char piece[4096];
  int32_t lines = 1;
  off_t at = 0;
  while (at < offset) {
    size_t want = sizeof piece;
    if (static_cast<off_t>(want) > offset - at) want = static_cast<size_t>(offset - at);
    ssize_t r = pread(fd_, piece, want, at);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    for (ssize_t i = 0; i < r; ++i) lines += piece[i] == 10;
    at += r;
  }
  return lines;
}

bool TextReader::seek(off_t offset) {
  if (fd_ < 0 || offset < 0 || !seekable_) return false;
  if (utf8_ && bom_ && offset < 3) offset = 3;
  held_ = -1;
  at_end_ = false;
  // A place inside the block in hand is reached without reading again (a GOTO to a label near
  // the top of a short file, a rewind).
  if (offset >= block_start_ && offset - block_start_ <= static_cast<off_t>(block_used_)) {
    block_next_ = static_cast<size_t>(offset - block_start_);
    return true;
  }
  if (lseek(fd_, offset, SEEK_SET) < 0) return false;
  block_start_ = offset;
  block_used_ = 0;
  block_next_ = 0;
  return true;
}

void TextReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  seekable_ = false;
  block_used_ = 0;
  block_next_ = 0;
  block_start_ = 0;
  at_end_ = false;
  utf8_ = false;
  bom_ = false;
  held_ = -1;
  unconverted_ = -1;
}

// ---- writing ----

namespace {

// The printer as MOK_PRINTER names it: a path, or "|COMMAND". Unset: lp when it is on PATH, else
// the first line printer device that exists; empty when there is none.
std::string printer_target() {
  const char* value = getenv("MOK_PRINTER");
  if (value != nullptr && *value != 0) return value;
  if (find_on_path("lp").size() > 0) return "|lp -s -o raw";
  for (const char* device : {"/dev/usb/lp0", "/dev/lp0"}) {
    if (access(device, F_OK) == 0) return device;
  }
  return "";
}

}  // namespace

bool printer_command_missing() {
  const char* value = getenv("MOK_PRINTER");
  if (value == nullptr || value[0] != '|') return false;
  for (const char* p = value + 1; *p != 0; ++p) {
    if (!is_blank_byte(static_cast<unsigned char>(*p))) return false;
  }
  return true;
}

bool TextWriter::open(const char* port_name) {
  close();
  if (is_cut_name(port_name)) return false;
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
    if (target.empty() || printer_command_missing()) return false;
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
    // A file is appended to (created when missing), a device written as it is.
    if (!open_port_file(target.c_str(), true, file_)) return false;
    fd_ = file_.fd;
    kind_ = Kind::kFile;
    return true;
  }
  std::string path = resolve_dos_name(port_name);
  if (!open_port_file(path.c_str(), false, file_)) return false;
  fd_ = file_.fd;
  kind_ = Kind::kFile;
  return true;
}

bool TextWriter::open_private(const char* file_name) {
  close();
  fd_ = create_private_file(file_name);
  if (fd_ < 0) return false;
  kind_ = Kind::kFile;
  return true;
}

bool TextWriter::open_descriptor(int fd) {
  close();
  fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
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

void TextWriter::write_scanned(const char* data, size_t n) {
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
  // The buffer is filled to its last byte before it is written, a 13 10 split across two writes
  // if need be.
  while (n > 0) {
    if (used_ == kBufferSize) pass_on();
    size_t room = kBufferSize - used_;
    size_t span = n < room ? n : room;
    const char* line_end = static_cast<const char*>(memchr(data, 10, span));
    size_t run = line_end ? static_cast<size_t>(line_end - data) : span;
    memcpy(fill_ + used_, data, run);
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
  if (kind_ != Kind::kFile && kind_ != Kind::kPipe) return nullptr;
  if (kBufferSize - used_ < n) return nullptr;
  return fill_ + used_;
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

// The full buffer goes to the writing thread, which is started for the first one, and the next
// buffer is filled meanwhile. A thread that cannot start leaves the writing to this one.
void TextWriter::pass_on() {
  if (!behind_.running() && !behind_.start(fd_, fill_, kBufferSize)) {
    flush();
    return;
  }
  if (failed_) {  // nothing more is written after a failed write
    used_ = 0;
    return;
  }
  fill_ = behind_.hand_over(used_);
  used_ = 0;
}

void TextWriter::flush() {
  if (kind_ != Kind::kFile && kind_ != Kind::kPipe) return;
  if (!behind_.wait()) failed_ = true;
  if (used_ > 0) {
    write_raw(fill_, used_);
    used_ = 0;
  }
}

bool TextWriter::close() {
  bool ok = true;
  if (kind_ == Kind::kFile || kind_ == Kind::kPipe) {
    flush();
    behind_.stop();
    fill_ = buffer_;
    if (::close(fd_) != 0 && errno != EINTR) failed_ = true;
    // A failed port file leaves the old file as it was.
    if (!finish_port_file(file_, !failed_)) failed_ = true;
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
