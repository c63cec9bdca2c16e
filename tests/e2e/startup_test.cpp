// Engine start-up: the launch marker, the usage, the work buffers and the end of a run.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "shared/launch.h"
#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

// In the notation of sj(): {LF} stands for the line end, and the text is converted before it is
// compared with the console's bytes.
const char kNotFromLauncher[] = " MOK_OVL.EXE は MOK.EXE から呼び出されます．{LF}";

// run_engine starts the engine directly, so the arguments arrive without the marker that a run
// through the launcher supplies. The cases show that the marker must match in full, in its case
// and in first place. A refusal still ends with 0.
TEST(Startup, TheEngineRefusesToRunWithoutTheMarker) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"no argument", {}},
      {"another word", {"MOK-LAUNCH", "A.DEF"}},
      {"the marker a byte longer", {std::string(kLaunchMarker) + "X", "A.DEF"}},
      {"the marker in lower case", {"mok-launch-3f7a", "A.DEF"}},
      {"the marker second", {"A.DEF", kLaunchMarker}},
      {"with /M", {"/M", "A.DEF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", "/ECHO\nread\n/END\n");
    RunResult r = s.run_engine(c.args);
    EXPECT_BYTES(r.console, sj(kNotFromLauncher));
    EXPECT_EQ(r.exit_code, 0);
    // A.DEF alone in the folder means the refusal leaves no mok_err.$$$ behind.
    EXPECT_EQ(s.files(), std::vector<std::string>{"A.DEF"});
  }
}

// Two ways to the same state: the launcher with no arguments, then the engine given the marker
// alone.
TEST(Startup, NothingAfterTheMarkerShowsTheUsage) {
  Scratch s;
  RunResult r = s.run({});
  EXPECT_BYTES(r.console, sj(kUsage));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(s.files().empty());

  r = s.run_engine({kLaunchMarker});
  EXPECT_BYTES(r.console, sj(kUsage));
  EXPECT_EQ(r.exit_code, 0);
}

TEST(Startup, TheUsageIsReadableInAUtf8Locale) {
  Scratch s;
  // LC_ALL makes the console text UTF-8, so the lines below are compared as they stand, without
  // sj().
  RunResult r = s.run({"/?"}, "", {{"LC_ALL", "C.UTF-8"}});
  const std::string lines[] = {
      "\n<<<<< 使い方 (MOK.EXE) >>>>>\n\n",
      "MOK [/オプション] 印刷(定義)ﾌｧｲﾙ名 [印刷(定義)ﾌｧｲﾙ名...]\n",
      "    /P[PortName]  印刷出力ポートの指定(PRN, CON, file)．\n",
      "    /M            メッセージの停止(Msg)．\n",
  };
  for (const std::string& line : lines) {
    EXPECT_NE(r.console.find(line), std::string::npos) << line << show(r.console);
  }
  EXPECT_EQ(r.exit_code, 0);
}

TEST(Startup, OptionWordsChangeWhatTheRunShows) {
  // The progress line ends in CR, not LF, so the text echoed by A.DEF follows on the same screen
  // line. A case that expects this text proves that the file was read.
  const std::string kReadA = "reading(A.DEF)...{ESC}[K{CR}read{LF}";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string console;
    int exit_code;
  };
  // The three option errors expect no reading line and no closing message, only the prompt. With a
  // blank after /P the name is a separate argument, so /P counts as empty.
  const Case cases[] = {
      {"/M reads nothing and shows nothing", {"/M"}, "", 0},
      {"/L5 shows only the closing message", {"/L5"}, kFinished, 0},
      {"a start label alone", {":menu"}, kFinished, 0},
      {"/Q is ignored", {"/Q"}, kFinished, 0},
      {"/S without digits is no resume", {"/S", "A.DEF"}, kReadA + kFinished, 0},
      {"/S0 is no resume", {"-s0", "A.DEF"}, kReadA + kFinished, 0},
      {"a negative /S is no resume", {"/S-5", "A.DEF"}, kReadA + kFinished, 0},
      {"/L without digits reads the whole file", {"/L", "A.DEF"}, kReadA + kFinished, 0},
      {"/L1 reads the whole file", {"/l1", "A.DEF"}, kReadA + kFinished, 0},
      {"help", {"/?"}, kUsage, 0},
      {"help after /M", {"/M", "-h", "A.DEF"}, kUsage, 0},
      {"an empty /P", {"/P", "A.DEF"}, std::string(" /P オプションエラー．{LF}") + kAbortPrompt, 0},
      {"an empty /E", {"/E", "A.DEF"}, std::string(" /E オプションエラー．{LF}") + kAbortPrompt, 0},
      {"/P with a blank before the name",
       {"/P", "OUT.TXT"},
       std::string(" /P オプションエラー．{LF}") + kAbortPrompt,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", "/ECHO\nread\n/END\n");
    // The key "C" answers the abort prompt of the option errors; the other cases show no prompt.
    RunResult r = s.run(c.args, "C");
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_EQ(r.exit_code, c.exit_code);
    // Also shows that OUT.TXT was not created as an output file.
    EXPECT_EQ(s.files(), std::vector<std::string>{"A.DEF"});
  }
}

// Eleven is the first count above the limit of 10 that the message names.
TEST(Startup, ElevenFilesAreTooMany) {
  Scratch s;
  std::vector<std::string> args;
  for (int i = 1; i <= 11; ++i) {
    std::string name = std::string("F").append(std::to_string(i)) + ".DEF";
    // The files exist, so the count is the only thing wrong with the arguments.
    s.write_def(name, "");
    args.push_back(name);
  }
  // Continue, abort and end of input must all give the same result.
  for (const char* answer : {"C", "A", ""}) {
    SCOPED_TRACE(answer);
    RunResult r = s.run(args, answer);
    // Nothing is read, whatever the answer, and dropping files is no success.
    EXPECT_BYTES(r.console,
                 sj(std::string("印刷(定義)ﾌｧｲﾙは 10 個まで設定可．{LF}") + kAbortPrompt));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_FALSE(s.exists("mok_err.$$$"));
  }
}

TEST(Startup, EachWorkBufferThatCannotBeHadIsNamed) {
  // In the order in which the engine reserves them: entry n - 1 is the buffer named when
  // reservation n fails, so 3 gives prn_chr. A buffer added or moved in the engine needs the same
  // change here and in the loop's bound of 9.
  const char* const buffers[] = {"pfl", "prn_data", "prn_chr",  "l_def",    "p_code",
                                 "eb",  "lb",       "prn_line", "label_def"};
  for (int n = 1; n <= 9; ++n) {
    const std::string name = buffers[n - 1];
    SCOPED_TRACE(name);
    for (const char* answer : {"", "A", "C"}) {
      SCOPED_TRACE(answer);
      Scratch s;
      s.write_def("A.DEF", "/ECHO\nread\n/END\n");
      RunResult r = s.run({"A.DEF"}, answer, {{"MOK_TEST_FAIL_RESERVE", std::to_string(n)}});
      // Before the defaults the error port is already the console; /M is never read.
      EXPECT_BYTES(r.console, sj(" DUX.EXE / less memory(" + name + ")...{LF}" + kAbortPrompt));
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(s.files(), std::vector<std::string>{"A.DEF"});
    }
  }
}

TEST(Startup, OutOfMemoryComesBeforeTheMarkerCheck) {
  Scratch s;
  // "WRONG" alone would bring the launcher message; the memory message in its place shows which
  // check runs first.
  RunResult r = s.run_engine({"WRONG"}, "", {{"MOK_TEST_FAIL_RESERVE", "3"}});
  EXPECT_BYTES(r.console, sj(std::string(" DUX.EXE / less memory(prn_chr)...{LF}") + kAbortPrompt));
  EXPECT_EQ(r.exit_code, 0);
}

// The link points to a target that does not exist. Writing through it would create the target;
// instead the link itself must be replaced by a regular file.
TEST(Startup, TheErrorFileIsNotWrittenThroughALink) {
  Scratch s;
  ASSERT_EQ(::symlink(s.path("target").c_str(), s.path("mok_err.$$$").c_str()), 0);
  RunResult r = s.run_engine({kLaunchMarker, "/M", "NONE.DEF"}, "A");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(s.exists("target"));
  struct stat st;
  // lstat looks at the name itself; stat would follow a link and could not tell the two apart.
  ASSERT_EQ(::lstat(s.path("mok_err.$$$").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_BYTES(s.read("mok_err.$$$"), "1");
}

TEST(Startup, AnErrorFileThatCannotBeCreatedIsReported) {
  Scratch s;
  // A directory under the error file's name makes creating the file fail.
  ASSERT_EQ(::mkdir(s.path("mok_err.$$$").c_str(), 0700), 0);
  // One key for each prompt: "A" aborts on the missing definition file, "C" answers the second
  // prompt about the error file. The exit code stays 1.
  RunResult r = s.run_engine({kLaunchMarker, "/M", "NONE.DEF"}, "AC");
  EXPECT_BYTES(r.console,
               sj(std::string("印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{LF}") + kAbortPrompt +
                  "ﾌｧｲﾙ(mok_err.$$$)がオープンできません．{LF}" + kAbortPrompt));
  EXPECT_EQ(r.exit_code, 1);
}

TEST(Startup, AnAbortedRunLeavesTheErrorFile) {
  Scratch s;
  // Run without the launcher, which would delete the file before it could be examined. The small
  // "a" aborts just as "A" does.
  RunResult r = s.run_engine({kLaunchMarker, "/M", "NONE.DEF"}, "a");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(s.read("mok_err.$$$"), "1");
  struct stat st;
  ASSERT_EQ(::stat(s.path("mok_err.$$$").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A run that reads its files to the end leaves none.
  Scratch t;
  t.write_def("A.DEF", "");
  r = t.run_engine({kLaunchMarker, "/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(t.exists("mok_err.$$$"));
}

// Every early end leaves "1" for the launcher, which then ends with 1 and deletes the file.
TEST(Startup, EveryEarlyEndLeavesTheErrorFile) {
  struct Case {
    const char* name;
    const char* def;
    const char* keys;
  };
  const Case cases[] = {
      {"an abort answer", "/INCLUDE_FILE=NONE.DEF\n", "a"},
      {"EXIT", "EXIT\n", ""},
      {"a declined print start", "/PRINT_DATA\nx\n/END\n", "q"},
      {"a print start at the end of input", "/PRINT_DATA\nx\n/END\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    RunResult r = s.run_engine({kLaunchMarker, "A.DEF"}, c.keys);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_BYTES(s.read("mok_err.$$$"), "1");
    // The same folder again, with the engine's error file still in it; afterwards only A.DEF may
    // remain.
    r = s.run({"A.DEF"}, c.keys);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(s.files(), std::vector<std::string>{"A.DEF"});
  }
}

TEST(Startup, AStaleErrorFileIsNoResult) {
  Scratch s;
  s.write_def("A.DEF", "");
  // Left as if by an earlier aborted run. Were it taken for this run's result, the exit code would
  // be 1.
  s.write_raw("mok_err.$$$", "1");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(s.files(), std::vector<std::string>{"A.DEF"});
}

TEST(Startup, DefinitionFilesAreReadInTheirOrder) {
  Scratch s;
  s.write_def("A.DEF", "");
  s.write_def("B.DEF", "");
  // An option between two names neither counts as a file nor disturbs their order. Both files are
  // empty, so only the progress lines and the closing message appear.
  RunResult r = s.run({"A.DEF", "/L1", "B.DEF"});
  EXPECT_BYTES(
      r.console,
      sj(std::string("reading(A.DEF)...{ESC}[K{CR}reading(B.DEF)...{ESC}[K{CR}") + kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
