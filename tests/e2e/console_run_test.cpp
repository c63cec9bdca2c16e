// Console bytes of whole runs: progress messages, the data line echo, the start prompt, the usage,
// the launch marker message, error reports and the hand-off.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "shared/launch.h"
#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

// Runs mok on small scripts and compares the bytes on the console with an exact expected text.
// That text is put together from helpers and shared constants, with control bytes written as names
// in braces, and goes through sj before the comparison. Tests that print data feed a carriage
// return as the key for the start prompt and compare just what follows it, which after_prompt cuts
// out. Because whole outputs are compared, a missing, extra or misplaced message fails a test, and
// a command that must not run is noticed by the absence of its bell or screen clear.
std::string reading(const std::string& name) {
  return "reading(" + name + ")...{ESC}[K{CR}";
}

// The count must not be negative, since the cast would turn it into a huge length.
std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// The echo of one data line: the line cut or padded to 78 bytes between carriage returns.
std::string data_echo(const std::string& shown) {
  // This adds only the frame; callers pass text that is already 78 bytes long. "abc,def" has 7
  // bytes and takes 71 blanks, while "東京,大阪" has 4 * 2 + 1 = 9 bytes in Shift-JIS and takes 69.
  return "{CR}{ESC}[K" + shown + "{CR}";
}

// What follows the start prompt on the console.
std::string after_prompt(const std::string& console) {
  std::string prompt = sj(kStartPrompt);
  size_t at = console.find(prompt);
  // The note in front makes the comparison fail with the whole console in view, instead of passing
  // off output without a prompt as what followed it.
  if (at == std::string::npos) return "(no start prompt) " + console;
  return console.substr(at + prompt.size());
}

TEST(ConsoleProgress, MessagesOfReadingSearchingAndChecking) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char8_t* def;
    std::string console;
  };
  // Labels are matched without regard to case and shown in capitals. In "goto back" the IF fails
  // at first because X is not set, SET X=1 and GOTO top search for :TOP, and on the second pass
  // the IF holds and searches for :END. In "alternate label" the first name is not found and the
  // second is tried. In "start label" no bell appears, because the line before the label is
  // skipped.
  const Case cases[] = {
      {"empty file", {"A.DEF"}, u8"", reading("A.DEF") + kFinished},
      {"two files", {"A.DEF", "B.DEF"}, u8"", reading("A.DEF") + reading("B.DEF") + kFinished},
      {"include",
       {"A.DEF"},
       u8"/INCLUDE_FILE=B.DEF\nBEL\n",
       reading("A.DEF") + reading("B.DEF") + "{BEL}" + kFinished},
      {"start label",
       {":menu", "A.DEF"},
       u8"BEL\n:MENU\nCLS\n",
       reading("A.DEF") + " Serching(:MENU)...{ESC}[K{CR}{ESC}[2J" + kFinished},
      {"goto back",
       {"A.DEF"},
       u8":TOP\nIF X==1 GOTO END\nSET X=1\nGOTO top\n:END\nBEL\n",
       reading("A.DEF") + " Serching(:TOP)...{ESC}[K{CR} Serching(:END)...{ESC}[K{CR}{BEL}" +
           kFinished},
      {"alternate label",
       {"A.DEF"},
       u8"GOTO nope b\nBEL\n:B\nCLS\n",
       reading("A.DEF") + " Serching(:NOPE)...{ESC}[K{CR} Serching(:B)...{ESC}[K{CR}{ESC}[2J" +
           kFinished},
      {"label checking",
       {"A.DEF"},
       u8"CHK_LABEL\n:X\n",
       reading("A.DEF") + " label checking...{ESC}[K" + kFinished},
      {"quiet", {"/M", ":MENU", "A.DEF"}, u8":MENU\nCHK_LABEL\nBEL\n", "{BEL}"},
      {"start line", {"/L5"}, u8"", kFinished},
      {"options alone", {"/M"}, u8"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    // Written for all cases, though only "two files" and "include" read it.
    s.write_def("B.DEF", u8"");
    RunResult r = s.run(c.args);
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_EQ(r.exit_code, 0);
  }
}

TEST(ConsoleProgress, PrintingMessageAndDataLineEcho) {
  const std::string a78(78, 'a');
  struct Case {
    const char* name;
    const char8_t* data;
    std::string after;  // the console after the start prompt, up to the closing message
  };
  // Each expected echo comes to 78 bytes: "  x, y" is 6 bytes plus 72 blanks, with the comment
  // gone, and the long line loses what follows its 78th byte, including "xyz".
  const Case cases[] = {
      {"short lines", u8"abc,def\n12\n",
       data_echo("abc,def" + blanks(71)) + data_echo("12" + blanks(76))},
      {"long line cut",
       u8"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaxyz\n",
       data_echo(a78)},
      {"leading blanks kept, comment cut", u8"  x, y ;note\n", data_echo("  x, y" + blanks(72))},
      {"japanese", u8"東京,大阪\n", data_echo("東京,大阪" + blanks(69))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF",
                "/PRINT_DATA\n" + std::string(reinterpret_cast<const char*>(c.data)) + "/END\n");
    // The carriage return is the Enter key that answers the start prompt; without it the run would
    // stop there.
    RunResult r = s.run({"A.DEF"}, "\r");
    EXPECT_BYTES(after_prompt(r.console),
                 sj(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}" + c.after + kFinished));
    EXPECT_EQ(r.exit_code, 0);
  }
}

// A.DEF is read first but has no data section, so a message that named the first file of the run
// would fail here.
TEST(ConsoleProgress, PrintingMessageNamesTheFileOfTheSection) {
  Scratch s;
  s.write_def("A.DEF", u8"");
  s.write_def("B.DEF", u8"/PRINT_DATA\n/END\n");
  RunResult r = s.run({"A.DEF", "B.DEF"}, "\r");
  EXPECT_BYTES(after_prompt(r.console),
               sj(std::string(" <<< 印刷中(B.DEF) >>{ESC}[K{LF}") + kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

TEST(ConsoleProgress, MessagesOffSilencesListingPrintingAndEcho) {
  Scratch s;
  s.write_def("A.DEF", u8"/PRINT_DATA\nabc\n/END\nBEL\n");
  // No key is supplied, yet the data reaches the printer, so /M drops the start prompt along with
  // the messages.
  RunResult r = s.run({"/M", "A.DEF"});
  EXPECT_BYTES(r.console, sj("{BEL}"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(s.printer().find("abc"), std::string::npos);
}

TEST(ConsoleStartPrompt, AnyKeyButEnterStopsWithTheMessageAndBell) {
  // A line feed does not count as Enter, and the empty string stands for input that ends without a
  // key; both stop the run like any other key.
  for (const char* key : {"{ESC}", "q", "{LF}", ""}) {
    SCOPED_TRACE(key);
    Scratch s;
    s.write_def("A.DEF", u8"/PRINT_DATA\nabc\n/END\nBEL\n");
    RunResult r = s.run({"A.DEF"}, sj(key));
    // There is exactly one bell, the one that goes with the message. The BEL line after the
    // section would add a second, so the script must not go on.
    EXPECT_BYTES(after_prompt(r.console), sj(" 印刷を中止しました．" + blanks(15) + "{LF}{BEL}"));
    EXPECT_EQ(r.exit_code, 1);
    // The printer file must not even be created, so the answer has to be known before the port is
    // opened.
    EXPECT_FALSE(s.exists("prn.out"));
  }
}

// Help wins over a file named beside it: the bell of A.DEF does not sound, and the exit code is 0.
TEST(ConsoleUsage, ShownWhateverMessagesOffSays) {
  struct Case {
    std::vector<std::string> args;
    std::string console;
    int exit_code;
  };
  const Case cases[] = {
      {{}, kUsage, 0},
      {{"/?"}, kUsage, 0},
      {{"/M", "-h", "A.DEF"}, kUsage, 0},
  };
  for (const Case& c : cases) {
    Scratch s;
    s.write_def("A.DEF", u8"BEL\n");
    RunResult r = s.run(c.args);
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_EQ(r.exit_code, c.exit_code);
  }
}

// Unlike help asked for on the command line, this ends with exit code 1, and the BEL line after it
// is not run.
TEST(ConsoleUsage, OptionHelpInAScriptShowsItAndEndsTheRun) {
  Scratch s;
  s.write_def("A.DEF", u8"OPTION /H\nBEL\n");
  RunResult r = s.run({"A.DEF"});
  EXPECT_BYTES(r.console, sj(reading("A.DEF") + kUsage));
  EXPECT_EQ(r.exit_code, 1);
}

TEST(ConsoleLaunchMarker, TheEngineAloneRefusesWithOneLine) {
  const std::string refused = " MOK_OVL.EXE は MOK.EXE から呼び出されます．{LF}";
  // The last list carries the marker with one letter added, so a test for the mere beginning of
  // the marker would wrongly accept it.
  const std::vector<std::vector<std::string>> argument_lists = {
      {}, {"A.DEF"}, {"/M", "A.DEF"}, {std::string(kLaunchMarker) + "X", "A.DEF"}};
  for (const auto& args : argument_lists) {
    Scratch s;
    s.write_def("A.DEF", u8"BEL\n");
    RunResult r = s.run_engine(args);
    EXPECT_BYTES(r.console, sj(refused));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(s.exists("mok_err.$$$"));
  }
}

// With no /E option an error asks what to do: "c" goes on to the next file, and a key it does not
// know, the "x" of "console quiet", brings the prompt again. With /E naming a file or con there is
// no prompt, and the run ends with 1 before A.DEF is read. An error port that cannot be opened is
// told on the console even under /M.
TEST(ConsoleErrors, LineEndsOnTheConsoleAndInAnErrorFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* keys;
    std::string console;
    std::string error_file;  // ERR.TXT, "-" when it must not exist
    int exit_code;
  };
  // The line end is left off because it depends on the target: LF on the console, CR LF in the
  // error file.
  const std::string none = "印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．";
  const Case cases[] = {
      {"console",
       {"NONE.DEF", "A.DEF"},
       "c",
       none + "{LF}" + kAbortPrompt + reading("A.DEF") + "{BEL}" + kFinished,
       "-",
       0},
      {"console quiet",
       {"/M", "NONE.DEF", "A.DEF"},
       "xc",
       none + "{LF}" + kAbortPrompt + kAbortPrompt + "{BEL}",
       "-",
       0},
      {"file", {"/EERR.TXT", "NONE.DEF", "A.DEF"}, "", "", none + "{CRLF}", 1},
      {"lower-case con", {"/Econ", "NONE.DEF", "A.DEF"}, "c", none + "{LF}", "-", 1},
      {"unopenable error port quiet",
       {"/M", "/ENODIR/ERR.TXT", "NONE.DEF"},
       "c",
       "出力ポート(NODIR/ERR.TXT)がオープンできません．{LF}{BEL}",
       "-",
       1},
      {"unopenable error port",
       {"/ENODIR/ERR.TXT", "NONE.DEF", "A.DEF"},
       "c",
       "出力ポート(NODIR/ERR.TXT)がオープンできません．{LF}{BEL}",
       "-",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", u8"BEL\n");
    RunResult r = s.run(c.args, c.keys);
    EXPECT_BYTES(r.console, sj(c.console));
    if (c.error_file == "-") {
      EXPECT_FALSE(s.exists("ERR.TXT"));
    } else {
      EXPECT_BYTES(s.read("ERR.TXT"), sj(c.error_file));
    }
    EXPECT_EQ(r.exit_code, c.exit_code);
  }
}

TEST(ConsoleErrors, UnopenableEchoPortIsReportedAndItsLinesDropped) {
  Scratch s;
  s.write_def("A.DEF", u8"/ECHO 2,3 > NODIR/E.TXT\nlost\n/END\nPAUSE Hi > NODIR/E.TXT\nBEL\n");
  // The first "c" answers the error of /ECHO, the second that of PAUSE, and "x" is the key PAUSE
  // itself waits for. The position 2,3 is column and line, while the escape sequence takes the
  // line first, hence 3;2. Neither "lost" nor "Hi" may appear.
  RunResult r = s.run({"A.DEF"}, "ccx");
  const std::string failed = "ECHOポート(NODIR/E.TXT)がオープンできません．{LF}";
  EXPECT_BYTES(r.console,
               sj(reading("A.DEF") + "{ESC}[3;2H{CR}{ESC}[0;37m" + failed + kAbortPrompt + failed +
                  kAbortPrompt + "{ESC}[0;37m{BEL}" + kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

// The section has two lines, "hello" and an empty one, and a third line feed follows them. No key
// is given, since /PRINT_MSG does not bring up the start prompt.
TEST(ConsolePrintPort, PrintMsgOnTheConsoleEndsLinesWithALoneLineFeed) {
  Scratch s;
  s.write_def("A.DEF", u8"/PRINT_MSG\nhello\n\n/END\n");
  RunResult r = s.run({"/PCON", "A.DEF"});
  EXPECT_BYTES(r.console, sj(reading("A.DEF") + "hello{LF}{LF}{LF}" + kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

// After EXE the run is taken up again from the hand-off files: the label file, the script itself
// and then the environment file are read, and work goes on with the line after EXE. The label
// file's message has four dots where the others have three, so it is spelled out here instead of
// using the helper.
TEST(ConsoleHandoff, TheResumedRunShowsItsReadingMessages) {
  Scratch s;
  s.write_def("A.DEF", u8":TOP\nSET X=1\nEXE true\nBEL\n");
  RunResult r = s.run({"A.DEF"});
  EXPECT_BYTES(r.console, sj(reading("A.DEF") + "reading(mok_label.$$$)....{ESC}[K{CR}" +
                             reading("A.DEF") + reading("mok_env.$$$") + "{BEL}" + kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

TEST(ConsoleLauncher, AnEngineThatCannotRunIsNamedWithItsCommandLine) {
  Scratch s;
  std::string bin = s.path("bin");
  // Only the launcher is copied, and PATH points nowhere, so the engine can be found neither
  // beside it nor by search. 127 is the code shells use for a command that is not found.
  ASSERT_EQ(
      system(("mkdir -p '" + bin + "' && cp '" + build_dir() + "/mok' '" + bin + "/'").c_str()), 0);
  RunResult r = s.run_program(bin + "/mok", {"A.DEF", "/M"}, "", {{"PATH", "/nonexistent"}});
  EXPECT_BYTES(r.console,
               sj("[mok_ovl " + std::string(kLaunchMarker) + " A.DEF /M]が実行できません．{LF}"));
  EXPECT_EQ(r.exit_code, 127);
}

}  // namespace

namespace {

// If mok kept its own bytes in a buffer while a program ran, the program's output would come
// before the bell. COM returns to the same run, so no reading messages follow it, while EXE goes
// through the hand-off. A program that cannot be started is reported, but the script still resumes
// and ends with 0.
TEST(ConsoleOrder, ProgramOutputStandsWhereItWasWritten) {
  struct Case {
    const char* name;
    const char8_t* def;
    std::string console;
  };
  const Case cases[] = {
      {"com", u8"BEL\nCOM printf X\nCLS\n", reading("A.DEF") + "{BEL}X{ESC}[2J" + kFinished},
      {"exe program that cannot run", u8"EXE nosuchprogram_x\nBEL\n",
       reading("A.DEF") + "[ nosuchprogram_x]が実行できません．{LF}" +
           "reading(mok_label.$$$)....{ESC}[K{CR}" + reading("A.DEF") + reading("mok_env.$$$") +
           "{BEL}" + kFinished},
      {"exe", u8"BEL\nEXE printf P\nCLS\n",
       reading("A.DEF") + "{BEL}P" + "reading(mok_label.$$$)....{ESC}[K{CR}" + reading("A.DEF") +
           reading("mok_env.$$$") + "{ESC}[2J" + kFinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    RunResult r = s.run({"A.DEF"});
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_EQ(r.exit_code, 0);
  }
}

// With the print port on the console, printer bytes and messages share one stream, which makes
// their order visible: the job's first codes follow the printing message, and its last code comes
// after the closing message. The section is left without /END, so the end of the file closes it.
TEST(ConsolePrintPort, AJobOnTheConsoleSendsItsEndCodeAfterTheClosingMessage) {
  Scratch s;
  s.write_def("A.DEF", u8"/PRINT_DATA\n");
  RunResult r = s.run({"/PCON", "A.DEF"}, "\r");
  EXPECT_BYTES(
      after_prompt(r.console),
      sj(std::string(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}{x11}{ESC}T20") + kFinished + "{ESC}A"));
  EXPECT_EQ(r.exit_code, 0);
}

// The bell comes before the screen clear, so the header's commands run before the line that
// follows the label format.
TEST(ConsoleProgress, HeaderFileIsReadWithItsMessage) {
  Scratch s;
  s.write_def("A.DEF", u8"/PAGE_FORMAT\nヘッダ=HEAD.DEF\n/END\n/LABEL_FORMAT=1\n/END\nCLS\n");
  s.write_def("HEAD.DEF", u8"BEL\n");
  RunResult r = s.run({"A.DEF"});
  EXPECT_BYTES(r.console, sj(reading("A.DEF") + reading("HEAD.DEF") + "{BEL}{ESC}[2J" + kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

// The line end itself takes one of the 78 bytes, which leaves 77 blanks.
TEST(ConsoleProgress, AnEmptyDataLineIsEchoedAsItsLineEnd) {
  Scratch s;
  s.write_def("A.DEF", u8"/PRINT_DATA\n\n/END\n");
  RunResult r = s.run({"A.DEF"}, "\r");
  EXPECT_BYTES(after_prompt(r.console),
               sj(" <<< 印刷中(A.DEF) >>{ESC}[K{LF}" + data_echo("{LF}" + blanks(77)) + kFinished));
}

}  // namespace

namespace {

TEST(ConsoleErrors, ArgumentErrorsPromptAndEndTheRunWithoutAnErrorFile) {
  std::vector<std::string> eleven;
  // Eleven names are one more than the limit of ten. None of the files exists, but as the run ends
  // on the count, no message about opening them may appear.
  for (int i = 0; i < 11; ++i) eleven.push_back(std::string("F") + std::to_string(i) + ".DEF");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string console;
    int exit_code;  // files left out of the run are no success
  };
  const Case cases[] = {
      {"empty /P", {"/P", "X.DEF"}, std::string(" /P オプションエラー．{LF}") + kAbortPrompt, 0},
      {"empty -e", {"/M", "-e"}, std::string(" /E オプションエラー．{LF}") + kAbortPrompt, 0},
      {"eleven files", eleven, std::string("印刷(定義)ﾌｧｲﾙは 10 個まで設定可．{LF}") + kAbortPrompt,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    // The "c" answers the prompt, but the run ends all the same: no reading or closing message
    // follows.
    RunResult r = s.run(c.args, "c");
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_FALSE(s.exists("mok_err.$$$"));
  }
}

// :X and :x are the same label. It is a finding the user can pass over, so after "c" the script
// goes on to its bell.
TEST(ConsoleErrors, DuplicateLabelFoundByLabelChecking) {
  Scratch s;
  s.write_def("A.DEF", u8"CHK_LABEL\n:X\n:x\nBEL\n");
  RunResult r = s.run({"A.DEF"}, "c");
  EXPECT_BYTES(r.console,
               sj(reading("A.DEF") + " label checking...{ESC}[K" +
                  "ラベル名(:X)が重複しています．{LF}" + kAbortPrompt + "{BEL}" + kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace

namespace {

// On the command line these arguments would end the run. On an include line the usage or the error
// is shown and B.DEF is read after it, even when the prompt is answered with "a", and the exit
// code stays 0.
TEST(ConsoleUsage, ArgumentsOfAnIncludeLineDoNotEndTheRun) {
  struct Case {
    const char* name;
    const char8_t* def;
    const char* keys;
    std::string console;
  };
  const Case cases[] = {
      {"usage", u8"/INCLUDE_FILE=B.DEF /?\nBEL\n", "",
       reading("A.DEF") + kUsage + reading("B.DEF") + "{BEL}" + kFinished},
      {"option error answered with abort", u8"/INCLUDE_FILE=B.DEF /P\nBEL\n", "a",
       reading("A.DEF") + " /P オプションエラー．{LF}" + kAbortPrompt + reading("B.DEF") + "{BEL}" +
           kFinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    s.write_def("B.DEF", u8"");
    RunResult r = s.run({"A.DEF"}, c.keys);
    EXPECT_BYTES(r.console, sj(c.console));
    EXPECT_EQ(r.exit_code, 0);
  }
}

}  // namespace
