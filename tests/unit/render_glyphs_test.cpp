// The glyphs of the printer: .hex font files, plain and gzip-compressed, and Shift-JIS
// characters to the code points of their glyphs.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <thread>
#include <utility>

#include "render/font.h"
#include "render/glyph_map.h"

namespace render {
namespace {

// Loads .hex glyphs from memory and from a gzip file, then looks them up by code point and
// compares their rows. Bad lines are skipped and the good ones counted, so two of the four lines
// here give glyphs: a code that is not hex and one above FFFF are left out, while a CRLF ending
// does no harm.
TEST(FontFile, ReadsHexAndGzip) {
  const std::string hex =
      "0041:FF0000000000000000000000000000C3\n"
      "3042:80010000000000000000000000000000000000000000000000000000000000FF\r\n"
      "zz41:FF0000000000000000000000000000C3\n"
      "20000:FF0000000000000000000000000000C3\n";
  Font text;
  EXPECT_EQ(text.add_hex(hex), 2);
  const Glyph* a = text.find(0x41);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 8);
  // Thirty-two digits make 16 rows of one byte, placed in the high half of the 16-bit row: FF
  // becomes FF00. Sixty-four digits make 16 rows of two bytes, which fill it.
  EXPECT_EQ(a->rows[0], 0xFF00);
  EXPECT_EQ(a->rows[15], 0xC300);
  const Glyph* hiragana = text.find(0x3042);
  ASSERT_NE(hiragana, nullptr);
  EXPECT_EQ(hiragana->width, 16);
  EXPECT_EQ(hiragana->rows[0], 0x8001);
  EXPECT_EQ(hiragana->rows[15], 0x00FF);
  EXPECT_EQ(text.find(0x42), nullptr);
  EXPECT_EQ(text.find(0x20000), nullptr);

  char name[] = "/tmp/mokview_font_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  // gzdopen takes over the descriptor, so gzclose both flushes the data and closes the file. It
  // has to run before load() reads it.
  gzFile gz = gzdopen(fd, "wb");
  gzwrite(gz, hex.data(), static_cast<unsigned>(hex.size()));
  gzclose(gz);
  Font packed;
  std::string error;
  EXPECT_TRUE(packed.load(name, &error)) << error;
  ASSERT_NE(packed.find(0x3042), nullptr);
  EXPECT_EQ(packed.find(0x3042)->rows[15], 0x00FF);
  std::remove(name);

  Font missing;
  EXPECT_FALSE(missing.load("/nonexistent/font.hex", &error));
  EXPECT_NE(error.find("/nonexistent/font.hex"), std::string::npos);
}

TEST(FontFile, FileWithoutGlyphsIsRefused) {
  char name[] = "/tmp/mokview_font_XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const char junk[] = "random text\n\x01\x02\x03";
  // The size leaves out the literal's terminator, so only the junk itself reaches the file.
  ASSERT_EQ(write(fd, junk, sizeof junk - 1), static_cast<ssize_t>(sizeof junk - 1));
  close(fd);
  Font font;
  std::string error;
  EXPECT_FALSE(font.load(name, &error));
  EXPECT_FALSE(error.empty());
  std::remove(name);
}

TEST(GlyphMapping, ShiftJisToUnicode) {
  // Conversion needs no font; only find() does.
  GlyphMap map(nullptr);
  // Single bytes 5C and 7E stay backslash and tilde, B1 becomes half-width katakana, and codes
  // without a character give -1.
  const std::pair<unsigned, long> cases[] = {
      {0x41, 0x41},     {0x5C, 0x5C},     {0x7E, 0x7E},     {0xB1, 0xFF71},
      {0x82A0, 0x3042}, {0x8140, 0x3000}, {0x815F, 0xFF3C}, {0x889F, 0x4E9C},
      {0x80, -1},       {0xA0, -1},       {0xFD, -1},       {0x8540, -1},
  };
  for (const auto& [code, expected] : cases) {
    EXPECT_EQ(map.to_unicode(code), expected) << std::hex << code;
  }
  EXPECT_EQ(map.find(0x41), nullptr);  // no font: no glyph

  // Another thread converts through a descriptor of its own.
  long on_thread = 0;
  std::thread worker([&] { on_thread = map.to_unicode(0x82A0); });
  // The join makes the worker's write to on_thread finished and visible before it is read.
  worker.join();
  EXPECT_EQ(on_thread, 0x3042);
}

}  // namespace
}  // namespace render
