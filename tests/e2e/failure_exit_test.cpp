// No failure ends with success: a hand-off that cannot be written runs no program and ends the
// run with 1, a printer command that is missing is named, files dropped from the list and sheets
// left unmade are no success.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

// A hand-off file that cannot be written, each in turn: the run ends there, with 1, the program
// of the EXE line does not run, the script goes no further and no hand-off file is left.
TEST(HandoffWriteFailure, RunsNothingAndEndsWithOne) {
  struct Case {
    const char* name;
    const char* setup;  // shell lines run in the folder before mok
    const char* keys;   // typed at the abort prompt
  };
  const Case cases[] = {
      {"program file is a folder", "mkdir 'mok_prg.$$$'", "C"},
      {"restart file is a folder", "mkdir 'mok_tmp.$$$'", "C"},
      {"variables file is a folder", "mkdir 'mok_env.$$$'", "C"},
      {"label file is a folder", "mkdir 'mok_label.$$$'", "C"},
      {"run file is a folder", "mkdir 'mok_run.$$$'", "C"},
      {"aborted at the prompt", "mkdir 'mok_env.$$$'", "A"},
      // The variables outgrow the file size limit: a write fails as on a full disk.
      {"disk full", "trap '' XFSZ; ulimit -f 1", ""},
  };
  std::string script = ":TOP\n";
  for (int i = 0; i < 40; ++i)
    script += std::string("SET LONG") + std::to_string(i) + "=" + std::string(40, 'x') + "\n";
  script +=
      "EXE touch program_ran\n"
      "COM touch went_on\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", script);
    RunResult r =
        run_shell(s, std::string(c.setup) + "\nexec '" + build_dir() + "/mok' /M A.DEF", c.keys);
    EXPECT_EQ(r.exit_code, 1) << show(r.console);
    EXPECT_FALSE(s.exists("program_ran"));
    EXPECT_FALSE(s.exists("went_on"));
    for (const char* name : {"mok_prg.$$$", "mok_tmp.$$$", "mok_env.$$$", "mok_label.$$$",
                             "mok_run.$$$", "mok_err.$$$"}) {
      struct stat st;
      bool file = ::lstat(s.path(name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
      EXPECT_FALSE(file) << name;
    }
  }
}

// MOK_PRINTER holding "|" and no command would throw the job away: the setting is named, nothing
// runs in its place, and the run ends with 1 even when the operator goes on.
TEST(PrinterSetting, AMissingCommandIsAnErrorNamingTheSetting) {
  for (const char* value : {"|", "| ", "|\t  "}) {
    SCOPED_TRACE(std::string("[") + value + "]");
    Scratch s;
    s.write_def("A.DEF", "/PRINT_MSG\nlabel\n/END\n");
    RunResult r = s.run({"/M", "A.DEF"}, "C", {{"MOK_PRINTER", value}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_BYTES(r.console,
                 sj(std::string("環境変数 MOK_PRINTER(") + value +
                    ")にコマンドがありません．{LF}{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}"));
  }
}

// More definition files than a run takes, on an include line: the ones left out make the run no
// success, though the others are read.
TEST(DroppedFiles, FilesLeftOutOfAnIncludeLineEndWithOne) {
  Scratch s;
  std::string line = "/INCLUDE_FILE=SUB.DEF";
  // Nine files fill the list after A.DEF; the tenth is left out.
  for (int i = 0; i < 10; ++i) {
    const std::string name = std::string("F") + std::to_string(i) + ".DEF";
    line += " " + name;
    s.write_def(name, "");
  }
  s.write_def("A.DEF", line + "\n");
  s.write_def("SUB.DEF", "/PRINT_MSG\nsub\n/END\n");
  RunResult r = s.run({"/M", "/ENUL", "A.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(s.printer(), "sub\r\n");
}

// A preview that stops at the sheet limit nobody asked for leaves sheets unmade: an error and 1.
// Asked for with --max-pages, stopping there is a success (with its warning).
TEST(MokviewPageLimit, TheDefaultLimitIsNoSuccess) {
  Scratch s;
  std::string job = "\x11";
  for (int i = 0; i < 1001; ++i) job += "\x1bI0001\x80\r\x0c";
  s.write_raw("job.prn", job);
  RunResult r = s.run_program(mokview(), {"-o", "s.pbm", "job.prn"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors,
            "mokview: stopped after 1000 sheets; the rest of the input was not read (use "
            "--max-pages=0 for every sheet)\n");
  r = s.run_program(mokview(), {"--max-pages=0", "-o", "all.pbm", "job.prn"});
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_TRUE(s.exists("all-1001.pbm"));
}

}  // namespace
