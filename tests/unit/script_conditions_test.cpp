// Conditions, the block condition stack, jumps and label checking.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/reader.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/script/commands.h"
#include "engine/script/conditions.h"
#include "engine/script/variables.h"
#include "text/textops.h"

namespace {

// The fixture drives the real condition and label functions, whose state is global, so SetUp
// resets it and the tests need no fixed order. Files a test writes go in the working directory
// under plain names, because the script lines name them, and TearDown removes them.
class Conditions : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine_state();
    reset_conditions_state();
    std::snprintf(messages_state.error_port_name, sizeof messages_state.error_port_name, "NUL");
    messages_state.messages_off = 1;
  }
  void TearDown() override {
    for (const std::string& name : files_) std::remove(name.c_str());
  }

  // Splits the line as run_script_line does and evaluates it: a block IF opens its level, a
  // plain IF runs the line it gives when its condition holds.
  int eval(const std::string& text, bool block) {
    // The line and its words are members, not locals, because tests read words_ after eval returns
    // to see what the evaluation did to them.
    std::snprintf(line_, sizeof line_, "%s", text.c_str());
    count_ = split_words(line_, words_, 256);
    if (block) return open_if_block(count_, words_);
    char then[kScriptLineSize];
    // A result of 0 is ambiguous: the command did not run, or it ran and succeeded. Tests that
    // need to tell the two apart let the command set a variable.
    if (!if_line_to_run(count_, words_, then, sizeof then)) return 0;
    return run_script_line(then, file_, false);
  }
  std::string variable(const char* name) {
    char n[80];
    // get_variable takes a writable name, hence the copy. An undefined variable gives a marker
    // text, so it cannot be mistaken for one set to nothing.
    std::snprintf(n, sizeof n, "%s", name);
    char value[kVariableSize];
    if (get_variable(n, nullptr, value) != 0) return "<undefined>";
    return value;
  }
  void write_file(const std::string& name, const std::string& bytes) {
    // Binary mode keeps \r\n and \n exactly as given; the byte offsets the label tests expect
    // depend on it.
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files_.push_back(name);
  }

  char line_[256];
  char* words_[256];
  int count_ = 0;
  // Stays unopened in the one-line tests and in the long label test; only tests that care about
  // file positions open it.
  TextReader file_;
  std::vector<std::string> files_;
};

struct ConditionCase {
  const char* line;
  bool holds;
};

// A first word that merely begins with NOT negates: NOTE==1 is not compared, and the condition is
// the word after it, so "IF NOTE==1 A==2" holds while A is 1. EXISTS passes for EXIST in the same
// way. A variable set to nothing equals an empty value, but an undefined one does not. A word
// without "==" is a condition that fails, so NOT makes it hold.
TEST_F(Conditions, OneLineConditionRunsItsCommandWhenItHolds) {
  set_variable("A=1");
  set_variable("K=YES");
  set_variable("E=");
  set_variable(
      "LONG="
      "0123456789012345678901234567890123456789012345678901234567890123456789012");
  write_file("MOK_UNIT_EXISTS.TXT", "x\n");
  const ConditionCase cases[] = {
      {"IF A==1 SET HIT=1", true},
      {"IF A==2 SET HIT=1", false},
      {"IF a==1 SET HIT=1", true},
      {"IF K==yes SET HIT=1", true},
      {"IF K==YE SET HIT=1", false},
      {"IF E== SET HIT=1", true},
      {"IF UNDEFINED_Q== SET HIT=1", false},
      {"IF NOT A==2 SET HIT=1", true},
      {"IF NOT A==1 SET HIT=1", false},
      {"IF NOTE==1 A==1 SET HIT=1", false},
      {"IF NOTE==1 A==2 SET HIT=1", true},
      {"IF WORD SET HIT=1", false},
      {"IF NOT WORD SET HIT=1", true},
      {"IF A=1 SET HIT=1", false},
      {"IF ==1 SET HIT=1", false},
      {"IF EXIST MOK_UNIT_EXISTS.TXT SET HIT=1", true},
      {"IF EXIST mok_unit_exists.txt SET HIT=1", true},
      {"IF EXISTS MOK_UNIT_EXISTS.TXT SET HIT=1", true},
      {"IF EXIST MOK_UNIT_MISSING.TXT SET HIT=1", false},
      {"IF NOT EXIST MOK_UNIT_MISSING.TXT SET HIT=1", true},
      {"IF NOT EXIST MOK_UNIT_EXISTS.TXT SET HIT=1", false},
      // The value compared is the whole text after the first "==".
      {"IF A==1==2 SET HIT=1", false},
      {"IF LONG==0123456789012345678901234567890123456789012345678901234567890123456789012 SET "
       "HIT=1",
       true},
  };
  for (const ConditionCase& c : cases) {
    // Clears the mark of the case before, or a command that did not run would look as if it had.
    set_variable("HIT=0");
    EXPECT_EQ(eval(c.line, false), 0) << c.line;
    EXPECT_EQ(variable("HIT"), c.holds ? "1" : "0") << c.line;
  }
}

TEST_F(Conditions, MissingWordsRunNothing) {
  const char* lines[] = {"IF", "IF NOT", "IF EXIST", "IF NOT EXIST", "IF A==1"};
  set_variable("A=1");
  for (const char* l : lines) EXPECT_EQ(eval(l, false), 0) << l;
}

// SET without an equals sign fails with -1, which shows that eval passes on the command's own
// result. With A==2 the same faulty command gives 0, since it is never run.
TEST_F(Conditions, CommandResultIsTheResult) {
  set_variable("A=1");
  EXPECT_EQ(eval("IF A==1 SET NOEQUALS", false), -1);
  EXPECT_EQ(eval("IF A==2 SET NOEQUALS", false), 0);
}

TEST_F(Conditions, WordsAreUpperCasedUpToTheTenth) {
  set_variable("A=1");
  EXPECT_EQ(eval("IF A==1 SET v=a b c d e f g h", false), 0);
  EXPECT_EQ(variable("V"), "A");
  // The result is ignored, since only the upper-casing of the words in place matters here.
  eval("if a==1 x y z", false);
  EXPECT_STREQ(words_[0], "IF");
  EXPECT_STREQ(words_[1], "A==1");
  EXPECT_STREQ(words_[4], "Z");
}

struct StackStep {
  const char* line;  // "/IF ...", "/ELSE" or "/ENDIF"
  // Depth and skipping are the state expected after the step, not before it.
  int depth;
  bool skipping;
};

// /ELSE and /ENDIF with no open level do nothing. Inside the failed /IF A==2, the nested /IF A==1
// still opens level 3 but skips, and its /ELSE cannot turn running back on; only the /ELSE of
// level 2 does. An /IF with its file name missing opens a level too, so that its /ENDIF does not
// close the outer block.
TEST_F(Conditions, BlockStack) {
  set_variable("A=1");
  const StackStep steps[] = {
      {"/ELSE", 0, false},   {"/ENDIF", 0, false},       {"/IF A==1", 1, false},
      {"/IF A==2", 2, true}, {"/IF A==1", 3, true},      {"/ELSE", 3, true},
      {"/ENDIF", 2, true},   {"/ELSE", 2, false},        {"/ENDIF", 1, false},
      {"/ELSE", 1, true},    {"/IF NOT EXIST", 2, true}, {"/ENDIF", 1, true},
      {"/ENDIF", 0, false},  {"/ENDIF", 0, false},
  };
  for (const StackStep& step : steps) {
    if (std::strncmp(step.line, "/IF", 3) == 0) {
      EXPECT_EQ(eval(step.line, true), 0);
    } else if (std::strcmp(step.line, "/ELSE") == 0) {
      EXPECT_EQ(else_block(), 0);
    } else {
      EXPECT_EQ(endif_block(), 0);
    }
    EXPECT_EQ(conditions_state.if_stack.depth, step.depth) << step.line;
    EXPECT_EQ(if_skipping(), step.skipping) << step.line;
  }
}

TEST_F(Conditions, ClosedLevelsAreCleared) {
  eval("/IF A==2", true);
  endif_block();
  EXPECT_EQ(conditions_state.if_stack.level[1], 0);
}

// The 21st /IF is dropped: its failed condition causes no skipping, and the next /ENDIF closes
// level 20, leaving 19.
TEST_F(Conditions, TwentyLevelsAtMost) {
  set_variable("A=1");
  for (int i = 0; i < 20; ++i) eval("/IF A==1", true);
  eval("/IF A==2", true);
  EXPECT_EQ(conditions_state.if_stack.depth, 20);
  EXPECT_FALSE(if_skipping());
  endif_block();
  EXPECT_EQ(conditions_state.if_stack.depth, 19);
}

// "line one\n" is 9 bytes, so 9 is the position to return to, while the file goes back to 0 to
// search from the top. A GOTO without a second word must clear the alternate label left earlier. A
// colon is put in front even when the word has one, giving "::A", and the second word keeps its
// case.
TEST_F(Conditions, GotoSetsTheSearch) {
  write_file("MOK_UNIT_GOTO.DEF", "line one\nline two\n");
  ASSERT_TRUE(file_.open("MOK_UNIT_GOTO.DEF"));
  char buffer[256];
  file_.read_line(buffer, sizeof buffer);
  labels_state.line_position = file_.tell();
  std::snprintf(labels_state.alternate_label, sizeof labels_state.alternate_label, ":STALE");

  std::snprintf(line_, sizeof line_, "GOTO loop");
  count_ = split_words(line_, words_, 256);
  EXPECT_EQ(goto_label(count_, words_, file_), 0);
  EXPECT_STREQ(labels_state.start_label, ":LOOP");
  EXPECT_STREQ(labels_state.alternate_label, "");
  EXPECT_EQ(labels_state.return_position, 9);
  EXPECT_EQ(file_.tell(), 0);

  std::snprintf(line_, sizeof line_, "GOTO :a b");
  count_ = split_words(line_, words_, 256);
  goto_label(count_, words_, file_);
  EXPECT_STREQ(labels_state.start_label, "::A");
  EXPECT_STREQ(labels_state.alternate_label, ":b");
}

// The kept label is 79 characters, the added colon included.
TEST_F(Conditions, GotoCutsALongLabelToTheTable) {
  std::string word(100, 'l');
  std::snprintf(line_, sizeof line_, "GOTO %s", word.c_str());
  count_ = split_words(line_, words_, 256);
  goto_label(count_, words_, file_);
  EXPECT_EQ(std::string(labels_state.start_label), ":" + std::string(78, 'L'));
}

// Each offset is the start of the line after the label: 11 bytes of CHK_LABEL plus 6 of ":one"
// give 17, and 19 more give 36. Leading blanks are allowed and only the first word counts; a colon
// later in the line makes no label, and the label starting with a double-byte character is left
// out.
TEST_F(Conditions, CheckLabelsRebuildsTheTable) {
  write_file("MOK_UNIT_LABELS.DEF",
             "CHK_LABEL\r\n"
             ":one\r\n"
             "  :Two more words\r\n"
             "x :not\r\n"
             ":\x82\xa0kana\r\n"
             ":THREE\r\n");
  ASSERT_TRUE(file_.open("MOK_UNIT_LABELS.DEF"));
  // A leftover entry shows that the table is rebuilt, not added to.
  std::snprintf(labels_state.lb[0].name, sizeof labels_state.lb[0].name, ":OLD");
  char buffer[256];
  file_.read_line(buffer, sizeof buffer);
  labels_state.line_position = file_.tell();
  EXPECT_EQ(check_labels(file_), 0);
  EXPECT_STREQ(labels_state.lb[0].name, ":ONE");
  EXPECT_EQ(labels_state.lb[0].offset, 17);
  EXPECT_STREQ(labels_state.lb[1].name, ":TWO");
  EXPECT_EQ(labels_state.lb[1].offset, 36);
  EXPECT_STREQ(labels_state.lb[2].name, ":THREE");
  EXPECT_EQ(labels_state.lb[2].offset, 61);
  EXPECT_STREQ(labels_state.lb[3].name, "");
  // The scan reads to the end of the file, then must return to line_position so the script goes on
  // after its CHK_LABEL line.
  EXPECT_EQ(file_.tell(), 11);
}

TEST_F(Conditions, CheckLabelsDropsLabelsPastAFullTableSilently) {
  std::string text;
  for (int i = 0; i < kLabelCount + 2; ++i) text += ":L" + std::to_string(i) + "\n";
  write_file("MOK_UNIT_FULL.DEF", text);
  ASSERT_TRUE(file_.open("MOK_UNIT_FULL.DEF"));
  EXPECT_EQ(check_labels(file_), 0);
  EXPECT_STREQ(labels_state.lb[0].name, ":L0");
  EXPECT_STREQ(labels_state.lb[kLabelCount - 1].name,
               (":L" + std::to_string(kLabelCount - 1)).c_str());
}

// Labels are compared after upper-casing, so ":a" repeats ":A". The scan stops there: the two
// labels before it stay in the table and ":C" never enters it.
TEST_F(Conditions, DuplicateLabelWithTheErrorPortElsewhereEndsTheRun) {
  write_file("MOK_UNIT_DUP.DEF", ":A\n:B\n:a\n:C\n");
  ASSERT_TRUE(file_.open("MOK_UNIT_DUP.DEF"));
  EXPECT_EQ(check_labels(file_), -1);
  EXPECT_STREQ(labels_state.lb[0].name, ":A");
  EXPECT_STREQ(labels_state.lb[1].name, ":B");
  EXPECT_STREQ(labels_state.lb[2].name, "");
}

}  // namespace

namespace {

// X is not set, so NOT X==1 holds. Runs of blanks shrink to one. With size 3 even "SET" needs four
// bytes, so the line is empty, yet the function still reports that there is a line to run.
TEST(IfLine, TheWordsAfterAHoldingConditionAreJoinedAsFarAsTheyFit) {
  const struct {
    const char* line;
    size_t size;         // of the line to run
    const char* to_run;  // null: nothing to run
  } cases[] = {
      {"IF NOT X==1 SET A=1", 512, "SET A=1"},
      {"IF NOT X==1   SET   A=1  B", 512, "SET A=1 B"},
      {"IF NOT X==1 SET A=1 B", 10, "SET A=1 B"},  // nine bytes and the zero
      {"IF NOT X==1 SET A=1 B", 9, "SET A=1"},     // a word that does not fit is left off
      {"IF NOT X==1 SET", 3, ""},
      {"IF X==1 SET A=1", 512, nullptr},
      {"IF NOT X==1", 512, nullptr},
  };
  for (const auto& c : cases) {
    char text[256];
    std::snprintf(text, sizeof text, "%s", c.line);
    char* words[256];
    const int count = split_words(text, words, 256);
    char line[512];
    // The fill shows any write past c.size. It also leaves the buffer without a closing zero, so
    // the text is compared only when the function says it wrote a line.
    std::memset(line, 'G', sizeof line);
    const bool runs = if_line_to_run(count, words, line, c.size);
    EXPECT_EQ(runs, c.to_run != nullptr) << c.line;
    if (runs && c.to_run != nullptr) {
      EXPECT_STREQ(line, c.to_run) << c.line;
    }
    for (size_t i = c.size; i < sizeof line; ++i) {
      if (line[i] != 'G') {
        ADD_FAILURE() << c.line << ": written past the line at " << i;
        break;
      }
    }
  }
}

}  // namespace
