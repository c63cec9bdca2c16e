// An engine killed while it waits for a key in a real terminal (tmux): the launcher puts the
// terminal back into the modes it found; and a launcher killed outright takes its engine with it,
// which puts the terminal back itself. Skipped when tmux is missing.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace {

// The parent of a process, from /proc; empty when it is gone.
std::string parent_of(const std::string& pid) {
  return command_output("awk '{print $4}' /proc/" + pid + "/stat 2>/dev/null | tr -d '\\n'");
}

struct Victim {
  const char* name;
  bool launcher;     // the launcher is killed, else the engine
  const char* done;  // what the shell then says of the launcher's end
};

class TerminalAfterKill : public ::testing::TestWithParam<Victim> {};

TEST_P(TerminalAfterKill, AtAKeyWaitLeavesTheTerminalAsFound) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
  const Victim& v = GetParam();
  Scratch s;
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
    std::string engine = s.read("engine.pid");
    engine = engine.substr(0, engine.find('\n'));
    const std::string target = v.launcher ? parent_of(engine) : engine;
    ASSERT_FALSE(target.empty());
    ASSERT_EQ(std::system(("kill -KILL " + target).c_str()), 0);
    if (wait_for(v.done)) {
      command_output(
          tmux +
          "send-keys -l 'stty -a | tr \" \" \"\\n\" | grep -x -e icanon -e -icanon -e echo "
          "-e -echo | tr \"\\n\" \" \"; echo MO\"\"DES' 2>/dev/null");
      command_output(tmux + "send-keys Enter 2>/dev/null");
      if (wait_for("echo MODES")) {
        std::string all = screen();
        EXPECT_NE(all.find("icanon echo MODES"), std::string::npos) << all;
      }
    }
  }
  command_output(tmux + "kill-server 2>/dev/null");
}

INSTANTIATE_TEST_SUITE_P(Who, TerminalAfterKill,
                         ::testing::Values(Victim{"Engine", false, "DONE=1"},
                                           Victim{"Launcher", true, "DONE=137"}),
                         [](const ::testing::TestParamInfo<Victim>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
