// An interactive script in a real terminal (tmux): keys without and with echo, screen control,
// and the terminal mode after the run and after Ctrl-C. Skipped when tmux is missing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// Each test writes a script, starts the launcher in a tmux pane and takes turns between typing and
// waiting for screen text, so that a key is sent only once its prompt is there. The tmux commands
// pass through a shell, so text is put in single quotes first; an inner quote closes the string,
// adds an escaped quote and opens it again, as it's becomes 'it'\''s'. A failed wait leaves the
// test at once, and TearDown ends the server.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// One tmux server of our own (its own socket) with one pane running sh.
class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    static int sessions = 0;
    // The process id keeps parallel test programs apart, and the counter keeps apart the tests
    // within one.
    socket_ = "mok_test_" + std::to_string(getpid()) + "_" + std::to_string(++sessions);
    tmux("new-session -d -x 100 -y 30 " + quoted("env -i PATH=/usr/bin:/bin HOME=/tmp TERM=xterm "
                                                 "LC_ALL=C PS1='$ ' sh"));
    started_ = true;
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, when there is no server to end.
    if (started_) tmux("kill-server");
  }

  std::string tmux(const std::string& args) {
    return command_output("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  void type(const std::string& text) { tmux("send-keys -l " + quoted(text)); }
  void key(const std::string& name) { tmux("send-keys " + name); }
  std::string screen(bool escapes = false) {
    return tmux(std::string("capture-pane -p") + (escapes ? " -e" : ""));
  }
  // Row n of the screen is element n - 1. Text that ends in a newline gives one more, empty
  // element: "a\nb\n" becomes "a", "b" and "".
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::string all = screen();
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      out.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }
  // Waits until the screen shows the text; a deadline only, so that a fault cannot hang the run.
  bool wait_for(const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "never shown: " << text << "\nscreen:\n" << screen();
    return false;
  }
  void start_mok(const std::string& def_name) {
    // The typed line shows DONE=$? on the screen, so a wait for DONE=0 or DONE=1 matches only what
    // echo prints after the run.
    type("cd " + quoted(s.dir()) + " && MOK_PRINTER=" + quoted(s.path("prn.out")) + " " +
         quoted(build_dir() + "/mok") + " " + def_name + "; echo DONE=$?");
    key("Enter");
  }
  // The terminal's input modes as stty reports them, in the same pane.
  void expect_normal_mode() {
    // grep -x keeps whole words only, so just the two modes remain, on or off. The split MO''DES
    // keeps the typed command from matching the wait below.
    type(
        "stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon -e echo -e -echo "
        "| tr '\\n' ' '; echo MO''DES");
    key("Enter");
    if (!wait_for("echo MODES")) return;
    std::string all = screen();
    EXPECT_NE(all.find("icanon echo MODES"), std::string::npos) << all;
  }

  Scratch s;
  std::string socket_;
  bool started_ = false;
};

TEST_F(Terminal, MenuKeysScreenAndMode) {
  s.write_raw("COLOURED.TXT", "COLOURED TEXT\r\n");
  s.write_def("MENU.DEF",
              "COM echo BEFORE_CLS\n"
              "CLS\n"
              "LOCATE 1,2\n"
              "COLOR 3,R\n"
              "TYPE COLOURED.TXT\n"
              "COLOR D,D\n"
              "INKEY Press a key\n"
              "SET K=%KEY_CHAR%\n"
              "LOCATE 10,5\n"
              "INPUT Name\n"
              "COM echo \"key=%K% str=%KEY_STR%\"\n");
  start_mok("MENU.DEF");
  if (!wait_for("Press a key")) return;
  EXPECT_EQ(screen().find("BEFORE_CLS"), std::string::npos) << "CLS left the screen as it was";

  type("q");
  if (!wait_for("Name")) return;
  std::vector<std::string> rows = lines();
  ASSERT_GT(rows.size(), 4u);
  // LOCATE 10,5 counts rows from 1, while rows counts from 0.
  EXPECT_EQ(rows[4].find("Name"), 10u) << "INPUT prompt 10 columns right on row 5: " << rows[4];
  for (const std::string& row : rows) {
    if (row.find("Press a key") != std::string::npos) {
      // The prompt holds no q of its own, so one in its row could only be the echoed key.
      EXPECT_EQ(row.find('q'), std::string::npos) << "INKEY echoed its key: " << row;
    }
  }

  type("abx");
  if (!wait_for("Nameabx")) return;
  key("BSpace");
  type("c");
  if (!wait_for("Nameabc")) return;
  EXPECT_EQ(screen().find("abx"), std::string::npos) << "backspace did not erase";
  key("Enter");
  // The keys were q and abc: the variables hold them in upper case, although INPUT showed them as
  // typed.
  if (!wait_for("key=Q str=ABC")) return;
  if (!wait_for("DONE=0")) return;

  // The text typed after COLOR 3,R shows in reverse yellow.
  std::string coloured = screen(true);
  size_t at = coloured.find("COLOURED TEXT");
  ASSERT_NE(at, std::string::npos);
  // Only the escapes in the text's own row are looked at; with no newline before it, the row
  // starts at 0.
  size_t line_start = coloured.rfind('\n', at);
  std::string before = coloured.substr(line_start == std::string::npos ? 0 : line_start + 1,
                                       at - (line_start == std::string::npos ? 0 : line_start + 1));
  // Reverse (7) and yellow (33) may come in one sequence or in two, so each is searched for alone.
  // Both patterns need a whole number: ESC[7;33m matches both, while the 7 in ESC[37m does not
  // count as reverse.
  EXPECT_TRUE(std::regex_search(before, std::regex("\x1b\\[([0-9]*;)*7[;m]")) &&
              std::regex_search(before, std::regex("\x1b\\[([0-9]*;)*33[;m]")))
      << "no reverse yellow before the text: " << show(before);

  expect_normal_mode();
}

TEST_F(Terminal, CtrlCAtInputEndsTheRunAndRestoresTheTerminal) {
  s.write_def("WAIT.DEF", "INPUT Type here\nCOM echo NOT_REACHED\n");
  start_mok("WAIT.DEF");
  if (!wait_for("Type here")) return;
  type("ab");
  key("C-c");
  if (!wait_for("DONE=1")) return;
  // The command line names only WAIT.DEF, so this word could reach the screen only if the script
  // went on.
  EXPECT_EQ(screen().find("NOT_REACHED"), std::string::npos);
  expect_normal_mode();
}

// Ctrl-C ends the program that a script runs; the script goes on with its next line.
TEST_F(Terminal, CtrlCInAProgramEndsOnlyTheProgram) {
  s.write_def("SLEEP.DEF", "INKEY Ready\nCOM echo RUNNING\\; sleep 30\nCOM echo AFTER_PROGRAM\n");
  start_mok("SLEEP.DEF");
  if (!wait_for("Ready")) return;
  type("x");
  if (!wait_for("RUNNING")) return;
  // The sleep lasts 30 seconds and a wait gives up after 400 looks 25 ms apart, about ten seconds,
  // so AFTER_PROGRAM appears in time only if Ctrl-C ended the sleep.
  key("C-c");
  if (!wait_for("AFTER_PROGRAM")) return;
  if (!wait_for("DONE=0")) return;
  expect_normal_mode();
}

}  // namespace
