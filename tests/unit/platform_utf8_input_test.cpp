// UTF-8 input files: how a file is judged, how characters convert, and reading across blocks.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/textstream.h"
#include "platform/utf8_input.h"
#include "tests/unit/platform_test_util.h"

using platform_test::TempDir;
using platform_test::write_file;

namespace {

// With whole true the bytes stand for a complete file, so a sequence cut off at their end counts
// against UTF-8; false means a window of a longer file, where the rest may follow.
bool judged_utf8(const std::string& bytes, bool whole = true) {
  return looks_like_utf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), whole);
}

TEST(Utf8Judgement, ValidMultiByteSequencesAndNothingElse) {
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
    bool utf8;
  };
  const Case cases[] = {
      {"empty", "", true, false},
      {"ASCII only", "SET A=1\r\n", true, false},
      {"one character", "a\xE8\xA1\xA8z", true, true},
      // Two-byte forms alone are no proof: Shift-JIS half-width kana look like them (ﾃｽ C3 BD).
      {"two-byte form alone", "\xC2\xA9", true, false},
      {"Shift-JIS ﾃｽ", "\xC3\xBD", true, false},
      {"two-byte form beside a three-byte one", "\xC2\xA9\xE8\xA1\xA8", true, true},
      {"four-byte form", "\xF0\x9F\x98\x80", true, true},
      {"Shift-JIS 表", "\x95\x5C", true, false},
      {"Shift-JIS ｱｲ", "\xB1\xB2", true, false},
      {"Shift-JIS that starts like UTF-8", "\xE3\x81\x82\x82\xA0", true, false},
      {"overlong", "\xC0\x80", true, false},
      {"overlong three bytes", "\xE0\x80\xAF", true, false},
      {"surrogate", "\xED\xA0\x80", true, false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", true, false},
      {"cut at the end of the file", "\xE8\xA1\xA8\xE8\xA1", true, false},
      {"cut at the end of the window", "\xE8\xA1\xA8\xE8\xA1", false, true},
      {"only a cut sequence in the window", "abc\xE8\xA1", false, true},
      {"only a lead byte in the window", "abc\xE8", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judged_utf8(c.bytes, c.whole), c.utf8) << c.what;
  }
}

// A regular file is judged on all of its bytes, read in windows: what lies past the first window
// decides too, and a sequence cut by a window's end is whole.
TEST(Utf8Judgement, AWholeFileIsJudgedPastItsFirstWindow) {
  const std::string ascii(kCharsetWindow - 1, 'a');  // the window ends inside what follows
  struct Case {
    const char* what;
    std::string bytes;
    bool utf8;
  };
  const Case cases[] = {
      {"a character across the window's end", ascii + "\xE8\xA1\xA8", true},
      {"a character after the first window", ascii + "aa\xE8\xA1\xA8", true},
      {"no UTF-8 after a first window of it", "\xE8\xA1\xA8" + ascii + "\xFF", false},
      {"a cut sequence at the file's end", "\xE8\xA1\xA8" + ascii + "\xE8\xA1", false},
      {"two-byte forms only", ascii + "\xC3\xBD", false},
      {"ASCII only", ascii + ascii, false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    write_file(dir.path("f"), c.bytes);
    int fd = open(dir.path("f").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file_looks_like_utf8(fd), c.utf8) << c.what;
    close(fd);
  }
}

// Holes of a sparse file read as zero bytes: they are passed over, and decide nothing, wherever
// they lie; a sequence that a hole cuts is no UTF-8.
TEST(Utf8Judgement, HolesOfASparseFileAreZeroBytes) {
  const off_t far = off_t{64} << 20;
  struct Case {
    const char* what;
    std::string head;
    std::string tail;  // written at `far`, after a hole
    bool utf8;
  };
  const Case cases[] = {
      {"a character after the hole", "a", "\xE8\xA1\xA8", true},
      {"a character before a hole that ends the file", "\xE8\xA1\xA8", "", true},
      {"a sequence cut by the hole", "\xE8\xA1", "a", false},
      {"no UTF-8 after the hole", "\xE8\xA1\xA8", "\xFF", false},
      {"ASCII around the hole", "a", "b", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    int fd = open(dir.path("f").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, c.head.data(), c.head.size(), 0), static_cast<ssize_t>(c.head.size()));
    if (c.tail.empty()) {
      ASSERT_EQ(ftruncate(fd, far), 0);
    } else {
      ASSERT_EQ(pwrite(fd, c.tail.data(), c.tail.size(), far), static_cast<ssize_t>(c.tail.size()));
    }
    EXPECT_EQ(file_looks_like_utf8(fd), c.utf8) << c.what;
    close(fd);
  }
}

// Three bytes are enough for the mark. With a length of 2 the answer must be false although the
// array goes on with BF, so the length passed in is what limits the look.
TEST(Utf8Judgement, ByteOrderMark) {
  const unsigned char bom[] = {0xEF, 0xBB, 0xBF, 'a'};
  EXPECT_TRUE(starts_with_utf8_bom(bom, 4));
  EXPECT_TRUE(starts_with_utf8_bom(bom, 3));
  EXPECT_FALSE(starts_with_utf8_bom(bom, 2));
}

// Letter case, hyphen and underscore vary between the accepted spellings. An unknown name, an
// empty value and an unset variable all come out as kAuto.
TEST(Utf8Judgement, TheSettingNamesACharset) {
  struct Case {
    const char* value;
    InputCharset charset;
  };
  const Case cases[] = {{"sjis", InputCharset::kSjis},   {"Shift_JIS", InputCharset::kSjis},
                        {"CP932", InputCharset::kSjis},  {"utf-8", InputCharset::kUtf8},
                        {"UTF8", InputCharset::kUtf8},   {"auto", InputCharset::kAuto},
                        {"latin1", InputCharset::kAuto}, {"", InputCharset::kAuto}};
  for (const Case& c : cases) {
    // The variable changes within one process, so the setting has to follow the environment from
    // call to call; a value remembered from the first round would fail the later ones.
    setenv("MOK_CHARSET", c.value, 1);
    EXPECT_EQ(input_charset_setting(), c.charset) << c.value;
  }
  // Clears the last value for the check of the unset case and for the tests that run after this
  // one in the same process.
  unsetenv("MOK_CHARSET");
  EXPECT_EQ(input_charset_setting(), InputCharset::kAuto);
}

// 表, ソ and 能 have 5C, the ASCII backslash, as their second byte, and ｱ takes a single byte. The
// euro sign and 1F600 have no form, for which the expected return is 0.
TEST(Utf8Conversion, CodePointsToShiftJis) {
  struct Case {
    int32_t code_point;
    std::string sjis;  // empty: no Shift-JIS form
  };
  const Case cases[] = {
      {0x8868, "\x95\x5C"},  // 表
      {0x30BD, "\x83\x5C"},  // ソ
      {0x80FD, "\x94\x5C"},  // 能
      {0xFF71, "\xB1"},      // ｱ
      {0xFF0E, "\x81\x44"},  // ．
      {0x301C, "\x81\x60"},  // 〜
      {0x2212, "\x81\x7C"},  // −
      {0x20AC, ""},          // €
      {0x1F600, ""},         // beyond the basic plane
  };
  for (const Case& c : cases) {
    // Two bytes hold the longest form. When the result is 0 the string below is built with length
    // 0, so the unset bytes are never looked at.
    unsigned char out[2];
    int n = sjis_of_code_point(c.code_point, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), c.sjis)
        << std::hex << c.code_point;
    // The second call is answered from what the first remembered.
    EXPECT_EQ(sjis_of_code_point(c.code_point, out), n);
  }
}

struct Piece {
  std::string text;
  off_t position;
};

// A file that does not open gives an empty list, which the callers catch by checking the number of
// pieces before they index. The size is handed to read_line as it is and includes room for the
// terminator: 256 takes up to 255 bytes of text.
std::vector<Piece> read_text(const std::string& path, int size = 256) {
  TextReader reader;
  std::vector<Piece> pieces;
  if (!reader.open_text(path.c_str())) return pieces;
  std::vector<char> buffer(size);
  // The bound ends the loop even if read_line never returned 0, so a reader that stops advancing
  // fails the test instead of hanging it.
  for (int guard = 0; guard < 100000; ++guard) {
    int n = reader.read_line(buffer.data(), size);
    if (n == 0) break;
    pieces.push_back({std::string(buffer.data(), static_cast<size_t>(n)), reader.tell()});
  }
  return pieces;
}

TEST(TextReaderBlocks, ALineEndSplitBetweenTwoBlocksReadsAsOne) {
  TempDir dir;
  const size_t block = TextReader::kBlockSize;
  // CR at the last byte of the first block, LF at the first of the next.
  std::string stored = std::string(block - 1 - 200, 'a') + "\n" + std::string(199, 'b') + "\r\nz";
  ASSERT_EQ(stored.size(), block + 2);
  write_file(dir.path("F"), stored);
  std::vector<Piece> pieces = read_text(dir.path("F"));
  // The long run of 'a' is read in several pieces of up to 255 bytes, so their number depends on
  // the block size; the checks count from the back instead.
  ASSERT_GE(pieces.size(), 3u);
  const Piece& crlf = pieces[pieces.size() - 2];
  EXPECT_EQ(crlf.text, std::string(199, 'b') + "\n");
  // The text shows one line feed for the pair, yet the position moves past both stored bytes: the
  // CR is at block - 1, the LF at block, the next read at block + 1.
  EXPECT_EQ(crlf.position, static_cast<int32_t>(block + 1));
  EXPECT_EQ(pieces.back().text, "z");
  EXPECT_EQ(pieces.back().position, static_cast<int32_t>(block + 2));
}

TEST(TextReaderBlocks, AUtf8CharacterAcrossTwoBlocksConvertsWhole) {
  TempDir dir;
  const size_t block = TextReader::kBlockSize;
  // Lines of "表" and a line end: 4 bytes each; a leading "ab" puts a character across the edge.
  std::string stored = "ab\n";
  while (stored.size() < block + 100) stored += "\xE8\xA1\xA8\n";
  write_file(dir.path("F"), stored);
  std::vector<Piece> pieces = read_text(dir.path("F"));
  // The first 3 bytes are the "ab" line and every 4 after them are one more line.
  ASSERT_EQ(pieces.size(), 1 + (stored.size() - 3) / 4);
  int32_t position = 3;
  for (size_t i = 1; i < pieces.size(); ++i) {
    // A line is 4 bytes in the file but 3 once converted; the position has to advance by the
    // stored 4.
    position += 4;
    ASSERT_EQ(pieces[i].text, "\x95\x5C\n") << i;
    ASSERT_EQ(pieces[i].position, position) << i;
  }
}

TEST(TextReaderBlocks, ACharacterCutByTheReadSizeGivesItsSecondByteToTheNextRead) {
  TempDir dir;
  // The literal is split before the "a" because a hex escape takes every hex digit that follows,
  // and "a" is one.
  write_file(dir.path("F"),
             "\xEF\xBB\xBF"
             "a\xE8\xA1\xA8\xE8\xA1\xA8\n");
  // A buffer of 3 bytes takes 2 at a time: "a" and the first byte of 表, then its second byte and
  // the first of the next.
  std::vector<Piece> pieces = read_text(dir.path("F"), 3);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "a\x95");
  EXPECT_EQ(pieces[1].text, "\x5C\x95");
  EXPECT_EQ(pieces[2].text, "\x5C\n");
  // 3 for the byte order mark, 1 for "a", 6 for the two characters and 1 for the line feed.
  EXPECT_EQ(pieces[2].position, 11);
}

TEST(TextReaderBlocks, PositionsAreOffsetsAsStoredAndSeekingBackRereads) {
  TempDir dir;
  write_file(dir.path("F"),
             "\xEF\xBB\xBF:表\r\nSET A=ソ\r\n\x1A"
             "after");
  TextReader reader;
  ASSERT_TRUE(reader.open_text(dir.path("F").c_str()));
  EXPECT_TRUE(reader.converting());
  char line[256];
  ASSERT_GT(reader.read_line(line, sizeof line), 0);
  EXPECT_STREQ(line, ":\x95\x5C\n");
  // The mark takes 3 bytes, the colon 1, 表 3 and the line end 2. The second line adds 6 + 3 + 2,
  // which makes 20.
  EXPECT_EQ(reader.tell(), 9);
  ASSERT_GT(reader.read_line(line, sizeof line), 0);
  EXPECT_STREQ(line, "SET A=\x83\x5C\n");
  EXPECT_EQ(reader.tell(), 20);
  EXPECT_EQ(reader.read_line(line, sizeof line), 0);  // byte 26 ends the file
  // An offset that tell() gave can be handed back to seek, even after a read has reported the end
  // of the file.
  ASSERT_TRUE(reader.seek(9));
  ASSERT_GT(reader.read_line(line, sizeof line), 0);
  EXPECT_STREQ(line, "SET A=\x83\x5C\n");
  ASSERT_TRUE(reader.rewind());  // the byte order mark is skipped again
  ASSERT_GT(reader.read_line(line, sizeof line), 0);
  EXPECT_STREQ(line, ":\x95\x5C\n");
  EXPECT_EQ(reader.unconverted_offset(), -1);
}

TEST(TextReaderBlocks, AnUnconvertedCharacterIsMarkedWithItsOffsetAndLine) {
  TempDir dir;
  write_file(dir.path("F"), "\xE8\xA1\xA8\nab\r\nx\xE2\x82\xAC\xFFy\n");
  TextReader reader;
  // A byte that is no UTF-8 in the first 64 KB makes a file Shift-JIS, unless the setting says.
  ASSERT_TRUE(reader.open_text(dir.path("F").c_str()));
  EXPECT_FALSE(reader.converting());
  setenv("MOK_CHARSET", "utf-8", 1);
  ASSERT_TRUE(reader.open_text(dir.path("F").c_str()));
  // Removed straight after opening: the charset is settled by open_text, and the reads below
  // convert without the variable.
  unsetenv("MOK_CHARSET");
  char line[256];
  reader.read_line(line, sizeof line);
  reader.read_line(line, sizeof line);
  EXPECT_EQ(reader.unconverted_offset(), -1);
  reader.read_line(line, sizeof line);
  EXPECT_STREQ(line, "x??y\n");
  // The offset of the first such character stays, though FF at 12 fails as well. The first line
  // takes bytes 0 to 3, the second 4 to 7, "x" is at 8 and the euro sign starts at 9. The euro
  // sign's three bytes give one question mark, the stray FF another.
  EXPECT_EQ(reader.unconverted_offset(), 9);
  EXPECT_EQ(reader.line_number_at(9), 3);
  EXPECT_EQ(reader.line_number_at(0), 1);
}

// These bytes are valid UTF-8, which open_text would convert; open does not judge them and hands
// them on unchanged.
TEST(TextReaderBlocks, OpenReadsBytesAsStoredWhateverTheyLookLike) {
  TempDir dir;
  write_file(dir.path("F"), "\xE8\xA1\xA8\n");
  TextReader reader;
  ASSERT_TRUE(reader.open(dir.path("F").c_str()));
  EXPECT_FALSE(reader.converting());
  char line[256];
  reader.read_line(line, sizeof line);
  EXPECT_STREQ(line, "\xE8\xA1\xA8\n");
}

}  // namespace
