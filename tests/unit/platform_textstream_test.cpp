// Reading DOS text streams.
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/textstream.h"
#include "tests/unit/platform_test_util.h"

using platform_test::read_file;
using platform_test::TempDir;
using platform_test::write_file;

namespace {

// Checks that TextReader gives DOS text as fgets-like pieces: CR LF becomes one LF, byte 26 ends
// the text, and tell() counts stored bytes, not the bytes delivered. Small tables of files pin
// single rules, and others place line ends on the reader's block boundary. Further tests cover
// seeking, tiny buffers, failed opens, DOS names and the owner and mode checks of open_owned. The
// last test reads random files with random buffer sizes and compares each read, text and offset
// alike, with a byte-by-byte model of the same rules.
struct Piece {
  std::string text;
  off_t position;  // tell() after the read
};

// Every piece that read_line gives with a 256-byte buffer, with the position after it.
std::vector<Piece> read_all(const std::string& path, int size = 256) {
  TextReader reader;
  std::vector<Piece> pieces;
  if (!reader.open(path.c_str())) return pieces;
  std::vector<char> buffer(size);
  // The limit turns a reader that never reports the end into a failed comparison instead of an
  // endless loop.
  for (int guard = 0; guard < 100; ++guard) {
    int n = reader.read_line(buffer.data(), size);
    if (n == 0) break;
    EXPECT_EQ(buffer[n], 0) << "not terminated";
    // Building the string from the returned length keeps NUL bytes that lie inside a line.
    pieces.push_back({std::string(buffer.data(), n), reader.tell()});
  }
  return pieces;
}

struct ReadCase {
  const char* name;
  std::string stored;
  std::vector<Piece> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of the object's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class TextReaderLines : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextReaderLines, PiecesAndPositions) {
  TempDir tmp;
  write_file(tmp.path("f.txt"), GetParam().stored);
  std::vector<Piece> got = read_all(tmp.path("f.txt"));
  const std::vector<Piece>& want = GetParam().expected;
  // The sizes must agree before the loop, which indexes got by the length of want.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << "piece " << i;
    EXPECT_EQ(got[i].position, want[i].position) << "piece " << i;
  }
}

// With a 256-byte buffer, 255 characters fill a read and leave room for the terminator; 254 leave
// room for just one more character.
const std::string k255(255, 'x');
const std::string k254(254, 'y');

// Offsets follow the stored bytes: "ab" CR LF reads as 3 characters but ends at 4. With 254
// characters before CR LF the LF still fits, so the piece has 255 characters and ends at 256. With
// 255 before it the piece is full at 255, and the pair is read next as an empty line ending at
// 257. At byte 26 the offset stays on that byte, as in Byte26Ends, which stops at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReaderLines,
    ::testing::Values(
        ReadCase{"CrLf", "ab\r\ncd\r\n", {{"ab\n", 4}, {"cd\n", 8}}},
        ReadCase{"PlainLf", "ab\ncd\n", {{"ab\n", 3}, {"cd\n", 6}}},
        ReadCase{"LoneCrStays", "a\rb\r\n\r", {{"a\rb\n", 5}, {"\r", 6}}},
        ReadCase{"CrCrLf", "a\r\r\nb", {{"a\r\n", 4}, {"b", 5}}},
        ReadCase{"NoLastLineEnd", "ab\r\ncd", {{"ab\n", 4}, {"cd", 6}}},
        ReadCase{"EmptyLines", "\r\n\r\nz", {{"\n", 2}, {"\n", 4}, {"z", 5}}},
        ReadCase{"Byte26Ends",
                 "ab\r\nc\x1a"
                 "d\r\nmore\r\n",
                 {{"ab\n", 4}, {"c", 5}}},
        ReadCase{"Byte26AtStart",
                 "\x1a"
                 "ab\r\n",
                 {}},
        ReadCase{"NulBytesKept", std::string("a\0b\r\n", 5), {{std::string("a\0b\n", 4), 5}}},
        ReadCase{"LongLineIn255BytePieces", k255 + "zz\r\n", {{k255, 255}, {"zz\n", 259}}},
        ReadCase{"Exactly255ThenEmptyLine",
                 k255 + "\r\nq\r\n",
                 {{k255, 255}, {"\n", 257}, {"q\n", 260}}},
        ReadCase{"CrLfCountsOnceInThePiece", k254 + "\r\nq", {{k254 + "\n", 256}, {"q", 257}}},
        ReadCase{
            "SplitBetweenCrAndLf", k254 + "a\r\nq", {{k254 + "a", 255}, {"\n", 257}, {"q", 258}}},
        ReadCase{"CrBeforeByte26", "a\r\x1a\n", {{"a\r", 2}}},
        // The cut falls where fgets puts it, also inside a double-byte character.
        ReadCase{"DoubleByteCharacterAtTheCut",
                 k254 + "\x82\xA0\r\n",
                 {{k254 + "\x82", 255}, {"\xA0\n", 258}}},
        ReadCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// Every piece of a file whose lines cross the reader's 64 KB blocks.
std::vector<std::string> read_every_piece(const std::string& path) {
  TextReader reader;
  std::vector<std::string> pieces;
  if (!reader.open(path.c_str())) return pieces;
  char buffer[256];
  for (;;) {
    // Only the text is kept here, since the callers compare pieces and not offsets.
    int n = reader.read_line(buffer, sizeof buffer);
    if (n == 0) break;
    pieces.emplace_back(buffer, static_cast<size_t>(n));
  }
  return pieces;
}

TEST(TextReader, LineEndsAcrossBlocks) {
  // 16383 lines of "ab" CR LF fill 65532 bytes; the next line's bytes then meet the block end.
  const std::string filler = [] {
    std::string f;
    for (int i = 0; i < 16383; ++i) f += "ab\r\n";
    return f;
  }();
  struct Case {
    const char* name;
    std::string tail;  // from byte 65532 on
    std::vector<std::string> last;
  };
  // Blocks are 65536 bytes, so the first four bytes of each tail end a block and the fifth begins
  // the next. In "cde" CR LF the CR is the block's last byte, and the reader must look into the
  // next block before it can tell whether that CR stays.
  const Case cases[] = {
      {"CrLastOfBlockLfFirstOfNext", "cde\r\nf", {"cde\n", "f"}},
      {"LoneCrLastOfBlock", "cde\rf\r\n", {"cde\rf\n"}},
      {"LineAcrossBlocks", "cdefgh\r\n", {"cdefgh\n"}},
      {"LfFirstOfNextBlock", "cdef\nz", {"cdef\n", "z"}},
      {"Byte26FirstOfNextBlock", "cdef\x1a\r\nz\r\n", {"cdef"}},
      {"CrThenByte26AcrossBlocks", "cde\r\x1a\n", {"cde\r"}},
  };
  for (const Case& c : cases) {
    TempDir tmp;
    write_file(tmp.path("f.txt"), filler + c.tail);
    std::vector<std::string> got = read_every_piece(tmp.path("f.txt"));
    // Every filler line is one piece, so the pieces of the tail start at index 16383.
    ASSERT_EQ(got.size(), 16383 + c.last.size()) << c.name;
    EXPECT_EQ(got[0], "ab\n") << c.name;
    EXPECT_EQ(got[16382], "ab\n") << c.name;
    for (size_t i = 0; i < c.last.size(); ++i) EXPECT_EQ(got[16383 + i], c.last[i]) << c.name;
  }
}

TEST(TextReader, SeekGoesBackToStoredOffsets) {
  TempDir tmp;
  write_file(tmp.path("f.txt"), "one\r\ntwo\r\nthree\r\n");
  TextReader reader;
  ASSERT_TRUE(reader.open(tmp.path("f.txt").c_str()));
  char buffer[256];
  reader.read_line(buffer, sizeof buffer);
  int32_t second = reader.tell();
  // "one" CR LF takes five stored bytes, although the read delivered only four.
  EXPECT_EQ(second, 5);
  reader.read_line(buffer, sizeof buffer);
  reader.read_line(buffer, sizeof buffer);
  EXPECT_EQ(reader.read_line(buffer, sizeof buffer), 0);
  // The end has already been reported here, so seeking must also clear that state for the next
  // read to work.
  ASSERT_TRUE(reader.seek(second));
  EXPECT_EQ(reader.tell(), 5);
  // The count is of delivered characters: "two" and LF make 4, from 5 stored bytes.
  ASSERT_EQ(reader.read_line(buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "two\n");
  ASSERT_TRUE(reader.rewind());
  reader.read_line(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "one\n");
  EXPECT_FALSE(reader.seek(-1));
}

TEST(TextReader, SeekAfterByte26ReadsAgain) {
  TempDir tmp;
  // The literal is split so that the b isn't taken as another digit of the hex escape. The first
  // line fills offsets 0 to 2, byte 26 lies at 3 and the b at 4.
  write_file(tmp.path("f.txt"),
             "a\r\n\x1a"
             "b\r\n");
  TextReader reader;
  ASSERT_TRUE(reader.open(tmp.path("f.txt").c_str()));
  char buffer[16];
  reader.read_line(buffer, sizeof buffer);
  EXPECT_EQ(reader.read_line(buffer, sizeof buffer), 0);
  // Byte 26 ends reading only from where it stands; a seek past it makes the rest of the file
  // readable again.
  ASSERT_TRUE(reader.seek(4));
  EXPECT_EQ(reader.read_line(buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "b\n");
}

TEST(TextReader, SmallBuffersStayTerminated) {
  TempDir tmp;
  write_file(tmp.path("f.txt"), "abcdef\r\n");
  TextReader reader;
  ASSERT_TRUE(reader.open(tmp.path("f.txt").c_str()));
  // The buffer starts full of marks, so the terminator at index 3 has to come from the reader.
  char buffer[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(reader.read_line(buffer, 4), 3);
  EXPECT_STREQ(buffer, "abc");
  // A size of 1 has room for the terminator alone, so 0 comes back although "def" is still unread.
  // With size 0 even the terminator has no room.
  EXPECT_EQ(reader.read_line(buffer, 1), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(reader.read_line(buffer, 0), 0);
}

TEST(TextReader, OpenFailsOnFoldersAndMissingFiles) {
  TempDir tmp;
  TextReader reader;
  EXPECT_FALSE(reader.open(tmp.dir().c_str()));
  EXPECT_FALSE(reader.open(tmp.path("missing.txt").c_str()));
  EXPECT_FALSE(reader.is_open());
  char buffer[8] = "zzz";
  // A reader that isn't open acts as if at the end, and it still empties the buffer, so old text
  // such as "zzz" can't pass for a line.
  EXPECT_EQ(reader.read_line(buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST(TextReader, OpensByDosName) {
  TempDir tmp;
  mkdir(tmp.path("Sub").c_str(), 0700);
  write_file(tmp.path("Sub/help.txt"), "hi\r\n");
  TextReader reader;
  // Neither the separators nor the letter case match the stored name Sub/help.txt, so open has to
  // resolve the DOS name.
  ASSERT_TRUE(reader.open((tmp.dir() + "\\SUB\\HELP.TXT").c_str()));
  char buffer[16];
  EXPECT_EQ(reader.read_line(buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "hi\n");
}

TEST(TextReader, OwnedFilesOnly) {
  TempDir tmp;
  std::string good = tmp.path("good");
  write_file(good, "cmd\r\n");
  // chmod sets the mode exactly, whatever umask was in force when the file was written.
  chmod(good.c_str(), 0644);
  TextReader reader;
  EXPECT_TRUE(reader.open_owned(good.c_str()));
  reader.close();

  struct Case {
    const char* name;
    mode_t mode;
  } cases[] = {{"group", 0620}, {"world", 0602}};
  for (const Case& c : cases) {
    std::string path = tmp.path(c.name);
    write_file(path, "cmd\r\n");
    chmod(path.c_str(), c.mode);
    EXPECT_FALSE(reader.open_owned(path.c_str())) << c.name;
  }
  std::string link = tmp.path("link");
  ASSERT_EQ(symlink(good.c_str(), link.c_str()), 0);
  // The link leads to the very file accepted above, so it is refused for being a link and not for
  // its target.
  EXPECT_FALSE(reader.open_owned(link.c_str()));
  EXPECT_FALSE(reader.open_owned(tmp.dir().c_str()));
  EXPECT_FALSE(reader.open_owned(tmp.path("missing").c_str()));
}

// The DOS text stream rule written out plainly, one stored byte at a time: 13 10 reads as 10, a
// lone 13 stays, byte 26 ends the file for good, and each read takes at most size - 1 bytes,
// ending after a 10. Gives the pieces and the stored offset after each.
std::vector<Piece> read_plainly(const std::string& stored, const std::vector<int>& sizes) {
  std::vector<Piece> pieces;
  size_t at = 0;
  // One piece is made per requested size, even after the end, where the text is empty and the
  // offset no longer moves. That keeps the indexes of pieces and sizes in step.
  for (int size : sizes) {
    std::string text;
    while (static_cast<int>(text.size()) < size - 1 && at < stored.size() && stored[at] != 26) {
      // The pair adds one character but moves two stored bytes. With size 3 and "ab" CR LF, the
      // loop stops at "ab" with offset 2, and the next read gives the LF alone with offset 4.
      if (stored[at] == 13 && at + 1 < stored.size() && stored[at + 1] == 10) {
        text += '\n';
        at += 2;
        break;
      }
      text += stored[at++];
      if (text.back() == 10) break;
    }
    pieces.push_back({text, static_cast<int32_t>(at)});
  }
  return pieces;
}

TEST(TextReader, EveryReadGivesWhatThePlainRuleGivesAcrossBlocks) {
  // The fixed seed gives the same files and sizes in each run, so a failure can be repeated.
  std::mt19937 random(19890401);
  static const char* const kPieces[] = {"a",    "line", "\r\n", "\r",   "\n",  "\x95\x5C",
                                        "\r\r", "\x00", "  ",   "\r\n", "\x1a"};
  for (int file = 0; file < 12; ++file) {
    // Long enough to cross a few blocks; byte 26 only now and then, so that most files go on.
    std::string stored;
    while (stored.size() < 3 * TextReader::kBlockSize + 100) {
      const size_t which = random() % (sizeof kPieces / sizeof kPieces[0]);
      // Entry 10 is byte 26, kept about once in 50 picks; entry 7 is a NUL, which as a C string
      // would append nothing, so it is added as a character.
      if (which == 10 && random() % 50 != 0) continue;
      if (which == 7) {
        stored += '\0';
      } else if (random() % 200 == 0) {
        // These runs of 2000 to 4999 bytes are longer than the largest read, so such a line is cut
        // many times and may cross a block.
        stored += std::string(2000 + random() % 3000, 'L');
      } else {
        stored += kPieces[which];
      }
    }
    std::vector<int> sizes;
    // Sizes run from 1 to 300. A size of 1 must give no text and leave the offset where it was.
    for (int i = 0; i < 40000; ++i) sizes.push_back(1 + static_cast<int>(random() % 300));
    TempDir tmp;
    write_file(tmp.path("f.txt"), stored);
    TextReader reader;
    ASSERT_TRUE(reader.open(tmp.path("f.txt").c_str()));
    const std::vector<Piece> expected = read_plainly(stored, sizes);
    std::vector<char> buffer(300);
    for (size_t i = 0; i < sizes.size(); ++i) {
      const int n = reader.read_line(buffer.data(), sizes[i]);
      // Stopping at the first difference matters, since one wrong offset would shift all later
      // reads.
      ASSERT_EQ(std::string(buffer.data(), static_cast<size_t>(n)), expected[i].text)
          << "file " << file << " read " << i;
      ASSERT_EQ(reader.tell(), expected[i].position) << "file " << file << " read " << i;
    }
  }
}

}  // namespace
