// The label table: entering label lines and looking labels up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/driver/reader.h"

namespace {

// Tests how register_label fills the label table and how find_label uses it to position a file.
// The fixture points the shared labels_state.lb at a zeroed table of its own and puts the old
// pointer back afterwards, so tests do not see each other's labels. An empty name marks the end of
// the table, for the engine's lookup as well as for used(). LabelLookup adds a three-line
// temporary file whose read position shows whether a lookup moved it.
class LabelTable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = labels_state.lb;
    memset(table_, 0, sizeof table_);
    labels_state.lb = table_;
  }
  void TearDown() override { labels_state.lb = saved_; }

  int used() const {
    // Stops at the first empty name, so an entry placed after a gap is not counted.
    int n = 0;
    while (n < kLabelCount && table_[n].name[0] != 0) ++n;
    return n;
  }

  LabelEntry table_[kLabelCount];
  LabelEntry* saved_ = nullptr;
};

TEST_F(LabelTable, EntersTheFirstWordUpperCased) {
  struct Case {
    const char* line;
    const char* name;
  };
  const Case cases[] = {
      {":menu", ":MENU"},
      {":Start here", ":START"},
      {":a\tb", ":A"},
      {":", ":"},
      // A double-byte character whose second byte is a lower-case letter stays as it is.
      {":\x83\x61x", ":\x83\x61X"},
      // A second byte of 0x20 or below never ends the word inside a character.
      {":\x81\x40z y", ":\x81\x40Z"},
  };
  for (const Case& c : cases) {
    // Empties the table for each case, so the new label lands in entry 0.
    memset(table_, 0, sizeof table_);
    register_label(c.line, 1234);
    EXPECT_STREQ(table_[0].name, c.name) << c.line;
    EXPECT_EQ(table_[0].offset, 1234) << c.line;
    EXPECT_EQ(used(), 1) << c.line;
  }
}

// ":menu" is upper-cased and ":MENU extra" is cut to its first word, so both equal the first
// entry; offsets 30 and 40 are dropped and 10 stays.
TEST_F(LabelTable, KeepsTheFirstOffsetOfADuplicate) {
  register_label(":MENU", 10);
  register_label(":other", 20);
  register_label(":menu", 30);
  register_label(":MENU extra", 40);
  EXPECT_EQ(used(), 2);
  EXPECT_STREQ(table_[0].name, ":MENU");
  EXPECT_EQ(table_[0].offset, 10);
  EXPECT_STREQ(table_[1].name, ":OTHER");
  EXPECT_EQ(table_[1].offset, 20);
}

TEST_F(LabelTable, AFullTableTakesNoMore) {
  char line[16];
  for (int i = 0; i < kLabelCount; ++i) {
    snprintf(line, sizeof line, ":L%d", i);
    register_label(line, i);
  }
  EXPECT_EQ(used(), kLabelCount);
  register_label(":EXTRA", 999);
  for (int i = 0; i < kLabelCount; ++i) EXPECT_STRNE(table_[i].name, ":EXTRA");
  EXPECT_STREQ(table_[kLabelCount - 1].name, ":L255");
  EXPECT_EQ(table_[kLabelCount - 1].offset, 255);
}

TEST_F(LabelTable, ALongLabelIsCutWithoutSplittingACharacter) {
  // A colon, 77 letters and a double-byte character: 80 bytes, one more than a name holds.
  std::string line = ":" + std::string(77, 'a') + "\x82\xa0";
  register_label(line.c_str(), 5);
  // Cutting at 79 bytes would keep the lead byte 0x82 alone, so the whole character is dropped and
  // 78 bytes remain.
  std::string expected = ":" + std::string(77, 'A');
  EXPECT_EQ(std::string(table_[0].name), expected);
  EXPECT_EQ(table_[0].name[79], 0);
}

class LabelLookup : public LabelTable {
 protected:
  void SetUp() override {
    LabelTable::SetUp();
    // mkstemp writes the final name over the X's, so the path must be a writable array.
    char path[] = "/tmp/reader_labels_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "line one\r\nline two\r\nline three\r\n";
    ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    close(fd);
    path_ = path;
    ASSERT_TRUE(file_.open(path_.c_str()));
  }
  void TearDown() override {
    // The file is closed and removed before the base class puts the shared table pointer back.
    file_.close();
    unlink(path_.c_str());
    LabelTable::TearDown();
  }
  std::string path_;
  TextReader file_;
};

TEST_F(LabelLookup, FoundPositionsTheFile) {
  register_label(":ONE", 10);
  register_label(":TWO", 20);
  EXPECT_TRUE(find_label(":TWO", file_));
  // Each of the first two lines takes 10 bytes with its CR LF, so offset 20 is the start of "line
  // three".
  EXPECT_EQ(file_.tell(), 20);
  char line[256];
  ASSERT_GT(file_.read_line(line, sizeof line), 0);
  EXPECT_STREQ(line, "line three\n");
}

TEST_F(LabelLookup, NotFoundLeavesTheFileAlone) {
  register_label(":ONE", 10);
  // The lookup compares exactly: it does not upper-case its argument, and a shorter name or a
  // trailing blank does not match ":ONE".
  const char* missing[] = {":one", ":ON", ":ONE ", "ONE", ":", ""};
  for (const char* label : missing) {
    EXPECT_FALSE(find_label(label, file_)) << label;
    EXPECT_EQ(file_.tell(), 0) << label;
  }
}

TEST_F(LabelLookup, StopsAtTheFirstEmptyEntry) {
  register_label(":ONE", 10);
  // An entry after the end of the table is never looked at.
  snprintf(table_[2].name, sizeof table_[2].name, "%s", ":LATE");
  table_[2].offset = 20;
  EXPECT_FALSE(find_label(":LATE", file_));
  EXPECT_EQ(file_.tell(), 0);
}

}  // namespace
