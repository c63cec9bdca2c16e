// Conversion between the engine's Shift-JIS and the console's codeset.
#include <string>

#include "gtest/gtest.h"
#include "platform/charset.h"

namespace {

// Checks the two converters between Shift-JIS and the console's codeset by the bytes that come
// out. The output side takes whole buffers and holds back a lead byte until its partner arrives;
// the input side is fed one byte at a time and gives out nothing until a character is complete. On
// both sides finish() releases what is still held, and bytes that do not convert pass unchanged.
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
  // One converter serves all cases, so finish() must also leave no held byte behind to join the
  // next case's input.
  for (const Case& c : cases) {
    std::string out;
    conv.convert(c.in.data(), c.in.size(), out);
    conv.finish(out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(OutputConverter, CharacterSplitBetweenWritesIsConvertedWhole) {
  OutputConverter conv;
  ASSERT_TRUE(conv.open("UTF-8"));
  std::string out;
  conv.convert("a\x82", 2, out);
  EXPECT_EQ(out, "a");
  EXPECT_TRUE(conv.holding());
  // The literal is in two parts because a hex escape takes every hex digit after it: "\xA0b" would
  // be read as one escape.
  conv.convert(
      "\xA0"
      "b",
      2, out);
  EXPECT_EQ(out, "aあb");
  // 0x95 is a lead byte with nothing after it, so only finish() brings it out, unconverted.
  conv.convert("\x95", 1, out);
  conv.finish(out);
  EXPECT_EQ(out, "aあb\x95");
  EXPECT_FALSE(conv.holding());
}

TEST(OutputConverter, EucJpToo) {
  OutputConverter conv;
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
    for (char b : c.typed) conv.feed(static_cast<unsigned char>(b), out);
    conv.finish(out);
    EXPECT_EQ(out, c.delivered) << c.typed;
  }
}

TEST(InputConverter, BytesComeWhenTheCharacterIsComplete) {
  InputConverter conv;
  ASSERT_TRUE(conv.open("UTF-8"));
  std::string out;
  // E8 A1 A8 is one character in UTF-8: two bytes give nothing, and the third releases both
  // Shift-JIS bytes, 95 5C, at once.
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
