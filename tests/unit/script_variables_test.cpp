// The variable store and the preprocessing of lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/script/variables.h"

namespace {

// Fixture that gives each test an empty store of its own: SetUp points variables_state.eb at a
// zeroed member array and TearDown puts the earlier pointer back, so nothing a test stores reaches
// the next one.
class VariableStore : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = variables_state.eb;
    std::memset(store_, 0, sizeof store_);
    variables_state.eb = store_;
  }
  void TearDown() override { variables_state.eb = saved_; }

  // Looks a name up through a writable copy, because get_variable upper-cases the name in place.
  // The value buffer starts full of 'X', so the returned string is right only if get_variable
  // terminates it, on a failed lookup too.
  std::string get(const std::string& name, const char* compare = nullptr, int* result = nullptr) {
    char n[300];
    std::snprintf(n, sizeof n, "%s", name.c_str());
    char value[kVariableSize];
    std::memset(value, 'X', sizeof value);
    int r = get_variable(n, compare, value);
    if (result) *result = r;
    return value;
  }

  // One entry per row, held as "NAME=value" text; a row whose first byte is zero is free.
  char store_[kVariableCount][kVariableSize];
  char (*saved_)[kVariableSize] = nullptr;
};

// The name ends at the first equals sign: "A=x=y" replaces row 0 with the value "x=y", and "AB" is
// a name apart from "A".
TEST_F(VariableStore, SetFillsFromTheFrontAndReplacesInPlace) {
  EXPECT_EQ(set_variable("A=1"), 0);
  EXPECT_EQ(set_variable("B=2"), 0);
  EXPECT_EQ(set_variable("AB=3"), 0);
  EXPECT_EQ(set_variable("A=x=y"), 0);
  EXPECT_STREQ(variables_state.eb[0], "A=x=y");
  EXPECT_STREQ(variables_state.eb[1], "B=2");
  EXPECT_STREQ(variables_state.eb[2], "AB=3");
  EXPECT_EQ(variables_state.eb[3][0], 0);
  EXPECT_EQ(set_variable("B="), 0);
  EXPECT_STREQ(variables_state.eb[1], "B=");
}

TEST_F(VariableStore, TextWithoutEqualsIsRefused) {
  EXPECT_EQ(set_variable("NAME"), -1);
  EXPECT_EQ(set_variable(""), -1);
  EXPECT_EQ(variables_state.eb[0][0], 0);
}

TEST_F(VariableStore, The257thNameIsRefusedAndTheStoreUnchanged) {
  for (int i = 0; i < kVariableCount; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "V%d=%d", i, i);
    ASSERT_EQ(set_variable(text), 0) << i;
  }
  // The whole array is compared afterwards, so a refused name may not leave even a partial entry
  // behind.
  char before[kVariableCount][kVariableSize];
  std::memcpy(before, store_, sizeof before);
  EXPECT_EQ(set_variable("NEW=1"), -1);
  EXPECT_EQ(std::memcmp(before, store_, sizeof before), 0);
  // A name already there is still replaced.
  EXPECT_EQ(set_variable("V7=seven"), 0);
  EXPECT_STREQ(variables_state.eb[7], "V7=seven");
}

TEST_F(VariableStore, LongTextIsCutTo79BytesWithoutSplittingACharacter) {
  // "N=" and 77 bytes of value make up the 79 bytes kept.
  std::string text = "N=" + std::string(100, 'v');
  EXPECT_EQ(set_variable(text.c_str()), 0);
  EXPECT_EQ(std::string(variables_state.eb[0]), text.substr(0, 79));
  // 77 bytes of value then a double-byte character at bytes 79 and 80: dropped whole.
  std::string dbcs = "M=" + std::string(77, 'w') + "\x82\xa0" + "tail";
  EXPECT_EQ(set_variable(dbcs.c_str()), 0);
  EXPECT_EQ(std::string(variables_state.eb[1]), "M=" + std::string(77, 'w'));
  // A name whose equals sign lies beyond the entry cannot be stored.
  std::string long_name = std::string(79, 'L') + "=1";
  // The 79 letters fill the entry, so the equals sign at offset 79 would be cut off.
  EXPECT_EQ(set_variable(long_name.c_str()), -1);
  EXPECT_EQ(variables_state.eb[2][0], 0);
}

TEST_F(VariableStore, GetFindsUpperCasedNamesAndCompares) {
  set_variable("NAME=ABC");
  set_variable("EMPTY=");
  // Starts at a value that is neither 0 nor -1, so the first check shows that the lookup set it.
  int r = 1;
  EXPECT_EQ(get("name", nullptr, &r), "ABC");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(get("NAME", "ABC", &r), "ABC");
  EXPECT_EQ(r, 0);
  // A failed comparison returns -1 but still delivers the value, unlike an unknown name, which
  // gives an empty one.
  EXPECT_EQ(get("NAME", "AB", &r), "ABC");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(get("NAM", nullptr, &r), "");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(get("empty", nullptr, &r), "");
  EXPECT_EQ(r, 0);
  // An empty value counts as defined: comparing it with "" succeeds, while an undefined name gives
  // -1 with the same empty text.
  EXPECT_EQ(get("EMPTY", "", &r), "");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(get("MOK_SURELY_UNDEFINED_NAME", nullptr, &r), "");
  EXPECT_EQ(r, -1);
}

TEST_F(VariableStore, GetUpperCasesTheNameInPlace) {
  set_variable("AB\x83\x61=1");
  // The byte 0x61 is an 'a' by itself, but here it is the second byte of a double-byte character
  // and must survive the upper-casing.
  char name[] = "ab\x83\x61";
  char value[kVariableSize];
  EXPECT_EQ(get_variable(name, nullptr, value), 0);
  EXPECT_STREQ(name, "AB\x83\x61");
  EXPECT_STREQ(value, "1");
}

TEST_F(VariableStore, EnvironmentIsAReadOnlyFallbackWithItsFirstWordUpperCased) {
  setenv("MOK_TEST_ENV", "lower case words", 1);
  int r = 1;
  EXPECT_EQ(get("mok_test_env", nullptr, &r), "LOWER case words");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(get("MOK_TEST_ENV", "LOWER case words", &r), "LOWER case words");
  EXPECT_EQ(r, 0);
  get("MOK_TEST_ENV", "lower case words", &r);
  // The comparison is made after the first word is upper-cased, so the text as it was set no
  // longer matches.
  EXPECT_EQ(r, -1);
  // The store hides the environment.
  set_variable("MOK_TEST_ENV=MINE");
  EXPECT_EQ(get("MOK_TEST_ENV", nullptr, &r), "MINE");
  // The environment belongs to the process and TearDown does not restore it, so the test removes
  // its own name.
  unsetenv("MOK_TEST_ENV");
}

TEST_F(VariableStore, LongEnvironmentValueIsCutAndComparedWhole) {
  std::string value(120, 'e');
  setenv("MOK_TEST_LONG", value.c_str(), 1);
  int r = 1;
  // The value is a single word, so all of it is upper-cased; only the copy handed back is cut to
  // 79 bytes.
  EXPECT_EQ(get("MOK_TEST_LONG", nullptr, &r), std::string(79, 'E'));
  EXPECT_EQ(r, 0);
  // The 79-byte prefix is not the value.
  get("MOK_TEST_LONG", std::string(79, 'E').c_str(), &r);
  EXPECT_EQ(r, -1);
  get("MOK_TEST_LONG", std::string(120, 'E').c_str(), &r);
  EXPECT_EQ(r, 0);
  unsetenv("MOK_TEST_LONG");
}

TEST_F(VariableStore, LongNameDoesNotOverflowTheKey) {
  std::string name(200, 'n');
  int r = 0;
  EXPECT_EQ(get(name, nullptr, &r), "");
  EXPECT_EQ(r, -1);
}

TEST_F(VariableStore, NameOver78BytesIsNotTakenForAShorterStoredName) {
  // With its equals sign this name takes 79 bytes, the longest that fits an entry, and leaves an
  // empty value.
  const std::string stored(78, 'N');
  ASSERT_EQ(set_variable((stored + "=").c_str()), 0);
  int r = 0;
  EXPECT_EQ(get(stored, nullptr, &r), "");
  EXPECT_EQ(r, 0);
  // Names of 79, 80 and 178 bytes: cut to 78 they would equal the stored one and be found by
  // mistake.
  for (size_t extra : {1u, 2u, 100u}) {
    SCOPED_TRACE(extra);
    EXPECT_EQ(get(stored + std::string(extra, 'N'), nullptr, &r), "");
    EXPECT_EQ(r, -1);
    get(stored + std::string(extra, 'N'), "", &r);
    // Comparing with "" must not turn the empty text of a failed lookup into a match.
    EXPECT_EQ(r, -1);
  }
}

struct SubstituteCase {
  const char* line;
  const char* expected;
};

class Substitute : public VariableStore {
 protected:
  // Runs one line through substitute_variables in a 256-byte buffer, room for 255 bytes and the
  // terminator; longer input would be cut by snprintf before the call.
  std::string run(const std::string& text) {
    char line[256];
    std::memset(line, 'X', sizeof line);
    std::snprintf(line, sizeof line, "%s", text.c_str());
    substitute_variables(line);
    return std::string(line);
  }
};

TEST_F(Substitute, ReplacesVariablesUnescapesAndDropsTheComment) {
  set_variable("NAME=Value");
  set_variable("EMPTY=");
  // A percent sign, a semicolon and a backslash inside a value come out as they are: substituted
  // text is not scanned again.
  set_variable("ODD=%;\\x");
  setenv("MOK_TEST_SUBST", "abc def", 1);
  const SubstituteCase cases[] = {
      {"plain text\n", "plain text"},
      {"a %name% b\n", "a Value b"},
      {"%NAME%%NAME%\n", "ValueValue"},
      {"[%empty%]\n", "[]"},
      {"[%undefined_here%]\n", "[]"},
      {"a%%b\n", "ab"},
      {"100\\% sure\n", "100% sure"},
      {"C:\\DOS\\X\n", "C:\\DOS\\X"},
      {"one\\\\two\n", "one\\two"},
      {"a\\;b ; comment\n", "a;b"},
      {"keep ;drop %name%\n", "keep"},
      {";only a comment\n", ""},
      {"open %Name\n", "open Name"},
      {"open %Na;me%\n", "open Na"},
      {"tail\\", "tail"},
      {"\\\x95\\x", "\x95\\\\x"},
      {"%MOK_TEST_SUBST%\n", "ABC def"},
      {"%odd%;\n", "%;\\x"},
      {"   \n", " "},
      {"\n", "\n"},
      {"", ""},
      {"text \t \r\n", "text"},
      // The second byte 0x5C of a double-byte character is no escape, 0x25 no reference.
      {"\x95\x5c%name%\n", "\x95\x5cValue"},
      {"\x81\x25name\x81\x25\n", "\x81\x25name\x81\x25"},
      {"%na\x82\xa0me%x\n", "x"},
      // A double-byte character ends with no blank cut.
      {"\x81\x40\n", "\x81\x40"},
      {"ab\x81", "ab\x81"},
  };
  for (const SubstituteCase& c : cases) {
    EXPECT_EQ(run(c.line), c.expected) << "line [" << c.line << "]";
  }
  unsetenv("MOK_TEST_SUBST");
}

TEST_F(Substitute, ReferenceToAStoredNameWithDoubleByteCharacters) {
  // The lookup upper-cases the reference's 'x' but not the second byte 0x61, which is how it meets
  // this stored name.
  set_variable("\x83\x61X=ok");
  EXPECT_EQ(run("%\x83\x61x%\n"), "ok");
}

TEST_F(Substitute, GrowthIsCutAt255Bytes) {
  std::string value(70, 'v');
  set_variable(("V=" + value).c_str());
  std::string line;
  // Sixty bytes of references ask for 20 * 70 = 1400 bytes: three values fit whole and 45 bytes of
  // the fourth reach the limit.
  for (int i = 0; i < 20; ++i) line += "%v%";
  std::string out = run(line + "\n");
  EXPECT_EQ(out, std::string(255, 'v'));
  // A double-byte character that would straddle the limit is dropped whole.
  std::string dbcs_value;
  // 76 bytes of value, 78 with "D=", so the entry is stored uncut.
  for (int i = 0; i < 38; ++i) dbcs_value += "\x82\xa0";
  set_variable(("D=" + dbcs_value).c_str());
  std::string expect;
  std::string line2 = "a";
  for (int i = 0; i < 4; ++i) line2 += "%d%";
  // The 'a' and 127 characters of two bytes make 1 + 254 = 255 bytes, out of the 305 that four
  // references would give.
  for (int i = 0; i < 127; ++i) expect += "\x82\xa0";
  EXPECT_EQ(run(line2), "a" + expect);
}

}  // namespace

namespace {

TEST_F(Substitute, AwkwardLinesStayInsideTheLineBuffer) {
  set_variable("A=\x82\xa0\x82\xa0%;\\");
  // Fills an entry to its 79 bytes, so that short references grow a line as much as possible.
  set_variable(("L=" + std::string(77, 'l')).c_str());
  // The percent sign is listed twice to make closed references more frequent, and the letters are
  // those of the two stored names in both cases.
  static const unsigned char kBytes[] = {'a',  'A', 'l',  'L',  ' ',  '\n', '%',  '%',
                                         '\\', ';', 0x81, 0x25, 0x5C, 0xE0, 0x40, 0x09};
  // A fixed seed repeats the same 3000 lines on each run.
  unsigned seed = 11;
  for (int round = 0; round < 3000; ++round) {
    seed = seed * 1103515245u + 12345u;
    // Lengths run from 0 to 255, leaving the last byte for the terminator. The shift drops the
    // generator's low bits, which repeat with short periods.
    size_t length = (seed >> 8) % 256;
    // A heap block of exactly the line size lets a memory sanitizer catch an access beyond it.
    std::unique_ptr<char[]> line(new char[256]);
    for (size_t i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      line[i] = static_cast<char>(kBytes[(seed >> 8) % sizeof kBytes]);
    }
    line[length] = 0;
    substitute_variables(line.get());
    EXPECT_LE(std::strlen(line.get()), 255u);
  }
}

}  // namespace
