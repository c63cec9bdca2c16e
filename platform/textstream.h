// DOS text streams: reading definition and data files, writing ports and files.
#pragma once
#include <sys/types.h>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/port_file.h"
#include "platform/write_behind.h"

struct stat;

// Reads a file as a DOS text stream: 13 10 reads as 10, a lone 13 stays, byte 26 ends the file.
// Positions are byte offsets into the file as stored. The file is read in blocks.
// Opens a file read by name (a path as it stands) without blocking, and keeps it only when it
// may be read: a regular file; a FIFO, device or socket only when it is standard input itself, a
// terminal, or a pipe of the user's own (a named FIFO would wait for ever, /dev/zero never
// ends). Returns the descriptor, blocking again, or -1.
int open_input_file(const char* path);

class TextReader {
 public:
  static constexpr size_t kBlockSize = 65536;

  TextReader() = default;
  ~TextReader() {
    close();
    delete[] block_;
  }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens a file by its DOS name (file_names.h) to read its bytes as stored. Fails on folders,
  // unreadable files and names that were cut to fit their field.
  bool open(const char* dos_name);
  // Opens as open() does a file that people write (definition, include, data and TYPE files):
  // when MOK_CHARSET or its first 64 KB say it is UTF-8 (utf8_input.h), its lines read as
  // Shift-JIS, a byte order mark skipped; positions stay offsets of the file as stored.
  bool open_text(const char* dos_name);
  // Opens a hand-off file only when it is a regular file (not a symbolic link) owned by this user
  // and writable by no one else.
  bool open_owned(const char* file_name);
  bool is_open() const { return fd_ >= 0; }
  // True when the file is read as UTF-8.
  bool converting() const { return utf8_; }

  // Reads as fgets into a buffer of `size` bytes: at most size - 1 bytes, ending after a line end
  // (10) when one comes first, always zero-terminated. Returns the number of bytes stored (which
  // may include NUL bytes), 0 at the end of the file. A converted character whose two bytes do
  // not both fit gives its second byte to the next read, as a Shift-JIS file would.
  int read_line(char* buffer, int size);
  // The offset as stored of the first character of the last read_line that did not convert (no
  // Shift-JIS form, or bytes that are no UTF-8), -1 when there was none. Each such character or
  // stray byte reads as '?'.
  off_t unconverted_offset() const { return unconverted_; }
  // The 1-based number of the line that holds the byte at `offset` (the line ends stored before
  // it, plus one); 0 when the file cannot be read again.
  int32_t line_number_at(off_t offset) const;

  // The offset as stored of the next byte to read. seek goes to an offset of the file as stored
  // (and forgets a byte 26 seen); false when the file is not open or the offset cannot be reached.
  off_t tell() const { return block_start_ + static_cast<off_t>(block_next_); }
  bool seek(off_t offset);
  bool rewind() { return seek(0); }
  // Closes the file, if open.
  void close();

 private:
  bool attach(int fd, bool (*acceptable)(const struct stat&));
  bool fill();
  int next_byte();
  int peek_byte();
  int convert_character(unsigned char lead, unsigned char out[2]);
  int fd_ = -1;
  bool seekable_ = false;
  unsigned char* block_ = nullptr;  // kBlockSize bytes, kept from one file to the next
  size_t block_used_ = 0;           // bytes in the block
  size_t block_next_ = 0;           // index of the next byte to read
  off_t block_start_ = 0;           // offset of the block's first byte, as stored
  bool at_end_ = false;             // byte 26 seen
  bool utf8_ = false;               // read as UTF-8, converted
  bool bom_ = false;                // the file starts with a byte order mark
  int held_ = -1;                   // second byte of a converted character for the next read
  off_t unconverted_ = -1;
};

// Writes a port or file. Every byte 10 goes out as 13 10, except on the console, where a lone 10
// is written (the terminal adds its carriage return). A file, device or pipe gathers its bytes in
// a buffer; each full buffer is written by a thread of its own (write_behind.h) while the next one
// fills, and flush() and close() wait until it is written, so the bytes and their order are those
// of plain writes.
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
  // Writes to a copy of the open descriptor `fd` (a pipe the caller holds), as a file is written;
  // closing the stream closes the copy only. False when `fd` is not open.
  bool open_descriptor(int fd);
  bool is_open() const { return kind_ != Kind::kClosed; }

  // Write bytes, one byte, a text or a formatted text, each 10 as the port takes it. Writing to a
  // closed stream does nothing; a failed write is remembered for close().
  void write(const char* data, size_t n) {
    if (kind_ == Kind::kNull) return;
    // A short text (a printer code, its parameter) goes straight into the buffer when both
    // bytes of each of its line ends fit.
    if (n <= kShortWrite && (kind_ == Kind::kFile || kind_ == Kind::kPipe) &&
        kBufferSize - used_ >= 2 * n) {
      // Through a local pointer: a store of a char could be a store into used_ itself.
      char* out = fill_ + used_;
      for (size_t i = 0; i < n; ++i) {
        if (data[i] == 10) *out++ = 13;
        *out++ = data[i];
      }
      used_ = static_cast<size_t>(out - fill_);
      return;
    }
    write_scanned(data, n);
  }
  void put(char c) {
    if (c != 10 && used_ < kBufferSize && (kind_ == Kind::kFile || kind_ == Kind::kPipe)) {
      fill_[used_++] = c;
      return;
    }
    write(&c, 1);
  }
  // True when what is written is dropped (NUL, or a closed stream), so that it need not be made.
  bool discards() const { return kind_ == Kind::kNull || kind_ == Kind::kClosed; }
  // Room for `n` bytes straight in the buffer, to be filled with bytes that are never 10 and
  // then handed over with commit(k), the first k <= n of them. nullptr when the stream does not
  // gather bytes (console, NUL) or the buffer has not that much room left; the caller then uses
  // write().
  char* reserve(size_t n);
  void commit(size_t n) {
    assert(n <= kBufferSize - used_);  // no more than reserve() gave room for
    used_ += n;
  }
  void puts(const char* text);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes out the bytes gathered so far and waits until every byte handed to the writing thread
  // is written; the stream stays open.
  void flush();

  // Closes the stream. Returns false when any write failed or a printer command did not end well,
  // so that the caller can report the lost output. Closing a closed stream returns true.
  bool close();
  bool failed() const { return failed_ || behind_.failed(); }

 private:
  enum class Kind { kClosed, kConsole, kNull, kFile, kPipe };
  static constexpr size_t kShortWrite = 24;
  void write_scanned(const char* data, size_t n);
  void write_raw(const char* data, size_t n);
  void pass_on();
  void put_gathered(char c) {
    if (used_ == kBufferSize) pass_on();
    fill_[used_++] = c;
  }
  Kind kind_ = Kind::kClosed;
  int fd_ = -1;
  int child_ = -1;  // process id of a printer command
  PortFile file_;   // a port file written to a temporary file, renamed at close
  bool failed_ = false;
  char buffer_[kBufferSize];
  char* fill_ = buffer_;  // the buffer being filled: buffer_ or one of behind_'s
  size_t used_ = 0;       // bytes in fill_
  WriteBehind behind_;
};

// True when the name is CON, PRN, LPT1 or NUL in any letter case.
bool is_device_name(const char* name);
// True when the name is PRN or LPT1 in any letter case: the printer of MOK_PRINTER.
bool is_printer_name(const char* name);

// True when MOK_PRINTER is "|" with nothing but blanks after it: a printer command that is
// missing, so that PRN and LPT1 cannot be opened.
bool printer_command_missing();
