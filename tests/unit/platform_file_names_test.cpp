// DOS file names: `\` as the separator, letter case ignored when the name as given is missing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "platform/file_names.h"
#include "tests/unit/platform_test_util.h"

using platform_test::TempDir;
using platform_test::write_file;

namespace {

class DosNames : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir(tmp.path("Data").c_str(), 0700);
    mkdir(tmp.path("Data/Sub").c_str(), 0700);
    write_file(tmp.path("Data/Sub/help.txt"), "h");
    write_file(tmp.path("Data/README"), "r");
    write_file(tmp.path("Data/readme"), "r2");
    // Two Shift-JIS names whose second bytes differ only as a letter's case would.
    write_file(tmp.path("Data/\x83\x61.txt"), "k");
  }
  std::string dos(const std::string& relative) { return tmp.dir() + "\\" + relative; }
  TempDir tmp;
};

TEST_F(DosNames, BackslashesAreFoldersAndCaseIsMatchedWhenTheNameIsMissing) {
  struct Case {
    const char* given;
    const char* expected;  // relative to the folder
  } cases[] = {
      {"Data\\Sub\\help.txt", "Data/Sub/help.txt"},
      {"DATA\\SUB\\HELP.TXT", "Data/Sub/help.txt"},
      {"data/sub/Help.Txt", "Data/Sub/help.txt"},
      {"Data\\README", "Data/README"},  // the exact name wins
      {"Data\\readme", "Data/readme"},
      {"DATA\\SUB\\NEW.TXT", "Data/Sub/NEW.TXT"},  // a new file keeps its name as given
      {"NOWHERE\\X.TXT", "NOWHERE/X.TXT"},
      {"data\\.\\sub\\..\\SUB\\help.TXT", "Data/./Sub/../Sub/help.txt"},
      {"DATA\\\x83\x61.TXT", "Data/\x83\x61.txt"},
      {"DATA\\\x83\x41.TXT", "Data/\x83\x41.TXT"},  // no match: the second byte is not a letter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_dos_name(dos(c.given).c_str()), tmp.dir() + "/" + c.expected) << c.given;
  }
}

TEST_F(DosNames, RelativeNamesResolveInTheCurrentFolder) {
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(tmp.dir().c_str()), 0);
  EXPECT_EQ(resolve_dos_name("data\\SUB\\HELP.TXT"), "Data/Sub/help.txt");
  EXPECT_EQ(resolve_dos_name("NEW.DEF"), "NEW.DEF");
  EXPECT_EQ(resolve_dos_name(""), "");
  ASSERT_EQ(chdir(saved), 0);
}

TEST_F(DosNames, OnlyExistingFilesAndDevicesAreReadable) {
  EXPECT_TRUE(dos_file_readable(dos("DATA\\SUB\\HELP.TXT").c_str()));
  EXPECT_FALSE(dos_file_readable(dos("DATA\\SUB").c_str()));
  EXPECT_FALSE(dos_file_readable(dos("DATA\\MISSING.TXT").c_str()));
  EXPECT_TRUE(dos_file_readable("/dev/null"));
}

TEST_F(DosNames, RemoveFindsTheFileAndIgnoresAMissingOne) {
  dos_remove(dos("DATA\\SUB\\HELP.TXT").c_str());
  EXPECT_FALSE(std::filesystem::exists(tmp.path("Data/Sub/help.txt")));
  dos_remove(dos("DATA\\SUB\\HELP.TXT").c_str());
  dos_remove(dos("NOWHERE\\X").c_str());
  EXPECT_TRUE(std::filesystem::exists(tmp.path("Data/Sub")));
}

TEST(CutNames, ALongNameKeepsWholeCharactersAndIsRemembered) {
  const struct {
    const char* name;
    size_t size;           // of the field
    const char* kept;      // what the field holds
    bool whole;            // store_name's result
    const char* also_cut;  // the kept text with its blanks trimmed, remembered too (or null)
  } cases[] = {
      {"SHORT.TXT", 16, "SHORT.TXT", true, nullptr},
      {"EXACT.TXT", 10, "EXACT.TXT", true, nullptr},
      {"LONGER.TXT", 7, "LONGER", false, nullptr},
      {"AB\x95\x5C.TXT", 4, "AB", false, nullptr},  // 表 would be split: left out whole
      {"AB\x95\x5C.TXT", 5, "AB\x95\x5C", false, nullptr},
      {"  PAD NAME.TXT", 8, "  PAD N", false, "PAD N"},
  };
  for (const auto& c : cases) {
    char field[32];
    std::memset(field, 'X', sizeof field);
    EXPECT_EQ(store_name(field, c.size, c.name), c.whole) << c.name;
    EXPECT_STREQ(field, c.kept) << c.name;
    EXPECT_EQ(is_cut_name(c.kept), !c.whole) << c.name;
    if (c.also_cut != nullptr) {
      EXPECT_TRUE(is_cut_name(c.also_cut)) << c.name;
    }
  }
  EXPECT_FALSE(is_cut_name(nullptr));
  EXPECT_FALSE(is_cut_name("NEVER.CUT"));
}

TEST(CutNames, NoFileIsFoundUnderACutName) {
  TempDir tmp;
  const std::string dir = tmp.dir() + "/";
  write_file(dir + "CUT", "a file whose name is the cut text");
  char field[64];
  const std::string name = dir + "CUT_OFF_HERE.TXT";
  ASSERT_FALSE(store_name(field, dir.size() + 4, name.c_str()));
  ASSERT_EQ(std::string(field), dir + "CUT");
  EXPECT_FALSE(dos_file_exists(field));
  EXPECT_FALSE(dos_file_readable(field));
}

}  // namespace
