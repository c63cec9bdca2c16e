#include "platform/textstream.h"

bool TextReader::open(const char*) { return false; }
int TextReader::read_line(char* buffer, int size) {
  if (size > 0) buffer[0] = 0;
  return 0;
}
bool TextReader::seek(int32_t) { return false; }
void TextReader::close() {}
int TextReader::next_byte() { return -1; }

bool TextWriter::open(const char*) { return false; }
bool TextWriter::open_private(const char*) { return false; }
void TextWriter::write(const char*, size_t) {}
void TextWriter::puts(const char*) {}
void TextWriter::printf(const char*, ...) {}
bool TextWriter::close() { return true; }
void TextWriter::write_raw(const char*, size_t) {}

bool is_device_name(const char*) { return false; }
