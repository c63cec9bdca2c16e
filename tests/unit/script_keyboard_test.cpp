// Typed lines: the text kept, the byte that ended it and what the console showed.
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/script/keyboard.h"
#include "gtest/gtest.h"
#include "platform/console.h"
#include "tests/unit/platform_test_util.h"
#include "tests/unit/saved_env.h"

using platform_test::StdinSwap;
using platform_test::StdoutCatcher;
using platform_test::TempDir;

namespace {

struct TypedCase {
  const char* name;
  std::string keys;
  int size;  // of the buffer; room for size - 1 bytes
  std::string text;
  int result;
  std::string shown;
};

class TypedLine : public ::testing::Test {
 protected:
  void SetUp() override { locale_.set("C"); }
  void TearDown() override {
    console_flush_all();
    locale_.restore();
    reset_console_state();
  }

  // Runs read_line with `keys` on standard input (a file, so no terminal).
  void run(const TypedCase& c) {
    SCOPED_TRACE(c.name);
    reset_console_state();  // forgets an end of input seen before
    console_init();
    platform_test::write_file(tmp_.path("keys"), c.keys);
    FILE* keys = std::fopen(tmp_.path("keys").c_str(), "rb");
    ASSERT_NE(keys, nullptr);
    std::string text;
    int result = 0;
    std::string shown;
    {
      StdinSwap swap(fileno(keys));
      StdoutCatcher out(tmp_.path("shown"));
      char buffer[300];
      std::string guard(sizeof buffer, 'G');
      std::memcpy(buffer, guard.data(), sizeof buffer);
      result = read_line(buffer, c.size);
      console_flush();
      shown = out.text();
      text = buffer;
      for (size_t i = static_cast<size_t>(c.size); i < sizeof buffer; ++i) {
        ASSERT_EQ(buffer[i], 'G') << "written past the buffer at " << i;
      }
    }
    std::fclose(keys);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(shown, c.shown);
  }

  TempDir tmp_;
  test_env::SavedVariable locale_{"LC_ALL"};
};

TEST_F(TypedLine, AControlByteEndsItBackspaceErasesAndOnlyWhatFitsIsKept) {
  const TypedCase cases[] = {
      {"return ends it", "abc\r", 256, "abc", 13, "abc\r"},
      {"escape ends it", "ab\x1b", 256, "ab", 27, "ab\x1b"},
      {"byte 0 ends it", std::string("ab\0cd", 5), 256, "ab", 0, std::string("ab\0", 3)},
      {"backspace first", "\bxyz\r", 256, "", 8, "\b"},
      {"backspace removes one byte", "abx\bc\r", 256, "abc", 13, "abx\b \bc\r"},
      {"one byte of a double-byte character", "\x82\xa0\b\r", 256, "\x82", 13, "\x82\xa0\b \b\r"},
      // Keys that are no terminal's are bytes as typed.
      {"Ctrl-C is a control byte", "ab\x03z\r", 256, "ab", 3, "ab\x03"},
      {"DEL is text", "a\x7f\r", 256, "a\x7f", 13, "a\x7f\r"},
      {"end of input", "abc", 256, "abc", -1, "abc"},
      // Past the room every byte is still shown; the text keeps what fits.
      {"cut at the room", "abcdef\r", 5, "abcd", 13, "abcdef\r"},
      {"exactly the room", "abcd\r", 5, "abcd", 13, "abcd\r"},
      {"a character split by the cut is dropped", "abc\x82\xa0\r", 5, "abc", 13, "abc\x82\xa0\r"},
      {"a character that fits stays", "ab\x82\xa0x\r", 5, "ab\x82\xa0", 13, "ab\x82\xa0x\r"},
      {"backspaces past the room", "abcdef\b\b\bX\r", 5, "abcX", 13, "abcdef\b \b\b \b\b \bX\r"},
      {"room for nothing", "ab\r", 1, "", 13, "ab\r"},
  };
  for (const TypedCase& c : cases) run(c);
}

}  // namespace
