// Failures through the whole system: what the operator sees, what the printer gets and how the
// launcher ends, for errors answered at the prompt, errors sent to the printer, a printer that
// cannot be opened, and keyboard input that ends at a prompt.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

const char kNoInclude[] = "印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{LF}";

const char kIncludeThenMessage[] =
    "/INCLUDE_FILE=NONE.DEF\n"
    "/PRINT_MSG\n"
    "after\n"
    "/END\n";

TEST(ScenarioErrors, MissingIncludeContinued) {
  Scratch s;
  s.write_def("A.DEF", kIncludeThenMessage);
  RunResult r = s.run({"A.DEF"}, "xc");
  // The key x is no answer: the prompt and its bell come again.
  EXPECT_BYTES(r.console,
               sj(std::string(kReading) + kNoInclude + kAbortPrompt + kAbortPrompt + kFinished));
  EXPECT_BYTES(s.printer(), sj("after{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "prn.out"}));
}

TEST(ScenarioErrors, MissingIncludeAborted) {
  Scratch s;
  s.write_def("A.DEF", kIncludeThenMessage);
  RunResult r = s.run({"A.DEF"}, "A");
  EXPECT_BYTES(r.console, sj(std::string(kReading) + kNoInclude + kAbortPrompt));
  EXPECT_FALSE(s.exists("prn.out"));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF"}));
}

// With the error port on the printer the message is printed after what was printed before, and
// the first error ends the run without a prompt.
TEST(ScenarioErrors, ErrorPortOnThePrinter) {
  Scratch s;
  s.write_def("A.DEF",
              "/PRINT_MSG\n"
              "first\n"
              "/END\n"
              "/INCLUDE_FILE=NONE.DEF\n"
              "/PRINT_MSG\n"
              "never\n"
              "/END\n");
  RunResult r = s.run({"/EPRN", "A.DEF"}, "c");
  EXPECT_BYTES(r.console, sj(kReading));
  EXPECT_BYTES(s.printer(), sj("first{CRLF}印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{CRLF}"));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "prn.out"}));
}

// A GOTO to a label that no line holds: after Continue reading goes on after the GOTO line.
TEST(ScenarioErrors, LabelNotFoundContinued) {
  Scratch s;
  s.write_def("A.DEF",
              "GOTO nowhere\n"
              "/PRINT_MSG\n"
              "back\n"
              "/END\n");
  RunResult r = s.run({"A.DEF"}, "c");
  EXPECT_BYTES(r.console, sj(std::string(kReading) + " Serching(:NOWHERE)...{ESC}[K{CR}" +
                             "ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}" +
                             kAbortPrompt + kFinished));
  EXPECT_BYTES(s.printer(), sj("back{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
}

// The printer cannot be opened: each opening is reported, the operator goes on, everything
// meant for the printer is dropped and the run ends normally.
TEST(ScenarioErrors, PrinterCannotBeOpenedAndTheOperatorGoesOn) {
  Scratch s;
  s.write_def("A.DEF",
              "/PAGE_FORMAT\n"
              "横枚数=1\n"
              "ラベル行数=1\n"
              "/END\n"
              "/PRINT_MSG\n"
              "lost\n"
              "/END\n"
              "/PRINT_DATA\n"
              "X\n"
              "Y\n"
              "/END\n"
              "/PRINT_FILE=A.DEF\n");
  RunResult r = s.run({"/M", "A.DEF"}, "ccc", {{"MOK_PRINTER", s.path("missing/prn.out")}});
  const std::string failed =
      std::string("出力ポート(PRN)がオープンできません．{LF}") + kAbortPrompt;
  EXPECT_BYTES(r.console, sj(failed + failed + failed));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF"}));
}

struct EndOfInputCase {
  const char* name;
  std::string def;
  std::string keys;
  std::string console;  // in the notation of sj()
};

// No key can come any more: every place that waits for one ends the run as an abort.
TEST(ScenarioErrors, EndOfInputAtEveryPrompt) {
  const std::string listing = listing_screen(kDefaultPage, "A.DEF{10*x20}", kNoLabel);
  const std::string never = "/PRINT_MSG\nnever\n/END\n";
  const std::vector<EndOfInputCase> cases = {
      {"abort prompt", "/INCLUDE_FILE=NONE.DEF\n" + never, "",
       std::string(kReading) + kNoInclude + kAbortPrompt},
      {"abort prompt after a key that is no answer", "/INCLUDE_FILE=NONE.DEF\n" + never, "x",
       std::string(kReading) + kNoInclude + kAbortPrompt + kAbortPrompt},
      {"start prompt", "/PRINT_DATA\nX\n/END\n" + never, "",
       kReading + listing + " 印刷を中止しました．               {LF}{BEL}"},
      {"PAUSE", "PAUSE\n" + never, "", kReading},
      {"INKEY with a prompt", "INKEY Key?\n" + never, "",
       std::string(kReading) + "{CR}{ESC}[K{ESC}[0;37m{CR}Key?{LF}"},
      {"INPUT in the middle of a line", "INPUT Name?\n" + never, "ab",
       std::string(kReading) + "{CR}{ESC}[K{ESC}[0;37mName?ab"},
  };
  for (const EndOfInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    RunResult r = s.run({"A.DEF"}, c.keys);
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_FALSE(s.exists("prn.out"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF"}));
  }
}

// A handed-over program that cannot be run: the launcher says so and starts the engine again,
// which goes on after the EXE line; the run ends normally.
TEST(ScenarioErrors, HandedOverProgramCannotBeRun) {
  Scratch s;
  s.write_def("A.DEF", "EXE nosuchprog x\n/PRINT_MSG\nafter\n/END\n");
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_BYTES(r.console, sj("[ nosuchprog x]が実行できません．{LF}"
                             "reading(mok_label.$$$)....{ESC}[K{CR}"
                             "reading(A.DEF)...{ESC}[K{CR}"
                             "reading(mok_env.$$$)...{ESC}[K{CR}" +
                             std::string(kFinished)));
  EXPECT_BYTES(s.printer(), sj("after{CRLF}"));
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_EQ(s.files(), (std::vector<std::string>{"A.DEF", "prn.out"}));
}

struct ErrorPortCase {
  const char* name;
  std::vector<std::string> args;
  std::string def;
  std::string keys;
  std::string console;  // in the notation of sj()
  std::string file;     // the file that receives the message, "" for none
  std::string content;  // its bytes, in the notation of sj()
  int exit_code;
};

// Where an error message goes, and whether the operator is asked.
TEST(ScenarioErrors, ErrorPortNamedInEveryWay) {
  const std::string include = "/INCLUDE_FILE=NONE.DEF\n";
  const std::string message = "印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．";
  const std::vector<ErrorPortCase> cases = {
      {"a file named by /E",
       {"/EERR.TXT", "A.DEF"},
       include,
       "",
       kReading,
       "ERR.TXT",
       message + "{CRLF}",
       1},
      {"a file that cannot be created: the message falls back to the console",
       {"/Emissing/err.txt", "A.DEF"},
       include,
       "",
       std::string(kReading) + "出力ポート(missing/err.txt)がオープンできません．{LF}{BEL}",
       "",
       "",
       1},
      {"the printer named in the page format",
       {"/M", "A.DEF"},
       "/PAGE_FORMAT\nエラーポート=PRN\n/END\n" + include,
       "",
       "",
       "prn.out",
       message + "{CRLF}",
       1},
      {"a port option locks the page format's port names",
       {"/M", "/PPRN", "A.DEF"},
       "/PAGE_FORMAT\nエラーポート=PRN\n/END\n" + include,
       "c",
       message + "{LF}" + kAbortPrompt,
       "",
       "",
       0},
  };
  for (const ErrorPortCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    RunResult r = s.run(c.args, c.keys);
    EXPECT_BYTES(r.console, sj(c.console));
    std::vector<std::string> files = {"A.DEF"};
    if (!c.file.empty()) {
      EXPECT_BYTES(s.read(c.file), sj(c.content));
      files.push_back(c.file);
    }
    EXPECT_EQ(s.files(), files);
    EXPECT_EQ(r.exit_code, c.exit_code);
  }
}

}  // namespace
