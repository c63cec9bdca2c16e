// Conversion between the engine's Shift-JIS and the console's codeset.
#include <cstdint>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "platform/charset.h"

namespace {

// Text is converted in both directions between Shift-JIS and the console's codeset. The two
// converter classes work on streams: after open they append what is complete to the caller's
// string, hold a character that is cut off, and give up the held bytes at finish. What they cannot
// convert passes through unchanged, while convert_text takes a text whole or refuses it. The
// remaining tests cover single characters and the comparison of codeset names.
TEST(Codeset, RawOrConverted) {
  struct Case {
    const char* codeset;
    bool raw;
  } cases[] = {{"ANSI_X3.4-1968", true}, {"ASCII", true},       {"US-ASCII", true},
               {"Shift_JIS", true},      {"SHIFT-JIS", true},   {"SJIS", true},
               {"CP932", true},          {"WINDOWS-31J", true}, {"", true},
               {"UTF-8", false},         {"utf8", false},       {"EUC-JP", false},
               {"ISO-8859-1", false}};
  for (const Case& c : cases) EXPECT_EQ(codeset_is_raw(c.codeset), c.raw) << c.codeset;
}

TEST(OutputConverter, ShiftJisBecomesUtf8) {
  OutputConverter conv;
  ASSERT_TRUE(conv.open("UTF-8"));
  // The second byte of a pair can be an ASCII value: both characters of the third case end in
  // 0x5C, the backslash, and must still be taken as pairs.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"\xCC\xA7\xB2\xD9", "ﾌｧｲﾙ"},
      {"\x81\x44", "．"},
      {"\x83\x5C\x95\x5C", "ソ表"},
      {"\x1b[K\r\n\x07", "\x1b[K\r\n\x07"},
      {"a\x80z", "a\x80z"},          // does not convert: unchanged
      {"\x82\x1b[K", "\x82\x1b[K"},  // a lone lead byte before ESC
      {"\x82\x41\x82\xA0",
       "\x82\x41"
       "あ"},  // an unassigned pair, then a character
  };
  for (const Case& c : cases) {
    std::string out;
    conv.convert(c.in.data(), c.in.size(), out);
    // One converter serves all cases, so finish must leave nothing held that would run into the
    // next case.
    conv.finish(out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(OutputConverter, CharacterSplitBetweenWritesIsConvertedWhole) {
  OutputConverter conv;
  ASSERT_TRUE(conv.open("UTF-8"));
  std::string out;
  // 0x82 starts a pair, so it is held back and only the a comes out.
  conv.convert("a\x82", 2, out);
  EXPECT_EQ(out, "a");
  EXPECT_TRUE(conv.holding());
  // The literal is in two parts because b is a hex digit and would otherwise be read as part of
  // the escape.
  conv.convert(
      "\xA0"
      "b",
      2, out);
  EXPECT_EQ(out, "aあb");
  conv.convert("\x95", 1, out);
  conv.finish(out);
  EXPECT_EQ(out, "aあb\x95");
  EXPECT_FALSE(conv.holding());
}

TEST(OutputConverter, EucJpToo) {
  OutputConverter conv;
  // UTF-8 is required in the other tests, but a system may lack EUC-JP, which is no failure of the
  // converter.
  if (!conv.open("EUC-JP")) GTEST_SKIP() << "no EUC-JP";
  std::string out;
  conv.convert("\x82\xA0", 2, out);
  EXPECT_EQ(out, "\xA4\xA2");
}

TEST(InputConverter, Utf8KeysBecomeShiftJis) {
  InputConverter conv;
  ASSERT_TRUE(conv.open("UTF-8"));
  struct Case {
    std::string typed;
    std::string delivered;
  } cases[] = {
      {"あ", "\x82\xA0"},
      {"ｱ", "\xB1"},
      {"a\r\x03", "a\r\x03"},
      {"\xFF", "\xFF"},  // not UTF-8: unchanged
      {"\xE3\x81"
       "A",
       "\xE3\x81"
       "A"},                         // broken off by a plain key
      {"\U0001F600", "\U0001F600"},  // no Shift-JIS form: unchanged
  };
  for (const Case& c : cases) {
    std::string out;
    // Keys arrive one byte at a time. The cast keeps bytes from 0x80 up positive where char is
    // signed.
    for (char b : c.typed) conv.feed(static_cast<unsigned char>(b), out);
    conv.finish(out);
    EXPECT_EQ(out, c.delivered) << c.typed;
  }
}

TEST(InputConverter, BytesComeWhenTheCharacterIsComplete) {
  InputConverter conv;
  ASSERT_TRUE(conv.open("UTF-8"));
  std::string out;
  // This character has three bytes in UTF-8, E8 A1 A8, so nothing may come out before the third.
  conv.feed(0xE8, out);
  conv.feed(0xA1, out);
  EXPECT_EQ(out, "");
  EXPECT_TRUE(conv.pending());
  conv.feed(0xA8, out);  // 表
  EXPECT_EQ(out, "\x95\x5C");
  conv.feed(0xE3, out);
  conv.finish(out);  // input ended inside a character
  EXPECT_EQ(out, "\x95\x5C\xE3");
}

}  // namespace

namespace {

// Code points from the CP932 table (JIS X 0208 row and cell, the half-width katakana, the
// Windows mappings of ＼ and 〜).
TEST(SingleCharacters, Cp932CharactersGiveTheirUnicodeCodePoints) {
  if (!cp932_converts()) GTEST_SKIP() << "iconv has no CP932 here";
  const struct {
    unsigned code;
    long code_point;  // -1: no character
  } cases[] = {
      {0x41, 0x41},     {0x5C, 0x5C},     {0x7E, 0x7E},     {0xB1, 0xFF71},   {0x82A0, 0x3042},
      {0x8140, 0x3000}, {0x815F, 0xFF3C}, {0x889F, 0x4E9C}, {0x955C, 0x8868}, {0x8160, 0xFF5E},
      {0xA0, -1},       {0xFD, -1},       {0x8540, -1},     {0x82, -1},       {0x10000, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(unicode_of_cp932(c.code), c.code_point) << std::hex << c.code;
  // Another thread has a conversion of its own.
  long on_thread = 0;
  // The join comes before the check, so the result is written before it is read here.
  std::thread([&] { on_thread = unicode_of_cp932(0x82A0); }).join();
  EXPECT_EQ(on_thread, 0x3042);
}

TEST(SingleCharacters, CodePointsGiveTheirCp932Bytes) {
  const struct {
    int32_t code_point;
    std::string cp932;  // empty: no CP932 form (or outside U+0080..U+FFFF)
  } cases[] = {
      {0x8868, "\x95\x5C"}, {0xFF71, "\xB1"}, {0x3000, "\x81\x40"}, {0xFF5E, "\x81\x60"},
      {0x20AC, ""},         {0x41, ""},       {0x1F600, ""},        {0xD800, ""},
  };
  for (const auto& c : cases) {
    unsigned char out[2];
    // The result is the number of bytes written, 0 when there is no form; the bytes have no
    // terminator, so the string is built with that length.
    const int n = cp932_of_unicode(c.code_point, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), c.cp932)
        << std::hex << c.code_point;
  }
}

TEST(WholeTexts, ConvertWholeOrNotAtAll) {
  const struct {
    const char* to;
    const char* from;
    std::string in;
    bool converts;
    std::string out;
  } cases[] = {
      {"UTF-8", "CP932", "\x95\x5C\xB1", true, "\xE8\xA1\xA8\xEF\xBD\xB1"},  // 表ｱ
      {"CP932", "UTF-8", "\xE3\x81\x82", true, "\x82\xA0"},                  // あ
      {"UTF-8", "CP932", "", true, ""},
      {"UTF-8", "CP932", "ab\x95", false, "unchanged"},        // a character cut off at the end
      {"CP932", "UTF-8", "\xE2\x82\xAC", false, "unchanged"},  // € has no CP932 form
      {"NO-SUCH-CODESET", "CP932", "a", false, "unchanged"},
  };
  for (const auto& c : cases) {
    // The marker shows both rules: a success replaces the old contents and does not append to
    // them, and a failure leaves them as they were.
    std::string out = "unchanged";
    EXPECT_EQ(convert_text(c.to, c.from, c.in, out), c.converts) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// Only dashes and underscores are dropped; the dot in ANSI_X3.4-1968 stays in the key.
TEST(Codeset, KeysIgnoreCaseDashesAndUnderscores) {
  EXPECT_EQ(codeset_key("Shift_JIS"), "SHIFTJIS");
  EXPECT_EQ(codeset_key("utf-8"), "UTF8");
  EXPECT_EQ(codeset_key("ANSI_X3.4-1968"), "ANSIX3.41968");
  EXPECT_EQ(codeset_key(""), "");
}

}  // namespace
