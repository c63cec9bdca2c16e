// An engine killed while it waits for a key in a real terminal (tmux): the launcher puts the
// terminal back into the modes it found. Skipped when tmux is missing.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace {

// The test types a command into a shell inside tmux, waits for the key prompt, kills the engine by
// its process id and then reads the terminal modes with stty in the same pane. Each step runs only
// if the text of the step before it appeared, and the tmux server is ended after a failed wait
// too.
TEST(TerminalAfterKill, EngineKilledAtAKeyWaitLeavesTheTerminalAsFound) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
  Scratch s;
  // COM runs its line in a child shell, whose $PPID is the engine, so the kill hits the engine and
  // leaves the launcher alive to report DONE=1.
  s.write_def("WAIT.DEF",
              "COM echo $PPID > engine.pid\n"
              "INKEY Waiting\n");
  const std::string tmux = "tmux -L mok_kill_" + std::to_string(getpid()) + " ";
  auto screen = [&] { return command_output(tmux + "capture-pane -p 2>/dev/null"); };
  auto wait_for = [&](const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "never shown: " << text << "\n" << screen();
    return false;
  };
  command_output(tmux +
                 "new-session -d -x 100 -y 30 'env -i PATH=/usr/bin:/bin HOME=/tmp TERM=xterm "
                 "LC_ALL=C PS1=\"$ \" sh' 2>/dev/null");
  command_output(tmux + "send-keys -l 'cd " + s.dir() + " && MOK_PRINTER=prn.out " + build_dir() +
                 "/mok WAIT.DEF; echo DONE=$?' 2>/dev/null");
  command_output(tmux + "send-keys Enter 2>/dev/null");
  if (wait_for("Waiting")) {
    ASSERT_EQ(std::system(("kill -KILL $(cat '" + s.path("engine.pid") + "')").c_str()), 0);
    if (wait_for("DONE=1")) {
      command_output(
          tmux +
          "send-keys -l 'stty -a | tr \" \" \"\\n\" | grep -x -e icanon -e -icanon -e echo "
          "-e -echo | tr \"\\n\" \" \"; echo MO\"\"DES' 2>/dev/null");
      command_output(tmux + "send-keys Enter 2>/dev/null");
      // The command was typed as MO""DES, so this text can come only from its output, not from the
      // echoed command line.
      if (wait_for("echo MODES")) {
        std::string all = screen();
        EXPECT_NE(all.find("icanon echo MODES"), std::string::npos) << all;
      }
    }
  }
  command_output(tmux + "kill-server 2>/dev/null");
}

}  // namespace
