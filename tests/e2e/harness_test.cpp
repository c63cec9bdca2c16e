// The notation of expected bytes, and the catalogue's conversion to Shift-JIS.
#include "tests/e2e/harness.h"

TEST(Notation, ControlNamesHexBytesAndRepeatsGiveTheirBytes) {
  EXPECT_EQ(sj("a{ESC}[K{CR}{LF}{CRLF}{BEL}{FF}{TAB}{BS}{NUL}{SP}b"),
            std::string("a\x1b[K\r\n\r\n\x07\x0c\t\x08", 12) + std::string(1, '\0') + " b");
  // The explicit length 5 keeps the three NULs; a std::string made from the bare literal would
  // stop after "A".
  EXPECT_EQ(sj("{x41}{3*x00}{{"), std::string("A\0\0\0{", 5));
}

TEST(Notation, JapaneseBecomesShiftJis) {
  EXPECT_EQ(sj(u8"ﾌｧｲﾙ"), "\xCC\xA7\xB2\xD9");
  EXPECT_EQ(sj(u8"．"), "\x81\x44");
  // Both characters end in byte 5C, the ASCII backslash, which must come through unescaped.
  EXPECT_EQ(sj(u8"ソ表"), "\x83\x5C\x95\x5C");
  EXPECT_EQ(show(sj(u8"印刷{ESC}{CRLF}")), "印刷{ESC}{CRLF}");
}
