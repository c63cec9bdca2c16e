// The hand-off files written at an EXE line, the label table and the variables brought back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/driver/handoff.h"
#include "engine/driver/reader.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/script/variables.h"
#include "platform/console.h"
#include "shared/launch.h"
#include "tests/unit/platform_test_util.h"

namespace {

using platform_test::read_file;
using platform_test::write_file;

// Works in a scratch folder, as the hand-off files lie in the current directory.
class HandoffFiles : public ::testing::Test {
 protected:
  // The state is reset on both sides of each test because the engine keeps it in globals. Messages
  // are off and the error port is NUL, so failures that a test provokes stay quiet unless it names
  // an error file itself.
  void SetUp() override {
    reset_engine_state();
    std::strcpy(messages_state.error_port_name, "NUL");
    messages_state.messages_off = 1;
    ASSERT_NE(getcwd(saved_dir_, sizeof saved_dir_), nullptr);
    ASSERT_EQ(chdir(dir_.dir().c_str()), 0);
  }
  void TearDown() override {
    // Leaves the scratch folder before dir_ is destroyed, which happens after TearDown, and puts
    // later tests back where they started.
    EXPECT_EQ(chdir(saved_dir_), 0);
    reset_engine_state();
  }
  // Asks whether the name exists, whatever its kind; the test that puts a folder in place of the
  // variables file relies on this.
  bool exists(const char* name) { return access(name, F_OK) == 0; }

  platform_test::TempDir dir_;
  char saved_dir_[4096];
};

TEST_F(HandoffFiles, WriteHandoffWritesTheFourFilesInTheirFormats) {
  std::strcpy(startup_state.pfl[0], "DONE.DEF");
  std::strcpy(startup_state.pfl[1], "NOW.DEF");
  std::strcpy(startup_state.pfl[2], "NEXT.DEF");
  // The list written for the resumed run starts at the current file, so DONE.DEF is left out and
  // NOW.DEF comes first.
  startup_state.current_file_index = 1;
  labels_state.line_position = -42;
  set_variable("A=1");
  set_variable("B=x y");
  register_label(":ONE", 10);
  register_label(":TWO", 70000);
  // The result is -1 although all four files are written, so here it does not mean that writing
  // failed.
  EXPECT_EQ(write_handoff(" prog arg"), -1);
  EXPECT_EQ(read_file("mok_prg.$$$"), " prog arg");
  EXPECT_EQ(read_file("mok_tmp.$$$"),
            std::string("mok_ovl ") + kLaunchMarker + " /S-42 NOW.DEF NEXT.DEF");
  EXPECT_EQ(read_file("mok_env.$$$"), "SET A=1\r\nSET B=x y\r\n");
  // Each label takes two lines, its name and then its offset in decimal. This is the form that
  // load_label_table reads back.
  EXPECT_EQ(read_file("mok_label.$$$"), ":ONE\r\n10\r\n:TWO\r\n70000\r\n");
  EXPECT_FALSE(exists("mok_err.$$$"));
}

TEST_F(HandoffFiles, TheFileListEndsAtABlankEntryAndAfterTen) {
  for (int i = 0; i < kFileListSize; ++i) std::snprintf(startup_state.pfl[i], kNameSize, "F%d", i);
  startup_state.current_file_index = 7;
  EXPECT_EQ(write_handoff("x"), -1);
  EXPECT_EQ(read_file("mok_tmp.$$$"), std::string("mok_ovl ") + kLaunchMarker + " /S0 F7 F8 F9");
  // A blank in slot 8 ends the list, so F9 in slot 9 is left out as well. The second call must
  // also replace the file from the first one, not add to it.
  std::strcpy(startup_state.pfl[8], " ");
  EXPECT_EQ(write_handoff("x"), -1);
  EXPECT_EQ(read_file("mok_tmp.$$$"), std::string("mok_ovl ") + kLaunchMarker + " /S0 F7");
}

TEST_F(HandoffFiles, LabelTableIsLoadedFromItsFileWhichIsThenDeleted) {
  EXPECT_EQ(load_label_table(), -1);  // no file, no message

  // Three cases in one file: a normal pair, a name of 100 bytes that is cut to 79, and a last name
  // whose offset line is absent.
  std::string text = ":A\r\n12\r\n" + std::string(100, 'L') + "\r\n-5\r\n:LAST\r\n";
  write_file("mok_label.$$$", text);
  EXPECT_EQ(load_label_table(), 0);
  EXPECT_STREQ(labels_state.lb[0].name, ":A");
  EXPECT_EQ(labels_state.lb[0].offset, 12);
  EXPECT_EQ(std::string(labels_state.lb[1].name), std::string(79, 'L'));
  EXPECT_EQ(labels_state.lb[1].offset, -5);
  EXPECT_STREQ(labels_state.lb[2].name, ":LAST");  // no offset line: 0
  EXPECT_EQ(labels_state.lb[2].offset, 0);
  // The entry after the last label has an empty name, which marks the end of the table.
  EXPECT_EQ(labels_state.lb[3].name[0], 0);
  EXPECT_FALSE(exists("mok_label.$$$"));

  // More labels than the table holds: the first 256.
  text.clear();
  // These lines end in a plain line feed, while those above end in CR and LF; both are read.
  for (int i = 0; i < 300; ++i) text += ":L" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
  write_file("mok_label.$$$", text);
  // Clears the labels loaded above, so the entries checked next can come only from the second
  // file. It also clears messages_off, which is why that is set again.
  reset_engine_state();
  messages_state.messages_off = 1;
  EXPECT_EQ(load_label_table(), 0);
  EXPECT_STREQ(labels_state.lb[255].name, ":L255");
  EXPECT_EQ(labels_state.lb[255].offset, 255);
}

TEST_F(HandoffFiles, ReplayStoresEverySetLineAsSaved) {
  // Only lines starting with SET in capitals count. The second NAME replaces the value in slot 0
  // instead of taking a new slot. Percent, semicolon and backslash are stored as they stand, with
  // no expansion and no comment cut off.
  write_file("mok_env.$$$",
             "SET NAME=two words\r\n"
             "SET P=50%;x\\y\r\n"
             "REM other lines are not variables\r\n"
             "set LOWER=no\r\n"
             "SET NAME=again\r\n");
  EXPECT_EQ(replay_saved_variables(), 0);
  EXPECT_STREQ(variables_state.eb[0], "NAME=again");
  EXPECT_STREQ(variables_state.eb[1], "P=50%;x\\y");
  EXPECT_EQ(variables_state.eb[2][0], 0);
  EXPECT_FALSE(exists("mok_env.$$$"));

  // Missing: reported as a definition file that cannot be opened.
  std::string err = dir_.path("ERR.TXT");
  // Sends the error text to a file so that it can be read back. It is written even though
  // messages_off is 1. The replay above deleted the variables file, so this second call finds
  // none.
  std::strcpy(messages_state.error_port_name, err.c_str());
  EXPECT_EQ(replay_saved_variables(), -1);
  EXPECT_EQ(
      read_file(err),
      std::string("\x88\xF3\x8D\xFC(\x92\xE8\x8B\x60)\xCC\xA7\xB2\xD9(mok_env.$$$)") +
          "\x82\xAA\x83I\x81[\x83v\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81\x44\r\n");
}

TEST_F(HandoffFiles, ReplayReadsPastAByte26AndKeepsALoneCarriageReturn) {
  // Byte 26 is the old DOS end-of-text mark, but here it is an ordinary value character and the
  // lines after it must still load. A carriage return ends a line only together with a line feed,
  // and the last line needs no line end.
  write_file("mok_env.$$$",
             "SET KEY_CHAR=\x1a\r\n"
             "SET CR=a\rb\r\n"
             "SET LATER=1\r\n"
             "SET LAST=no line end");
  EXPECT_EQ(replay_saved_variables(), 0);
  EXPECT_STREQ(variables_state.eb[0], "KEY_CHAR=\x1a");
  EXPECT_STREQ(variables_state.eb[1], "CR=a\rb");
  EXPECT_STREQ(variables_state.eb[2], "LATER=1");
  EXPECT_STREQ(variables_state.eb[3], "LAST=no line end");
  EXPECT_EQ(variables_state.eb[4][0], 0);

  // A folder is no file: reported, and left alone.
  ASSERT_EQ(mkdir("mok_env.$$$", 0700), 0);
  // The folder could take this name because the replay above had removed the file.
  std::string err = dir_.path("ERR.TXT");
  std::strcpy(messages_state.error_port_name, err.c_str());
  EXPECT_EQ(replay_saved_variables(), -1);
  EXPECT_NE(read_file(err).find("(mok_env.$$$)"), std::string::npos);
  EXPECT_TRUE(exists("mok_env.$$$"));
}

TEST_F(HandoffFiles, TheErrorFileHoldsOne) {
  // Success is 0 here, unlike the -1 of write_handoff. The content is the single digit without a
  // line end.
  EXPECT_EQ(write_error_handoff(), 0);
  EXPECT_EQ(read_file("mok_err.$$$"), "1");
}

}  // namespace
