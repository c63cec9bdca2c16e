// Shift-JIS text operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "text/textops.h"

namespace {

// A text in a buffer with room after it, as the callers hold their lines.
struct Buffer {
  char data[512];
  explicit Buffer(const std::string& text) {
    std::memset(data, 'X', sizeof data);
    std::memcpy(data, text.c_str(), text.size() + 1);
  }
  std::string str() const { return std::string(data); }
};

TEST(ByteClass, LeadBytesAreTheTwoShiftJisRanges) {
  for (int b = 0; b < 256; ++b) {
    bool expected = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(is_lead_byte(static_cast<unsigned char>(b)), expected) << b;
  }
}

struct TrimCase {
  const char* text;
  int max_length;
  bool keep_leading;
  const char* expected;
  int result;
};

TEST(TrimLine, CutsToTheLimitThenDropsBlanksButNeverPartOfACharacter) {
  const TrimCase cases[] = {
      {"", 408, false, "", 0},
      {"", 408, true, "", 0},
      {"   \t\r\n", 408, false, "", 0},
      {"   \t\r\n", 408, true, "", 0},
      {"A", 408, true, "A", 0},
      {"A", 408, false, "A", 0},
      {"   abc", 408, false, "abc", 3},
      {"   abc  \n", 408, false, "abc", 3},
      {"   abc  \n", 408, true, "   abc", 5},
      {"a b c\n", 408, false, "a b c", 0},
      // A double-byte character is never blank, whatever its second byte.
      {"  \x81\x40  ", 408, false, "\x81\x40", 2},
      {"\x81\x20", 408, true, "\x81\x20", 1},
      {" \x88\x9f\x20\n", 408, false, "\x88\x9f", 1},
      // Cut to the maximum length first.
      {"abcdef", 3, false, "abc", 0},
      {"  abcdef", 4, true, "  ab", 3},
      {"abc   def", 5, false, "abc", 0},
      // A cut that would split a double-byte character drops it whole.
      {"ab\x82\xa0", 3, false, "ab", 0},
      // A lead byte at the end of the text counts as one non-blank byte.
      {" a\x81", 408, false, "a\x81", 1},
      {"\x81", 408, true, "\x81", 0},
      // Control bytes and DEL: bytes at or below 0x20 are blank, 0x7F is not.
      {"\x01\x7f\x1f", 408, false, "\x7f", 1},
  };
  for (const TrimCase& c : cases) {
    Buffer b(c.text);
    int result = trim_line(b.data, c.max_length, c.keep_leading);
    EXPECT_EQ(b.str(), c.expected) << "text [" << c.text << "] m=" << c.max_length;
    EXPECT_EQ(result, c.result) << "text [" << c.text << "] m=" << c.max_length;
  }
}

struct UpperCase {
  const char* text;
  const char* first_word;
  int first_result;
  const char* whole;
};

TEST(UpperCasing, FirstWordAndWholeString) {
  const UpperCase cases[] = {
      {"", "", 0, ""},
      {"set a=b", "SET a=b", 3, "SET A=B"},
      {"  x", "  x", 0, "  X"},
      {"goto\tloop", "GOTO\tloop", 4, "GOTO\tLOOP"},
      // Second bytes in a to z stay as they are.
      {"a\x83\x61z b", "A\x83\x61Z b", 4, "A\x83\x61Z B"},
      {"\x82\x70q r", "\x82\x70Q r", 3, "\x82\x70Q R"},
      // Half-width katakana and other high single bytes are unchanged.
      {"\xb1\xb2x y", "\xb1\xb2X y", 3, "\xb1\xb2X Y"},
      {"abc", "ABC", 3, "ABC"},
      {"\x7b|}~@[`", "\x7b|}~@[`", 7, "\x7b|}~@[`"},
      // A lead byte before the terminator: one byte, nothing read past it.
      {"ab\x81", "AB\x81", 3, "AB\x81"},
  };
  for (const UpperCase& c : cases) {
    Buffer a(c.text);
    EXPECT_EQ(upper_first_word(a.data), c.first_result) << c.text;
    EXPECT_EQ(a.str(), c.first_word);
    Buffer b(c.text);
    EXPECT_EQ(upper_string(b.data), static_cast<int>(std::strlen(c.text))) << c.text;
    EXPECT_EQ(b.str(), c.whole);
  }
}

TEST(UpperCasing, NeverStepsPastTheTerminator) {
  char text[4] = {'a', '\x81', 0, 'b'};
  EXPECT_EQ(upper_first_word(text), 2);
  EXPECT_EQ(text[3], 'b');
  EXPECT_EQ(upper_string(text), 2);
  EXPECT_EQ(text[3], 'b');
}

struct SplitCase {
  const char* text;
  std::vector<std::string> words;
};

TEST(SplitWords, BlanksAndControlBytesSeparateWordsButNoSecondByteDoes) {
  const SplitCase cases[] = {
      {"", {}},
      {"   \t \n", {}},
      {"IF", {"IF"}},
      {"SET A=1 2", {"SET", "A=1", "2"}},
      {"  lead  and trail  \n", {"lead", "and", "trail"}},
      {"a\tb\rc\nd", {"a", "b", "c", "d"}},
      // Second bytes 0x5C, 0x40 and 0x20 never end a word.
      {"\x95\x5c x\x81\x40y \x81\x20z", {"\x95\x5c", "x\x81\x40y", "\x81\x20z"}},
      {"end\x81", {"end\x81"}},
  };
  for (const SplitCase& c : cases) {
    Buffer b(c.text);
    char* words[256];
    int n = split_words(b.data, words, 256);
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.emplace_back(words[i]);
    EXPECT_EQ(got, c.words) << "text [" << c.text << "]";
  }
}

TEST(SplitWords, SlotLimitStillTerminatesLaterWords) {
  Buffer b("a b c d");
  char* words[2];
  EXPECT_EQ(split_words(b.data, words, 2), 2);
  EXPECT_STREQ(words[0], "a");
  EXPECT_STREQ(words[1], "b");
  EXPECT_EQ(b.data[5], 0);  // the blank after c
}

TEST(SplitWords, ALineOf255BytesHolds128Words) {
  std::string line;
  for (int i = 0; i < 128; ++i) line += i ? " x" : "x";
  ASSERT_EQ(line.size(), 255u);
  Buffer b(line);
  char* words[256];
  EXPECT_EQ(split_words(b.data, words, 256), 128);
}

struct PositionCase {
  const char* pattern;
  const char* text;
  int result;
};

TEST(TextPosition, GivesTheOneBasedByteOffsetOfTheFirstMatchOrZero) {
  const PositionCase cases[] = {
      {"==", "A==B", 2},
      {"==", "A==", 2},
      {"==", "==", 1},
      {"==", "=", 0},
      {"==", "", 0},
      {"==", "A=B=C", 0},
      {"==", "A===", 2},
      {"", "abc", 1},
      {"abc", "ab", 0},
      // Byte by byte, not aware of double-byte characters.
      {"\x5c", "\x95\x5c", 2},
      {"\x81\x40", "a\x81\x40", 2},
  };
  for (const PositionCase& c : cases) {
    EXPECT_EQ(text_position(c.pattern, c.text), c.result) << c.pattern << " in " << c.text;
  }
}

struct CutCase {
  const char* text;
  size_t size;
  const char* expected;
};

TEST(CutCopy, FitsWithoutSplittingADoubleByteCharacter) {
  const CutCase cases[] = {
      {"abc", 10, "abc"},
      {"abcdef", 4, "abc"},
      {"ab\x82\xa0", 4, "ab"},
      {"ab\x82\xa0", 5, "ab\x82\xa0"},
      {"a\x82\xa0\x82\xa1", 5, "a\x82\xa0"},
      {"abc", 1, ""},
      {"a\x81", 10, "a\x81"},
  };
  for (const CutCase& c : cases) {
    char dst[16];
    std::memset(dst, 'X', sizeof dst);
    size_t n = cut_copy(dst, c.size, c.text);
    EXPECT_STREQ(dst, c.expected) << c.text << " size " << c.size;
    EXPECT_EQ(n, std::strlen(c.expected));
    for (size_t i = c.size; i < sizeof dst; ++i) EXPECT_EQ(dst[i], 'X') << "wrote outside";
  }
}

TEST(CutText, CutsInPlace) {
  const CutCase cases[] = {
      {"abcdef", 3, "abc"}, {"ab\x82\xa0", 3, "ab"}, {"ab\x82\xa0", 4, "ab\x82\xa0"},
      {"ab", 10, "ab"},     {"ab", 0, ""},
  };
  for (const CutCase& c : cases) {
    Buffer b(c.text);
    cut_text(b.data, c.size);
    EXPECT_EQ(b.str(), c.expected) << c.text << " max " << c.size;
  }
}

}  // namespace

namespace {

// Texts of awkward bytes (lead bytes, a lone lead byte at the end, blanks, escapes, references)
// in buffers of their exact size, so that a read or write past the terminator is caught by the
// sanitizers; the results must keep their invariants.
std::string awkward_text(unsigned& seed, size_t max_length) {
  static const unsigned char kBytes[] = {'a', 'Z',  ' ',  '\t', '\r', '\n', '%',  '\\', ';',  '=',
                                         ':', 0x81, 0x9F, 0xE0, 0xFC, 0x5C, 0x40, 0xB1, 0x7F, 0x01};
  seed = seed * 1103515245u + 12345u;
  size_t length = (seed >> 8) % (max_length + 1);
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>(kBytes[(seed >> 8) % sizeof kBytes]);
  }
  return text;
}

TEST(TextOperations, AwkwardTextsStayInsideTheirBuffers) {
  unsigned seed = 7;
  for (int round = 0; round < 3000; ++round) {
    std::string text = awkward_text(seed, 300);
    std::vector<char> exact(text.begin(), text.end());
    exact.push_back(0);

    std::vector<char> a = exact;
    int first = upper_first_word(a.data());
    EXPECT_LE(first, static_cast<int>(text.size()));
    std::vector<char> b = exact;
    EXPECT_EQ(upper_string(b.data()), static_cast<int>(std::strlen(exact.data())));

    std::vector<char> c = exact;
    trim_line(c.data(), 80, round % 2 == 0);
    EXPECT_LE(std::strlen(c.data()), 80u);

    std::vector<char> d = exact;
    char* words[256];
    int n = split_words(d.data(), words, 256);
    for (int i = 0; i < n; ++i) {
      EXPECT_GE(words[i], d.data());
      EXPECT_LT(words[i], d.data() + d.size());
      EXPECT_GT(std::strlen(words[i]), 0u);
    }

    char small[10];
    cut_copy(small, sizeof small, exact.data());
    EXPECT_LT(std::strlen(small), sizeof small);
    text_position("%\\", exact.data());
  }
}

}  // namespace

// The last byte that is not a space, wherever it falls against the 64- and 8-byte steps.
TEST(LastNonSpace, FindsTheTextEndInALineOfSpaces) {
  for (int length : {0, 1, 7, 8, 9, 63, 64, 65, 200, 408}) {
    for (int end : {0, 1, 7, 8, 63, 64, 65, 130, 407}) {
      if (end > length) continue;
      std::string line(static_cast<size_t>(length), ' ');
      if (end > 0) line[static_cast<size_t>(end - 1)] = 'x';
      SCOPED_TRACE(std::to_string(length) + "/" + std::to_string(end));
      EXPECT_EQ(last_non_space(line.data(), length - 1), end - 1);
    }
  }
  // A zero byte is no space, and a search ends where it is told to.
  const char text[] = "ab\0  ";
  EXPECT_EQ(last_non_space(text, 4), 2);
  EXPECT_EQ(last_non_space("abc", 0), 0);
  EXPECT_EQ(last_non_space("abc", -1), -1);
}
