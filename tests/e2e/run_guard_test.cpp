// The launcher under outside faults: a second run in the same folder, closed or full standard
// descriptors, a non-blocking keyboard, signals, and its own options and exit codes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "shared/launch.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

// Runs a shell script in the folder; $MOK names the launcher.
RunResult script(Scratch& s, const std::string& text, const std::string& keys = "") {
  return run_shell(s, "MOK='" + build_dir() + "/mok'\n" + text, keys);
}

// The first run sleeps in a program; a second one started meanwhile in the same folder is
// refused at once, and the first finishes unharmed.
TEST(OneRunPerFolder, SecondRunIsRefusedAndTheFirstUnharmed) {
  Scratch s;
  s.write_def("A.DEF",
              "SET X=first\n"
              "EXE sleep 2\n"
              "/PRINT_MSG\n"
              "a[%X%]\n"
              "/END\n");
  s.write_def("B.DEF",
              "/PRINT_MSG\n"
              "b\n"
              "/END\n");
  RunResult r = script(s,
                       "\"$MOK\" /M /PA.OUT A.DEF > a.log & first=$!\n"
                       "echo $first\n"
                       "i=0; while [ ! -e 'mok_env.$$$' ] && [ $i -lt 100 ]; do sleep 0.05; "
                       "i=$((i+1)); done\n"
                       "\"$MOK\" /M /PB.OUT B.DEF; echo \"second=$?\"\n"
                       "wait $first; echo \"first=$?\"\n");
  // The message names the run that holds the folder: its process and program.
  const std::string first = r.console.substr(0, r.console.find('\n'));
  EXPECT_BYTES(r.console, sj(first + "{LF}フォルダ(" + s.dir() + ")はプロセス " + first +
                             " (mok) が使用中です．{LF}second=1{LF}first=0{LF}"));
  // The resumed run prints on the printer (a resume keeps no options) with its variable.
  EXPECT_BYTES(s.printer(), "a[FIRST]\r\n");
  EXPECT_FALSE(s.exists("B.OUT"));
}

// A folder held by a program that is no run of mok: the message names that program.
TEST(OneRunPerFolder, TheRefusalNamesAHolderThatIsNoRun) {
  if (std::system("command -v flock >/dev/null 2>&1") != 0) GTEST_SKIP() << "flock is missing";
  Scratch s;
  s.write_def("B.DEF", "COM touch ran\n");
  RunResult r = script(s,
                       "flock . sh -c 'echo $PPID > holder.pid; sleep 3' & holder=$!\n"
                       "i=0; while [ ! -s holder.pid ] && [ $i -lt 100 ]; do sleep 0.05; "
                       "i=$((i+1)); done\n"
                       "\"$MOK\" /M B.DEF; echo \"second=$?\"\n"
                       "kill $holder; wait $holder 2>/dev/null; true\n");
  const std::string holder = s.read("holder.pid").substr(0, s.read("holder.pid").find('\n'));
  EXPECT_BYTES(r.console, sj("フォルダ(" + s.dir() + ")はプロセス " + holder +
                             " (flock) が使用中です．{LF}second=1{LF}"));
  EXPECT_FALSE(s.exists("ran"));
}

// A run started by a program of the running one (COM mok ...) works as it did on DOS; so does a
// run in the folder after a run that was killed.
TEST(OneRunPerFolder, ProgramOfTheRunningOneAndAfterAKilledRun) {
  Scratch s;
  s.write_def("OUTER.DEF", "COM \"" + build_dir() +
                               "/mok\" /M /PINNER.OUT INNER.DEF\n"
                               "/PRINT_MSG\n"
                               "outer\n"
                               "/END\n");
  s.write_def("INNER.DEF",
              "/PRINT_MSG\n"
              "inner\n"
              "/END\n");
  RunResult r = s.run({"/M", "/POUTER.OUT", "OUTER.DEF"});
  EXPECT_EQ(r.exit_code, 0) << show(r.console);
  EXPECT_BYTES(s.read("INNER.OUT"), "inner\r\n");
  EXPECT_BYTES(s.read("OUTER.OUT"), "outer\r\n");

  s.write_def("SLEEP.DEF", "EXE sh program.sh\n");
  // The program and the shell that started it hold the folder too: the next run starts once
  // every one of them is gone.
  s.write_raw("program.sh", "echo $$ $PPID > program.pid\nexec sleep 30\n");
  r = script(s,
             "\"$MOK\" /M SLEEP.DEF >/dev/null & first=$!\n"
             "i=0; while [ ! -s program.pid ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); "
             "done\n"
             "kill -KILL $first $(cat program.pid); wait $first\n"
             "for p in $(cat program.pid); do i=0; "
             "while kill -0 $p 2>/dev/null && [ $i -lt 100 ]; do sleep 0.02; i=$((i+1)); done; "
             "done\n"
             "\"$MOK\" /M /PINNER.OUT INNER.DEF; echo \"again=$?\"\n");
  // What the killed run saved for its resume is removed, said, and never read.
  EXPECT_BYTES(r.console, sj("前回の実行の引継ぎﾌｧｲﾙ(mok_env.$$$)を削除しました．{LF}"
                             "前回の実行の引継ぎﾌｧｲﾙ(mok_label.$$$)を削除しました．{LF}"
                             "again=0{LF}"));
}

TEST(LostOutput, FullOrClosedConsoleEndsWithOne) {
  Scratch s;
  s.write_def("D.DEF",
              "/PRINT_MSG\n"
              "label\n"
              "/END\n");
  for (const char* redirect : {">/dev/full", ">&-"}) {
    RunResult r = script(s, std::string("\"$MOK\" /M /PCON D.DEF ") + redirect + "; echo $? >&2");
    EXPECT_BYTES(r.errors, sj("出力ポート(CON)に書き込めません．{LF}1{LF}")) << redirect;
    EXPECT_FALSE(s.exists("mok_err.$$$"));
  }
}

// With standard input closed, the definition file never becomes the keyboard: the start prompt
// sees the end of input and declines, and nothing is printed.
TEST(LostOutput, ClosedKeyboardDeclinesTheStartPrompt) {
  Scratch s;
  s.write_def("D.DEF",
              "/PRINT_DATA\n"
              "abc\n"
              "/END\n");
  RunResult r = script(s, "\"$MOK\" /PD.OUT D.DEF <&- >out.txt; echo $?");
  EXPECT_EQ(r.console, "1\n");
  std::string out = s.read("out.txt");
  EXPECT_NE(out.find(sj(" 印刷を中止しました．")), std::string::npos) << show(out);
  EXPECT_FALSE(s.exists("D.OUT"));
}

// A keyboard left non-blocking by another program is waited on: PAUSE takes the key that comes
// later instead of ending the run.
TEST(LostOutput, NonBlockingKeyboardIsWaitedOn) {
  Scratch s;
  s.write_def("D.DEF",
              "PAUSE\n"
              "/PRINT_MSG\n"
              "after[%X%]\n"
              "/END\n");
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(keys[0], 0);
    close(keys[0]);
    close(keys[1]);
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    int out = open((s.dir() + "/console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    if (chdir(s.dir().c_str()) != 0) _exit(126);
    setenv("LC_ALL", "C", 1);
    setenv("MOK_PRINTER", (s.dir() + "/prn.out").c_str(), 1);
    execl((build_dir() + "/mok").c_str(), "mok", "/M", "D.DEF", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(keys[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(write(keys[1], "x", 1), 1);
  close(keys[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_BYTES(s.printer(), "after[]\r\n");
}

// kill -TERM of the launcher ends the engine too, which would otherwise print on as an orphan.
TEST(Signals, TerminatingTheLauncherEndsTheEngine) {
  Scratch s;
  s.write_def("WAIT.DEF",
              "COM echo $PPID > engine.pid\n"
              "PAUSE\n"
              "COM touch not_reached\n");
  RunResult r = script(s,
                       "mkfifo keys; exec 3<>keys\n"
                       "\"$MOK\" /M WAIT.DEF <keys & launcher=$!\n"
                       "i=0; while [ ! -s engine.pid ] && [ $i -lt 100 ]; do sleep 0.05; "
                       "i=$((i+1)); done\n"
                       "sleep 0.2; kill -TERM $launcher; wait $launcher; echo \"launcher=$?\"\n"
                       "i=0; while kill -0 $(cat engine.pid) 2>/dev/null && [ $i -lt 40 ]; do "
                       "sleep 0.05; i=$((i+1)); done\n"
                       "kill -0 $(cat engine.pid) 2>/dev/null && echo engine-left-running\n"
                       "true\n");
  EXPECT_BYTES(r.console, "launcher=1\n");
  EXPECT_FALSE(s.exists("not_reached"));
}

// A program that EXE runs is ended by a SIGTERM sent to the launcher, and the run stops there
// (the program is the shell's process itself here, through exec).
TEST(Signals, TerminatingTheLauncherDuringAProgramEndsTheRun) {
  Scratch s;
  s.write_def("WAIT.DEF",
              "EXE exec sh program.sh\n"
              "COM touch not_reached\n");
  s.write_raw("program.sh", "echo $$ > program.pid\nexec sleep 30\n");
  RunResult r = script(s,
                       "\"$MOK\" /M WAIT.DEF & launcher=$!\n"
                       "i=0; while [ ! -s program.pid ] && [ $i -lt 100 ]; do sleep 0.05; "
                       "i=$((i+1)); done\n"
                       "sleep 0.2; kill -TERM $launcher; wait $launcher; echo \"launcher=$?\"\n"
                       "kill -0 $(cat program.pid) 2>/dev/null && echo program-left-running\n"
                       "true\n");
  EXPECT_BYTES(r.console, "launcher=1\n");
  EXPECT_FALSE(s.exists("not_reached"));
}

// The launcher killed outright (SIGKILL: nothing of it runs again) takes its engine with it: the
// engine waiting for a key ends at once instead of running on as an orphan.
TEST(Signals, KillingTheLauncherEndsTheEngine) {
  Scratch s;
  s.write_def("WAIT.DEF",
              "COM echo $PPID > engine.pid\n"
              "PAUSE\n"
              "COM touch not_reached\n");
  RunResult r = script(s,
                       "mkfifo keys; exec 3<>keys\n"
                       "\"$MOK\" /M WAIT.DEF <keys & launcher=$!\n"
                       "i=0; while [ ! -s engine.pid ] && [ $i -lt 100 ]; do sleep 0.05; "
                       "i=$((i+1)); done\n"
                       "sleep 0.2; kill -KILL $launcher; wait $launcher; echo \"launcher=$?\"\n"
                       "i=0; while kill -0 $(cat engine.pid) 2>/dev/null && [ $i -lt 40 ]; do "
                       "sleep 0.05; i=$((i+1)); done\n"
                       "kill -0 $(cat engine.pid) 2>/dev/null && echo engine-left-running\n"
                       "echo x >&3; sleep 0.2; true\n");
  EXPECT_BYTES(r.console, "launcher=137\n");
  EXPECT_FALSE(s.exists("not_reached"));
}

// A stop signal sent to the launcher reaches the program that EXE started even when a shell
// stands between them (and the shell does not pass signals on): the program and the one it runs
// end, and the run ends with 1.
TEST(Signals, AStopSignalReachesTheProgramBehindItsShell) {
  for (const char* sig : {"TERM", "HUP"}) {
    SCOPED_TRACE(sig);
    Scratch s;
    s.write_def("WAIT.DEF",
                "EXE sh program.sh\n"
                "COM touch not_reached\n");
    s.write_raw("program.sh",
                "echo $$ > program.pid\n"
                "sh -c 'echo $$ > sleep.pid; exec sleep 30'\n"
                "touch after_sleep\n");
    RunResult r = script(s, std::string("\"$MOK\" /M WAIT.DEF & launcher=$!\n"
                                        "i=0; while [ ! -s sleep.pid ] && [ $i -lt 100 ]; do "
                                        "sleep 0.05; i=$((i+1)); done\n"
                                        "sleep 0.2; kill -") +
                                sig +
                                " $launcher; wait $launcher; echo \"launcher=$?\"\n"
                                "for f in program.pid sleep.pid; do kill -0 $(cat $f) 2>/dev/null "
                                "&& echo $f-left-running; done\n"
                                "true\n");
    EXPECT_BYTES(r.console, "launcher=1\n");
    EXPECT_FALSE(s.exists("not_reached"));
    EXPECT_FALSE(s.exists("after_sleep"));
  }
}

TEST(LauncherOptions, HelpAndVersion) {
  Scratch s;
  RunResult r = s.run({"--version"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console, "mok 1.0.0\n");
  r = s.run({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  for (const char* part : {"MOK_PRINTER", "MOK_EMS_PAGES", "MOK_CHARSET", "MOK_TODAY", "--version"})
    EXPECT_NE(r.console.find(part), std::string::npos) << part;
  EXPECT_NE(r.console.find(sj("<<<<< 使い方 (MOK.EXE) >>>>>")), std::string::npos);
  EXPECT_TRUE(s.files().empty()) << "no engine run, no files";
}

// The launcher alone, with no engine beside it or on PATH: 127.
TEST(LauncherOptions, EngineMissingEndsWith127) {
  Scratch s;
  std::filesystem::copy_file(build_dir() + "/mok", s.path("mok"));
  chmod(s.path("mok").c_str(), 0755);
  s.write_def("A.DEF", "SET X=1\n");
  RunResult r = s.run_program(s.path("mok"), {"/M", "A.DEF"}, "", {{"PATH", "/usr/bin:/bin"}});
  EXPECT_EQ(r.exit_code, 127);
  EXPECT_BYTES(r.console,
               sj("[mok_ovl " + std::string(kLaunchMarker) + " /M A.DEF]が実行できません．{LF}"));
}

// An engine that fails without leaving an error file (here: it cannot write one) is no success.
TEST(LauncherOptions, EngineFailureWithoutErrorFileKeepsItsStatus) {
  Scratch s;
  s.write_def("A.DEF", "EXIT\n");
  std::filesystem::create_directory(s.path("mok_err.$$$"));  // no file can be made there
  RunResult r = s.run({"/M", "/ENUL", "A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
