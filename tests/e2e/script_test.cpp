// Script lines through the real launcher: variables, commands, conditions and jumps.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/launch.h"
#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/script_fixture.h"

namespace {

using Script = ScriptRun;

// References look names up without regard to case, and SET stores its value upper-cased, so Abc
// comes back as ABC. A value ends at the first blank: SET A=1 2 keeps 1. The last case expects
// neither a bell nor exit code 0, because a SET without an equals sign stops the script before
// BEL.
TEST_F(Script, VariablesAndReferences) {
  run_cases({
      {"set and reference", "SET name=Abc\nSHOW [%name%] %NAME%\n", "", "[[ABC] ABC]{LF}", 0},
      {"only word 1 counts", "SET A=1 2\nSHOW %a%\n", "", "[1]{LF}", 0},
      {"replace keeps the value", "SET A=1\nSET a=two\nSHOW %A%\n", "", "[TWO]{LF}", 0},
      {"empty value", "SET E=\nSHOW x%E%y\n", "", "[xy]{LF}", 0},
      {"undefined is empty", "SHOW x%NOT_DEFINED_ANYWHERE%y\n", "", "[xy]{LF}", 0},
      {"escapes and comment", "SHOW '100\\% a\\;b' ; dropped\n", "", "[100% a;b]{LF}", 0},
      {"open reference keeps its name", "SHOW %Open\n", "", "[Open]{LF}", 0},
      {"value set by a reference", "SET A=x\nSET B=%A%y\nSHOW %B%\n", "", "[XY]{LF}", 0},
      {"SET without equals ends the run", "SET NAME\nBEL\n", "", "", 1},
  });
}

TEST_F(Script, LongWordIsCutToTheEntry) {
  RunResult r = run_def("SET V=" + std::string(200, 'a') + "\nSHOW %V%\n");
  // The 200 letters come back as 77 upper-case A's. With V= in front, the stored text is 79 bytes
  // long, so the room for a value shrinks as its name grows.
  EXPECT_BYTES(r.console, sj("[{77*x41}]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Script, EnvironmentIsReadOnlyAndUpperCasedInItsFirstWord) {
  // This must be set before run_def, which hands env to the launcher. The fixture is rebuilt for
  // each test, so the entry does not reach other tests.
  env["MOK_TEST_WORDS"] = "lower case words";
  RunResult r = run_def("SHOW %mok_test_words%\nSET MOK_TEST_WORDS=mine\nSHOW %MOK_TEST_WORDS%\n");
  // The first line finds the environment's value and raises its first word alone. After the SET,
  // the script's own value hides the environment's.
  EXPECT_BYTES(r.console, sj("[LOWER case words]{LF}[MINE]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

// BEL, CLS and EXIT match as prefixes, so BELL, CLSX and EXITNOW act like the short words. Ending
// through EXIT gives exit code 1, while running off the end of the script gives 0.
TEST_F(Script, BellScreenAndExit) {
  run_cases({
      {"BEL and CLS", "BEL\nCLS\n", "", "{BEL}{ESC}[2J", 0},
      {"prefix without blank", "BELL\nCLSX\n", "", "{BEL}{ESC}[2J", 0},
      {"lower case command word", "bel\ncls\n", "", "{BEL}{ESC}[2J", 0},
      {"EXIT ends the run", "BEL\nEXIT\nBEL\n", "", "{BEL}", 1},
      {"EXITNOW ends the run", "EXITNOW\nBEL\n", "", "", 1},
      {"EXIT with words", "EXIT now please\nBEL\n", "", "", 1},
  });
}

TEST_F(Script, BellAndClearAreSentUnderM) {
  RunResult r = run_def("BEL\nCLS\n", "", {"/M"});
  EXPECT_BYTES(r.console, sj("{BEL}{ESC}[2J"));
}

TEST_F(Script, ScreenSequencesWithoutM) {
  // The empty list replaces the default /M, so the reading and closing messages frame the expected
  // bytes.
  RunResult r = run_def(
      "LOCATE 10,5\nCOLOR 3,R\nCOLOR 2\nCOLOR D,D\nDEFCOLOR 6,H\nCOLOR D,D\nCOLOR 1,u\n", "", {});
  // LOCATE takes column then row, but the sequence carries row then column: 10,5 becomes 5;10. A
  // colour digit n is sent as 30+n, so 3,R gives 7;33. D,D sends the default pair, at first 0;37.
  // DEFCOLOR 6,H sends 1;36 at once and makes it the default, which is why the second D,D repeats
  // it.
  EXPECT_BYTES(r.console, sj("reading(A.DEF)...{ESC}[K{CR}"
                             "{ESC}[5;10H"
                             "{ESC}[7;33m"
                             "{ESC}[0;32m"
                             "{ESC}[0;37m"
                             "{ESC}[1;36m"
                             "{ESC}[1;36m"
                             "{ESC}[4;31m"
                             " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Script, ScreenSequencesAreSilentUnderM) {
  RunResult r = run_def("LOCATE 10,5\nCOLOR 3,R\nDEFCOLOR 6,H\nBEL\n", "", {"/M"});
  // The trailing BEL shows that the script ran through the silent lines to its end.
  EXPECT_BYTES(r.console, sj("{BEL}"));
}

// A bare SET or GOTO is tried as a program, fails and prompts, so those cases need the key c to go
// on. A program's own status is dropped: exit 3 still leaves the launcher at 0. The comment-line
// case ends in BEL to prove that the lines before it were passed over.
TEST_F(Script, ProgramsAndComments) {
  run_cases({
      {"COM keeps the rest of the line", "COM SHOW a  b\n", "", "[a b]{LF}", 0},
      {"COM with a lower-case program", "COM echo hi\n", "", "hi{LF}", 0},
      {"a line run as a program", "SHOW run me\n", "", "[run me]{LF}", 0},
      {"SET alone is a program", "SET\n", "c",
       "[SET]が実行できません．{LF}"
       "{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}",
       0},
      {"GOTO alone is a program", "GOTO\n", "c",
       "[GOTO]が実行できません．{LF}"
       "{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}",
       0},
      {"program exit status is its own", "COM exit 3\nBEL\n", "", "{BEL}", 0},
      {"comment lines do nothing",
       ":label\n[x]\n]y\n* star\n# hash\n.dot\n日本語\n{brace\nNON\n\n   \nBEL\n", "", "{BEL}", 0},
  });
}

TEST_F(Script, ProgramThatCannotRunIsReported) {
  const std::string msg = "[NO_SUCH_PROGRAM_X arg]が実行できません．{LF}";
  // The key x answers neither choice, so the prompt is sent a second time before c continues.
  RunResult r = run_def("NO_SUCH_PROGRAM_X arg\nBEL\n", "xc");
  EXPECT_BYTES(r.console, sj(msg + kAbortPrompt + kAbortPrompt + "{BEL}"));
  EXPECT_EQ(r.exit_code, 0);
  r = run_def("COM NO_SUCH_PROGRAM_X\nBEL\n", "a");
  // For COM, the reported text is what follows the command word, including its leading blank. The
  // key a then ends the run before BEL, with exit code 1.
  EXPECT_BYTES(r.console,
               sj(std::string("[ NO_SUCH_PROGRAM_X]が実行できません．{LF}") + kAbortPrompt));
  EXPECT_EQ(r.exit_code, 1);
}

// The left side of == names a variable without percent signs. NOTE==1 is consumed as a negation,
// and X==1 is then false because X is unset, so BEL runs. A variable set to nothing equals an
// empty right side, but an undefined one does not. In the tenth-word case IF is word 1 and g is
// word 10, so h, the eleventh, keeps its case.
TEST_F(Script, OneLineConditions) {
  run_cases({
      {"equal runs the command", "SET A=1\nIF A==1 BEL\nIF A==2 CLS\n", "", "{BEL}", 0},
      {"both sides upper-cased", "SET K=yes\nIF k==Yes SHOW ok\n", "", "[OK]{LF}", 0},
      {"NOT", "SET A=1\nIF NOT A==2 SHOW not2\nIF NOT A==1 SHOW not1\n", "", "[NOT2]{LF}", 0},
      {"a word starting with NOT negates", "IF NOTE==1 X==1 BEL\n", "", "{BEL}", 0},
      {"unknown condition fails", "IF WHATEVER BEL\nIF NOT WHATEVER CLS\n", "", "{ESC}[2J", 0},
      {"empty value against set and undefined",
       "SET X=\nIF X== SHOW set\nIF UNDEFINED_Q== SHOW undefined\n", "", "[SET]{LF}", 0},
      {"no command after the condition", "SET A=1\nIF A==1\nBEL\n", "", "{BEL}", 0},
      {"NOT alone runs nothing", "IF NOT\nBEL\n", "", "{BEL}", 0},
      {"nested IF", "SET A=1\nSET B=2\nIF A==1 IF B==2 BEL\nIF A==1 IF B==3 CLS\n", "", "{BEL}", 0},
      {"command is upper-cased up to the tenth word", "SET A=1\nIF A==1 SHOW a b c d e f g h\n", "",
       "[A B C D E F G h]{LF}", 0},
      {"IF runs EXIT", "SET A=1\nIF A==1 EXIT\nBEL\n", "", "", 1},
  });
}

TEST_F(Script, ExistCondition) {
  s.write_raw("DATA.TXT", "line one\r\n");
  RunResult r = run_def(
      "IF EXIST DATA.TXT TYPE DATA.TXT\n"
      "IF EXIST data.txt SHOW lower\n"
      "IF EXIST MISSING.TXT SHOW missing\n"
      "IF NOT EXIST MISSING.TXT SHOW nomissing\n"
      "IF NOT EXIST DATA.TXT SHOW nodata\n"
      "IF EXIST\n"
      "/IF NOT EXIST\n"
      "SHOW block\n"
      "/ENDIF\n");
  // Words on an IF line are upper-cased, which lets data.txt find DATA.TXT and prints LOWER. The
  // SHOW inside the block is an ordinary line, so block stays lower case. EXIST without a name
  // counts as false: the plain IF does nothing and the negated /IF opens its block.
  EXPECT_BYTES(r.console, sj("line one{LF}[LOWER]{LF}[NOMISSING]{LF}[block]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Script, BlockConditionsNestAndSkip) {
  RunResult r = run_def(
      "SET A=1\n"
      "/IF A==1\n"
      "SHOW a\n"
      "/IF A==2\n"
      "SHOW b\n"
      "/ELSE\n"
      "SHOW c\n"
      "/ENDIF\n"
      "/ELSE\n"
      "SHOW d\n"
      "/ENDIF\n"
      "/IF A==2\n"
      "SHOW e\n"
      "/IF A==1\n"
      "SHOW f\n"
      "/ELSE\n"
      "SHOW g\n"
      "/ENDIF\n"
      "SHOW h\n"
      "/ELSE\n"
      "SHOW i\n"
      "/ENDIF\n"
      "/else\n"
      "/endif\n"
      "SHOW j\n");
  // In the first block, a and c are taken and the outer /ELSE drops d. In the second, the inner
  // /IF is true but lies in a skipped part, so f and g stay hidden, and its /ELSE must not be
  // taken for the outer one, which leads to i. The stray /else and /endif have no open block and
  // change nothing, so j prints.
  EXPECT_BYTES(r.console, sj("[a]{LF}[c]{LF}[i]{LF}[j]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Script, SkippedBlockRunsNoCommand) {
  // Each skipped line would leave a trace if it ran: EXIT an exit code of 1, BEL a byte, SET a
  // value between the brackets, and GOTO a missing-label message.
  RunResult r =
      run_def("/IF UNSET_ANYWHERE==1\nEXIT\nBEL\nSET A=1\nGOTO NOWHERE\n/ENDIF\nSHOW %A%\n");
  EXPECT_BYTES(r.console, sj("[]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Script, TwentyLevelsAtMost) {
  std::string def = "SET A=1\n";
  for (int i = 0; i < 20; ++i) def += "/IF A==1\n";
  def += "/IF A==2\n";  // the 21st level is not pushed
  // As the 21st /IF was dropped, this /ENDIF closes the 20th level and leaves 19 open.
  def += "SHOW inner\n/ENDIF\nSHOW after20\n";
  for (int i = 0; i < 19; ++i) def += "/ENDIF\n";
  // The 19 /ENDIF lines have closed everything, so this /ELSE is ignored and out prints. Were one
  // level still open, it would hide the line.
  def += "/ELSE\nSHOW out\n";
  // 19 levels true, the 20th false: the dropped 21st does not hide the 20th.
  for (int i = 0; i < 19; ++i) def += "/IF A==1\n";
  // The /ENDIF here closes the false 20th level, not the dropped one, so back prints under 19 true
  // levels.
  def += "/IF A==2\n/IF A==1\nSHOW hidden\n/ENDIF\nSHOW back\n";
  for (int i = 0; i < 19; ++i) def += "/ENDIF\n";
  RunResult r = run_def(def);
  EXPECT_BYTES(r.console, sj("[inner]{LF}[after20]{LF}[out]{LF}[back]{LF}"));
}

// GOTO puts a colon before its word, so GOTO :L searches for ::L. The loop starts with N undefined
// and adds one X per pass until XXX matches on the third. With two labels, the second is used if
// the first cannot be found, whatever their order in the file. Continuing after a missing label
// goes on with the line below the GOTO.
TEST_F(Script, Jumps) {
  run_cases({
      {"forward", "GOTO FWD\nSHOW skipped\n:FWD\nSHOW here\n", "", "[here]{LF}", 0},
      {"lower-case label", "GOTO fwd\nSHOW skipped\n:Fwd\nSHOW here\n", "", "[here]{LF}", 0},
      {"backward loop", ":LOOP\nSET N=%N%x\nIF N==XXX GOTO DONE\nGOTO LOOP\n:DONE\nSHOW %N%\n", "",
       "[XXX]{LF}", 0},
      {"alternate label", "GOTO NOPE ALT\nSHOW skipped\n:ALT\nSHOW alt\n", "", "[alt]{LF}", 0},
      {"first label wins over the alternate", "GOTO B A\n:A\nSHOW a\nEXIT\n:B\nSHOW b\n", "",
       "[b]{LF}", 0},
      {"missing label, continue", "GOTO NOWHERE\nSHOW after\n", "c",
       "ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}{CR}<<< 中止[A] / 続行[C] "
       ">>>{LF}{BEL}"
       "[after]{LF}",
       0},
      {"missing label, abort", "GOTO NOWHERE\nSHOW after\n", "a",
       "ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}{CR}<<< 中止[A] / 続行[C] "
       ">>>{LF}{BEL}",
       1},
      {"a colon in the label doubles it", "GOTO :L\n:L\nSHOW l\n", "c",
       "ファイル(A.DEF)にラベル(::L)が見つかりません．{LF}{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}"
       "[l]{LF}",
       0},
      {"an earlier alternate does not redirect a later jump",
       "GOTO ONE ALT\n:ONE\nGOTO NOWHERE\nSHOW after\nEXIT\n:ALT\nSHOW alt\n", "c",
       "ファイル(A.DEF)にラベル(:NOWHERE)が見つかりません．{LF}{CR}<<< 中止[A] / 続行[C] "
       ">>>{LF}{BEL}"
       "[after]{LF}",
       1},
  });
}

// Labels are compared without regard to case, so :MENU and :menu clash. The check happens when
// CHK_LABEL runs, before later lines: aborting there keeps SHOW no from printing.
TEST_F(Script, LabelChecking) {
  run_cases({
      {"duplicate reported once, first kept",
       "CHK_LABEL\nGOTO MENU\n:MENU\nSHOW first\nEXIT\n:menu\nSHOW second\n", "c",
       "ラベル名(:MENU)が重複しています．{LF}{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}[first]{LF}", 1},
      {"duplicate, abort", "CHK_LABEL\nSHOW no\n:X\n:X\n", "a",
       "ラベル名(:X)が重複しています．{LF}{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}", 1},
      // A label line with more than its label is found through the table only.
      {"forward jump through the table",
       "CHK_LABEL\nGOTO FWD\nSHOW skipped\n:FWD extra\nSHOW here\n", "", "[here]{LF}", 0},
      {"reading resumes after CHK_LABEL", "SHOW before\nCHK_LABEL\nSHOW after\n", "",
       "[before]{LF}[after]{LF}", 0},
  });
}

TEST_F(Script, LabelCheckingMessageWithoutM) {
  RunResult r = run_def("CHK_LABEL\n", "", {});
  EXPECT_BYTES(r.console, sj("reading(A.DEF)...{ESC}[K{CR} label checking...{ESC}[K"
                             " <<< MOK.EXE を終了しました．>>>{ESC}[K{BEL}{LF}"));
}

TEST_F(Script, OptionAddsADefinitionFile) {
  s.write_def("B.DEF", "SHOW b\n");
  RunResult r = run_def("OPTION B.DEF\nSHOW a\n");
  // The added file is read after the current one ends, so a comes before b although OPTION stands
  // first.
  EXPECT_BYTES(r.console, sj("[a]{LF}[b]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Script, OptionHelpEndsTheRun) {
  RunResult r = run_def("OPTION /?\nSHOW no\n");
  EXPECT_BYTES(r.console, sj(kUsage));
  EXPECT_EQ(r.exit_code, 1);
}

TEST_F(Script, ExeLeavesTheCommandForTheLauncher) {
  s.write_def("A.DEF", "SET V=1\nEXE echo hi\nSHOW no\n");
  // The engine is started directly here, so that the files it leaves at EXE can be read before a
  // launcher acts on them. The command keeps the blank after EXE, and the empty console shows that
  // neither echo nor the later SHOW ran.
  RunResult r = s.run_engine({kLaunchMarker, "/M", "A.DEF"}, "", env);
  EXPECT_BYTES(s.read("mok_prg.$$$"), " echo hi");
  EXPECT_BYTES(s.read("mok_err.$$$"), "1");
  EXPECT_BYTES(r.console, "");
}

// The resumed engine starts with no open block: the /ELSE part after an EXE is taken too.
TEST_F(Script, ExeInsideABlockResumesWithNoOpenBlock) {
  RunResult r = run_def("SET A=1\n/IF A==1\nEXE SHOW exe\nSHOW then\n/ELSE\nSHOW else\n/ENDIF\n");
  size_t exe = r.console.find("[exe]\n");
  size_t then = r.console.find("[then]\n");
  size_t other = r.console.find("[else]\n");
  // These checks must come before the order comparisons: npos is the largest size_t, so a missing
  // text could otherwise pass as coming last.
  ASSERT_NE(exe, std::string::npos) << show(r.console);
  ASSERT_NE(then, std::string::npos) << show(r.console);
  ASSERT_NE(other, std::string::npos) << show(r.console);
  EXPECT_LT(exe, then);
  EXPECT_LT(then, other);
  EXPECT_EQ(r.exit_code, 0);
}

// The menu example: choice 1 asks for a start number and a count and prints that many labels;
// ESC then ends the menu.
TEST_F(Script, MenuExamplePrintsTheLabelsAskedFor) {
  // Binary mode copies the example byte for byte. Opening is not checked: a missing example would
  // be copied as an empty definition.
  std::ifstream source(source_dir() + "/examples/menu.def", std::ios::binary);
  s.write_raw("MENU.DEF", std::string(std::istreambuf_iterator<char>(source), {}));
  RunResult r = s.run({"/M", "MENU.DEF"},
                      "1"
                      "100\r"
                      "3\r"
                      "x"
                      "\x1b",
                      env);
  EXPECT_EQ(r.exit_code, 0);
  // Start 100 and count 3 give 100 to 102, each padded to five digits.
  EXPECT_BYTES(s.read("MENU_DAT.TXT"), "00100,ITEM-00100\n00101,ITEM-00101\n00102,ITEM-00102\n");
  // The printer's bytes are searched for the middle number alone, so the label layout is not
  // pinned here.
  EXPECT_NE(s.printer().find("00101"), std::string::npos);
}

}  // namespace
