// The launcher: the engine's command line, the hand-off cycle, the checks of the hand-off files and
// the exit code. Most cases run a copy of `mok` beside a small shell script standing in for the
// engine, so that the launcher alone is exercised.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shared/launch.h"
#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

const std::string kMarker = kLaunchMarker;

// A scratch folder holding a copy of the launcher and a script named mok_ovl. The script's
// invocations are logged in calls.log, one line each: the arguments separated by "|".
class FakeEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(build_dir() + "/mok", s.path("mok"));
    chmod(s.path("mok").c_str(), 0755);
  }
  // The body runs after the call is logged; $N is the number of this run (1, 2, ...).
  void engine(const std::string& body) {
    s.write_raw(
        "mok_ovl",
        "#!/bin/sh\numask 077\n"
        "N=$(( $(cat runs 2>/dev/null || echo 0) + 1 )); echo $N > runs\n"
        "line=''; for a in \"$@\"; do line=\"$line|$a\"; done; echo \"$line\" >> calls.log\n" +
            body);
    chmod(s.path("mok_ovl").c_str(), 0755);
  }
  RunResult run(const std::vector<std::string>& args) {
    return s.run_program(s.path("mok"), args, "", {{"PATH", "/usr/bin:/bin"}});
  }
  Scratch s;
};

TEST_F(FakeEngine, ArgumentsArriveAsWordsWithoutAShell) {
  engine("");
  RunResult r = run({"/P", "a$b;c&d'e.def", "/Lx", ":menu"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("calls.log"), "|" + kMarker + "|/P|a$b;c&d'e.def|/Lx|:menu\n");
  EXPECT_BYTES(r.console, "");
}

// A command line of more than 255 bytes reaches the engine whole.
TEST_F(FakeEngine, LongCommandLineIsNotCut) {
  engine("");
  const std::string a(120, 'a'), b(120, 'b'), c(40, 'c');
  RunResult r = run({a, b, c});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("calls.log"), "|" + kMarker + "|" + a + "|" + b + "|" + c + "\n");
}

TEST_F(FakeEngine, NoArgumentsGivesTheMarkerAlone) {
  engine("");
  RunResult r = run({});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("calls.log"), "|" + kMarker + "\n");
}

TEST_F(FakeEngine, StaleHandOffFilesAreDeletedFirst) {
  engine("ls mok_prg.\\$\\$\\$ mok_tmp.\\$\\$\\$ mok_err.\\$\\$\\$ > seen 2>/dev/null; true\n");
  s.write_raw("mok_err.$$$", "1\r\n");
  s.write_raw("mok_prg.$$$", "echo stale > ran\r\n");
  s.write_raw("mok_tmp.$$$", "mok_ovl " + kMarker + "\r\n");
  RunResult r = run({"A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(s.read("seen"), "");
  EXPECT_FALSE(s.exists("ran"));
  EXPECT_FALSE(s.exists("mok_err.$$$"));
}

// Two hand-offs: the engine runs three times, the programs in between, and the code of the last
// engine run is the launcher's.
TEST_F(FakeEngine, TwoHandOffsRunTheEngineThriceAndTheLastRunGivesTheExitCode) {
  engine(
      "case $N in\n"
      "1) printf 'echo first >> programs.log\\r\\n' > mok_prg.\\$\\$\\$\n"
      "   printf 'mok_ovl " +
      kMarker +
      " /S123 B.DEF\\r\\n' > mok_tmp.\\$\\$\\$\n"
      "   echo 1 > mok_err.\\$\\$\\$ ;;\n"
      "2) printf 'echo second >> programs.log' > mok_prg.\\$\\$\\$\n"
      "   printf 'mok_ovl " +
      kMarker +
      " /S456\\n' > mok_tmp.\\$\\$\\$\n"
      "   echo 1 > mok_err.\\$\\$\\$ ;;\n"
      "3) printf '  7\\r\\n' > mok_err.\\$\\$\\$ ;;\n"
      "esac\n"
      "chmod 600 mok_prg.\\$\\$\\$ 2>/dev/null; true\n");
  RunResult r = run({"A.DEF"});
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_BYTES(s.read("calls.log"),
               "|" + kMarker + "|A.DEF\n|" + kMarker + "|/S123|B.DEF\n|" + kMarker + "|/S456\n");
  EXPECT_EQ(s.read("programs.log"), "first\nsecond\n");
  EXPECT_BYTES(r.console, "");
  for (const char* name : {"mok_prg.$$$", "mok_tmp.$$$", "mok_err.$$$"})
    EXPECT_FALSE(s.exists(name)) << name;
}

TEST_F(FakeEngine, ProgramThatCannotBeStartedIsReportedAndTheCycleGoesOn) {
  engine(
      "if [ $N = 1 ]; then\n"
      "  printf 'no_such_program_for_mok\\r\\n' > mok_prg.\\$\\$\\$; chmod 600 mok_prg.\\$\\$\\$\n"
      "  printf 'mok_ovl " +
      kMarker +
      " /S9\\r\\n' > mok_tmp.\\$\\$\\$\n"
      "  echo 1 > mok_err.\\$\\$\\$\n"
      "fi\n");
  RunResult r = run({});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, sj("[no_such_program_for_mok]が実行できません．{LF}"));
  EXPECT_BYTES(s.read("calls.log"), "|" + kMarker + "\n|" + kMarker + "|/S9\n");
}

// A mok_prg.$$$ that another user could have written is not run.
struct UnsafeProgram {
  const char* name;
  const char* make;  // shell commands that leave such a mok_prg.$$$
  bool file = true;  // deleted at the end (a folder is not)
};

void PrintTo(const UnsafeProgram& c, std::ostream* os) {
  *os << c.name;
}

class UnsafeProgramFile : public FakeEngine, public ::testing::WithParamInterface<UnsafeProgram> {};

TEST_P(UnsafeProgramFile, IsTreatedAsUnreadable) {
  engine(std::string("printf 'echo ran > ran\\r\\n' > cmd.txt; chmod 600 cmd.txt\n") +
         GetParam().make + "\nprintf 'mok_ovl " + kMarker +
         "\\r\\n' > mok_tmp.\\$\\$\\$\n"
         "echo 1 > mok_err.\\$\\$\\$\n");
  RunResult r = run({"A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(s.exists("ran"));
  EXPECT_BYTES(r.console, sj("[mok_prg.$$$]が読み取りできません．{LF}"));
  EXPECT_EQ(s.read("runs"), "1\n");
  EXPECT_EQ(s.exists("mok_prg.$$$"), !GetParam().file);
  EXPECT_FALSE(s.exists("mok_tmp.$$$"));
  EXPECT_FALSE(s.exists("mok_err.$$$"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsafeProgramFile,
    ::testing::Values(
        UnsafeProgram{"GroupWritable", "cp cmd.txt mok_prg.\\$\\$\\$; chmod 620 mok_prg.\\$\\$\\$"},
        UnsafeProgram{"WorldWritable", "cp cmd.txt mok_prg.\\$\\$\\$; chmod 602 mok_prg.\\$\\$\\$"},
        UnsafeProgram{"SymbolicLink", "ln -s cmd.txt mok_prg.\\$\\$\\$"},
        UnsafeProgram{"Folder", "mkdir mok_prg.\\$\\$\\$", false},
        UnsafeProgram{"Empty", ": > mok_prg.\\$\\$\\$; chmod 600 mok_prg.\\$\\$\\$"}),
    [](const ::testing::TestParamInfo<UnsafeProgram>& info) { return info.param.name; });

TEST_F(FakeEngine, OwnProgramFileIsRun) {
  engine(
      "if [ $N = 1 ]; then\n"
      "  printf 'echo ran > ran\\r\\n' > mok_prg.\\$\\$\\$; chmod 644 mok_prg.\\$\\$\\$\n"
      "  printf 'mok_ovl " +
      kMarker +
      "\\r\\n' > mok_tmp.\\$\\$\\$\n"
      "fi\n");
  RunResult r = run({});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(s.read("ran"), "ran\n");
}

// What the launcher does with the re-invocation line that the engine's first run leaves in
// mok_tmp.$$$ beside a program to run.
struct RestartLine {
  const char* name;
  const char* program;  // the text of mok_prg.$$$ (printf notation)
  const char* line;     // the text of mok_tmp.$$$; null: no such file
  bool error_file;      // mok_err.$$$ holds 1
  int exit_code;
  const char* console;     // harness notation
  const char* runs;        // the engine runs counted, null when not checked
  const char* ran;         // the file "ran" that the program leaves, null when not checked
  const char* never_made;  // a file that must not come to exist, or null
};

void PrintTo(const RestartLine& c, std::ostream* os) {
  *os << c.name;
}

class RestartLines : public FakeEngine, public ::testing::WithParamInterface<RestartLine> {};

TEST_P(RestartLines, AreTakenAsTheyStand) {
  const RestartLine& c = GetParam();
  std::string body = std::string("if [ $N = 1 ]; then\n  printf '") + c.program +
                     "' > mok_prg.\\$\\$\\$; chmod 600 mok_prg.\\$\\$\\$\n";
  if (c.line != nullptr) body += std::string("  printf '") + c.line + "' > mok_tmp.\\$\\$\\$\n";
  if (c.error_file) body += "  echo 1 > mok_err.\\$\\$\\$\n";
  engine(body + "fi\n");
  RunResult r = run({});
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_BYTES(r.console, sj(c.console));
  if (c.runs != nullptr) {
    EXPECT_EQ(s.read("runs"), c.runs);
  }
  if (c.ran != nullptr) {
    EXPECT_EQ(s.read("ran"), c.ran);
  }
  if (c.never_made != nullptr) {
    EXPECT_FALSE(s.exists(c.never_made));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestartLines,
    ::testing::Values(
        // No line: the cycle ends, and the error file still gives the result.
        RestartLine{"MissingEndsTheCycle", "echo ran >> ran\\r\\n", nullptr, true, 1,
                    "[mok_tmp.$$$]が読み取りできません．{LF}", "1\n", "ran\n", nullptr},
        RestartLine{"EmptyEndsTheCycle", "true\\r\\n", "", false, 0,
                    "[mok_tmp.$$$]が読み取りできません．{LF}", "1\n", nullptr, nullptr},
        // A line of blanks alone is read, and running it runs nothing.
        RestartLine{"BlankRunsNothing", "true", " \\r\\n", true, 0, "", "1\n", nullptr, nullptr},
        RestartLine{"MustNameTheEngine", "true\\r\\n", "touch hacked\\r\\n", false, 127,
                    "[touch hacked]が実行できません．{LF}", nullptr, nullptr, "hacked"}),
    [](const ::testing::TestParamInfo<RestartLine>& info) { return info.param.name; });

// The engine may leave a re-invocation line of more than 255 bytes: it is taken whole.
TEST_F(FakeEngine, LongRestartLineIsTakenWhole) {
  const std::string names = std::string(100, 'B') + ".DEF " + std::string(100, 'C') + ".DEF " +
                            std::string(100, 'D') + ".DEF";
  engine(
      "if [ $N = 1 ]; then\n"
      "  printf 'true' > mok_prg.\\$\\$\\$; chmod 600 mok_prg.\\$\\$\\$\n"
      "  printf 'mok_ovl " +
      kMarker + " /S7 " + names +
      "\\r\\nmok_ovl ignored\\r\\n' > mok_tmp.\\$\\$\\$\n"
      "fi\n");
  RunResult r = run({});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, "");
  std::string second = "|" + kMarker + "|/S7|" + std::string(100, 'B') + ".DEF|" +
                       std::string(100, 'C') + ".DEF|" + std::string(100, 'D') + ".DEF\n";
  EXPECT_BYTES(s.read("calls.log"), "|" + kMarker + "\n" + second);
}

// An interrupt sent to the launcher alone reaches the engine, which decides; a quit is left to the
// terminal. The launcher outlives both and still takes the engine's result.
TEST_F(FakeEngine, InterruptSentToTheLauncherReachesTheEngine) {
  engine(
      "trap 'echo interrupted >> signals.log' INT\n"
      "kill -INT $PPID; kill -QUIT $PPID\n"
      "i=0; while [ ! -s signals.log ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
      "printf 3 > mok_err.\\$\\$\\$\n");
  RunResult r = run({});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(s.read("signals.log"), "interrupted\n");
  EXPECT_FALSE(s.exists("mok_err.$$$"));
}

TEST_F(FakeEngine, EngineEndedBySignalEndsWithOne) {
  engine(
      "printf 'echo ran > ran\\r\\n' > mok_prg.\\$\\$\\$; chmod 600 mok_prg.\\$\\$\\$\n"
      "printf 'mok_ovl " +
      kMarker +
      "\\r\\n' > mok_tmp.\\$\\$\\$\n"
      "kill -KILL $$\n");
  RunResult r = run({});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(s.exists("ran"));
  EXPECT_EQ(s.read("runs"), "1\n");
}

TEST_F(FakeEngine, ExitCodeFromTheErrorFile) {
  struct Case {
    const char* content;  // printf text of mok_err.$$$
    int code;
  } cases[] = {{"1\\r\\n", 1},    {"  3abc\\r\\n", 3}, {"+2", 2}, {"x1", 0},   {"", 0},
               {"\\r\\n9", 0},    {"-1\\r\\n", 255},   {" 7", 7}, {"-2", 254}, {"x", 0},
               {"\\t 12\\n", 12}, {"- 3", 0}};
  for (const Case& c : cases) {
    engine(std::string("printf -- '") + c.content + "' > mok_err.\\$\\$\\$\n");
    RunResult r = run({});
    EXPECT_EQ(r.exit_code, c.code) << c.content;
    EXPECT_FALSE(s.exists("mok_err.$$$"));
  }
}

TEST_F(FakeEngine, EngineOutputAndTheLauncherMessagesShareTheConsole) {
  engine(
      "printf 'engine\\n'\n"
      "printf 'no_such_program_for_mok\\r\\n' > mok_prg.\\$\\$\\$; chmod 600 mok_prg.\\$\\$\\$\n");
  RunResult r = run({});
  EXPECT_BYTES(r.console, sj("engine{LF}[no_such_program_for_mok]が実行できません．{LF}"
                             "[mok_tmp.$$$]が読み取りできません．{LF}"));
}

TEST_F(FakeEngine, MessagesFollowTheLocale) {
  engine(
      "printf 'no_such_program_for_mok\\r\\n' > mok_prg.\\$\\$\\$; chmod 600 mok_prg.\\$\\$\\$\n");
  RunResult r =
      s.run_program(s.path("mok"), {}, "", {{"PATH", "/usr/bin:/bin"}, {"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(r.console,
            "[no_such_program_for_mok]が実行できません．\n[mok_tmp.$$$]が読み取りできません．\n");
}

// On a UTF-8 console the typed text reaches the engine as Shift-JIS, and the printer and the
// folder keep Shift-JIS; only the console shows UTF-8.
TEST(Launcher, Utf8ConsoleKeepsShiftJisInside) {
  Scratch s;
  s.write_def("A.DEF",
              "INPUT\n"
              "/PRINT_MSG\n"
              "%KEY_STR%|ｱ\n"
              "/END\n");
  RunResult r = s.run({"/M", "A.DEF"}, "あ\r", {{"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), "\x82\xA0|\xB1\r\n");
  EXPECT_NE(r.console.find("あ"), std::string::npos) << show(r.console);
}

TEST(Launcher, EngineThatCannotBeFound) {
  Scratch s;
  std::filesystem::copy_file(build_dir() + "/mok", s.path("mok"));
  chmod(s.path("mok").c_str(), 0755);
  RunResult r = s.run_program(s.path("mok"), {"A.DEF"}, "", {{"PATH", "/usr/bin:/bin"}});
  EXPECT_EQ(r.exit_code, 127);
  EXPECT_BYTES(r.console, sj("[mok_ovl " + kMarker + " A.DEF]が実行できません．{LF}"));
}

TEST(Launcher, EngineOnPathWhenNotBesideTheLauncher) {
  Scratch s;
  std::filesystem::create_directory(s.path("bin"));
  std::filesystem::copy_file(build_dir() + "/mok", s.path("bin/mok"));
  chmod(s.path("bin/mok").c_str(), 0755);
  std::filesystem::create_directory(s.path("tools"));
  s.write_raw("tools/mok_ovl", "#!/bin/sh\necho \"$@\" > args\n");
  chmod(s.path("tools/mok_ovl").c_str(), 0755);
  RunResult r = s.run_program(s.path("bin/mok"), {"X.DEF"}, "",
                              {{"PATH", s.path("tools") + ":/usr/bin:/bin"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(s.read("args"), kMarker + " X.DEF\n");
}

// With the real engine.

TEST(Launcher, NoArgumentsShowsTheUsage) {
  Scratch s;
  RunResult r = s.run({});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, sj(kUsage));
  EXPECT_TRUE(s.files().empty() || s.files() == std::vector<std::string>{"prn.out"});
}

TEST(Launcher, StaleErrorFileDoesNotChangeTheResult) {
  Scratch s;
  s.write_raw("mok_err.$$$", "1\r\n");
  s.write_def("A.DEF", "SET X=1\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(s.exists("mok_err.$$$"));
}

TEST(Launcher, ExitEndsWithOne) {
  Scratch s;
  s.write_def("A.DEF", "EXIT\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(s.exists("mok_err.$$$"));
}

// Two programs in turn, then EXIT in the third engine run: the launcher ends with that run's 1.
TEST(Launcher, ResultOfTheLastEngineRun) {
  Scratch s;
  s.write_def("A.DEF",
              "EXE echo one >> log.txt\n"
              "EXE echo two >> log.txt\n"
              "EXIT\n"
              "EXE echo three >> log.txt\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(s.read("log.txt"), "one\ntwo\n");
  EXPECT_FALSE(s.exists("mok_err.$$$"));
}

// The handed-over command keeps the blank after EXE; one that cannot be started is named in the
// message, and the engine still resumes (without /M, which a resume does not keep).
TEST(Launcher, HandedOverProgramThatCannotBeStarted) {
  Scratch s;
  s.write_def("A.DEF",
              "SET X=1\n"
              "EXE no_such_program_for_mok\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(r.console, sj("[ no_such_program_for_mok]が実行できません．{LF}"
                             "reading(mok_label.$$$)....{ESC}[K{CR}"
                             "reading(A.DEF)...{ESC}[K{CR}"
                             "reading(mok_env.$$$)...{ESC}[K{CR}"
                             " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  for (const char* name :
       {"mok_prg.$$$", "mok_tmp.$$$", "mok_err.$$$", "mok_env.$$$", "mok_label.$$$"})
    EXPECT_FALSE(s.exists(name)) << name;
}

// Four definition files of 80-byte names: the re-invocation line after the first EXE is longer
// than 255 bytes and still names every file not yet read.
TEST(Launcher, ResumeKeepsAListOfLongFileNames) {
  Scratch s;
  std::vector<std::string> args = {"/M"};
  for (char c : std::string("1234")) {
    std::string name = std::string(76, c) + ".DEF";
    s.write_def(name, std::string("EXE echo ") + c + " >> log.txt\n");
    args.push_back(name);
  }
  RunResult r = s.run(args);
  EXPECT_EQ(r.exit_code, 0) << show(r.console);
  EXPECT_EQ(s.read("log.txt"), "1\n2\n3\n4\n");
}

// The printer of MOK_PRINTER: a plain file keeps what earlier jobs printed; a command gets each
// opening of the print port as a job of its own.
const char kTwoJobs[] =
    "/PRINT_MSG\n"
    "one\n"
    "/END\n"
    "/PRINT_MSG\n"
    "two\n"
    "/END\n";

TEST(Printer, PlainFileIsAppendedJobAfterJob) {
  Scratch s;
  s.write_raw("prn.out", "old\r\n");
  s.write_def("A.DEF", kTwoJobs);
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.printer(), "old\r\none\r\ntwo\r\n");
}

TEST(Printer, PlainFileIsCreatedWhenMissing) {
  Scratch s;
  s.write_def("A.DEF", kTwoJobs);
  RunResult r = s.run({"/M", "A.DEF"}, "", {{"MOK_PRINTER", s.path("sub.out")}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("sub.out"), "one\r\ntwo\r\n");
}

TEST(Printer, CommandStartsAfreshForEachJob) {
  Scratch s;
  s.write_def("A.DEF", kTwoJobs);
  RunResult r =
      s.run({"/M", "A.DEF"}, "", {{"MOK_PRINTER", "|cat >> jobs.txt; echo '<end>' >> jobs.txt"}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_BYTES(s.read("jobs.txt"), "one\r\n<end>\ntwo\r\n<end>\n");
  EXPECT_FALSE(s.exists("prn.out"));
}

// Unset, with no lp on PATH and no printer device, PRN cannot be opened.
TEST(Printer, NoPrinterAtAll) {
  if (access("/dev/usb/lp0", F_OK) == 0 || access("/dev/lp0", F_OK) == 0)
    GTEST_SKIP() << "this machine has a printer device";
  Scratch s;
  s.write_def("A.DEF", kTwoJobs);
  RunResult r = s.run({"/M", "A.DEF"}, "cc", {{"MOK_PRINTER", ""}, {"PATH", s.path("none")}});
  EXPECT_EQ(r.exit_code, 0);
  const std::string failed =
      sj("出力ポート(PRN)がオープンできません．{LF}"
         "{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}");
  EXPECT_BYTES(r.console, failed + failed);
}

// EXE hands a program over: the launcher runs it between two engine runs, and the resumed engine
// goes on after the EXE line with its variables.
TEST(Launcher, ExeRunsTheProgramAndResumes) {
  Scratch s;
  s.write_def("A.DEF",
              "SET WHO=42\n"
              "EXE echo one >> log.txt\n"
              "EXE echo %WHO% >> log.txt\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0) << show(r.console);
  EXPECT_EQ(s.read("log.txt"), "one\n42\n");
  for (const char* name :
       {"mok_prg.$$$", "mok_tmp.$$$", "mok_err.$$$", "mok_env.$$$", "mok_label.$$$"})
    EXPECT_FALSE(s.exists(name)) << name;
}

}  // namespace
