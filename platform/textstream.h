// DOS text streams: reading definition and data files, writing ports and files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct stat;

// Reads a file as a DOS text stream: 13 10 reads as 10, a lone 13 stays, byte 26 ends the file.
// Positions are byte offsets into the file as stored.
class TextReader {
 public:
  TextReader() = default;
  ~TextReader() { close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens a file by its DOS name (see dosname.h). Fails on folders and unreadable files.
  bool open(const char* dos_name);
  // Opens a hand-off file only when it is a regular file (not a symbolic link) owned by this user
  // and writable by no one else.
  bool open_owned(const char* file_name);
  bool is_open() const { return file_ != nullptr; }

  // Reads as fgets into a buffer of `size` bytes: at most size - 1 bytes, ending after a line end
  // (10) when one comes first, always zero-terminated. Returns the number of bytes stored (which
  // may include NUL bytes), 0 at the end of the file.
  int read_line(char* buffer, int size);

  int32_t tell() const { return position_; }
  bool seek(int32_t offset);
  bool rewind() { return seek(0); }
  void close();

 private:
  bool attach(int fd, bool (*acceptable)(const struct stat&));
  int next_byte();
  FILE* file_ = nullptr;
  int32_t position_ = 0;  // offset of the next byte to read, as stored
  bool at_end_ = false;   // byte 26 seen
};

// Writes a port or file. Every byte 10 goes out as 13 10, except on the console, where a lone 10
// is written (the terminal adds its carriage return).
class TextWriter {
 public:
  // Bytes gathered before each write to a file or pipe: whole pages, so that every write but
  // the last of a stream is large and page-aligned in the file.
  static constexpr size_t kBufferSize = 256 * 1024;

  TextWriter() = default;
  ~TextWriter() { close(); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Opens a port by name: CON (console), PRN or LPT1 (the printer of MOK_PRINTER), NUL (discard),
  // in any letter case; any other name is a file, created or emptied (DOS name lookup).
  bool open(const char* port_name);
  // Opens a plain file for writing (created or emptied) with mode 0600, refusing to follow a
  // symbolic link; used for hand-off files.
  bool open_private(const char* file_name);
  bool is_open() const { return kind_ != Kind::kClosed; }

  void write(const char* data, size_t n);
  void put(char c) {
    if (c != 10 && used_ < sizeof buffer_ && (kind_ == Kind::kFile || kind_ == Kind::kPipe)) {
      buffer_[used_++] = c;
      return;
    }
    write(&c, 1);
  }
  // True when what is written is dropped (NUL, or a closed stream), so that it need not be made.
  bool discards() const { return kind_ == Kind::kNull || kind_ == Kind::kClosed; }
  // Room for `n` bytes straight in the buffer, to be filled with bytes that are never 10 and
  // then handed over with commit(n). nullptr when the stream does not gather bytes (console,
  // NUL) or the buffer has not that much room left; the caller then uses write().
  char* reserve(size_t n);
  void commit(size_t n) { used_ += n; }
  void puts(const char* text);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes out the bytes gathered so far; the stream stays open.
  void flush();

  // Closes the stream. Returns false when any write failed or a printer command did not end well,
  // so that the caller can report the lost output. Closing a closed stream returns true.
  bool close();
  bool failed() const { return failed_; }

 private:
  enum class Kind { kClosed, kConsole, kNull, kFile, kPipe };
  void write_raw(const char* data, size_t n);
  void put_gathered(char c) {
    if (used_ == sizeof buffer_) flush();
    buffer_[used_++] = c;
  }
  Kind kind_ = Kind::kClosed;
  int fd_ = -1;
  int child_ = -1;  // process id of a printer command
  bool failed_ = false;
  char buffer_[kBufferSize];
  size_t used_ = 0;
};

// True when the name is CON, PRN, LPT1 or NUL in any letter case.
bool is_device_name(const char* name);
