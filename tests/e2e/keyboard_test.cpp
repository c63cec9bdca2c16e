// Keyboard commands and TYPE through the real launcher, with keys on standard input.
#include <string>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/script_fixture.h"

namespace {

using Keyboard = ScriptRun;

TEST_F(Keyboard, PauseTakesOneKeyAndEndOfInputEndsTheRun) {
  // A BEL after the command under test shows whether the script went on: when the keys run out,
  // PAUSE ends the run with exit code 1 and no {BEL} appears.
  run_cases({
      {"alone writes nothing and takes a key", "PAUSE\nBEL\n", "x", "{BEL}", 0},
      {"with a prompt", "PAUSE Press a key\n", "x", "{CR}{ESC}[K{CR}Press a key{LF}", 0},
      {"the key is not kept", "SET KEY_CHAR=none\nPAUSE\nSHOW %KEY_CHAR%\n", "q", "[NONE]{LF}", 0},
      {"end of input ends the run", "PAUSE\nBEL\n", "", "", 1},
      {"end of input after a prompt", "PAUSE wait\nBEL\n", "", "{CR}{ESC}[K{CR}wait{LF}", 1},
  });
}

TEST_F(Keyboard, PromptInTheDefaultColoursWithoutM) {
  // With {} as third argument the console also carries kReading and kFinished around the script's
  // output; the tests that call run_def with two arguments do not expect them.
  RunResult r = run_def("PAUSE Press a key\nDEFCOLOR 6,H\nINKEY Key\n", "xy", {});
  // The first prompt is drawn in 0;37. The 1;36 sequence comes twice: right after DEFCOLOR 6,H,
  // then again inside the INKEY prompt once the line is erased.
  EXPECT_BYTES(r.console, sj(std::string(kReading) +
                             "{CR}{ESC}[K{ESC}[0;37m{CR}Press a key{LF}"
                             "{ESC}[1;36m"
                             "{CR}{ESC}[K{ESC}[1;36m{CR}Key{LF}" +
                             kFinished));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Keyboard, InkeySetsCodeAndName) {
  // Letters are upper-cased before both variables are set, so "a" gives 65, not 97. KEY_CHAR holds
  // a name for keys such as escape, and a condition can test it: KEY_CHAR==ESC jumps past "SHOW
  // no".
  run_cases({
      {"letter upper-cased", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", "a", "[65 A]{LF}", 0},
      {"capital", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", "Z", "[90 Z]{LF}", 0},
      {"digit", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", "7", "[55 7]{LF}", 0},
      {"space", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", " ", "[32 SPC]{LF}", 0},
      {"return", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", "\r", "[13 CR]{LF}", 0},
      {"escape", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", "\x1b", "[27 ESC]{LF}", 0},
      {"tab", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", "\t", "[9 TAB]{LF}", 0},
      {"backspace", "INKEY\nSHOW %KEY_CODE% %KEY_CHAR%\n", "\b", "[8 BS]{LF}", 0},
      {"Ctrl-C is a key here", "INKEY\nSHOW %KEY_CODE%\n", "\x03", "[3]{LF}", 0},
      {"condition on the key", "INKEY\nIF KEY_CHAR==ESC GOTO END\nSHOW no\n:END\nSHOW end\n",
       "\x1b", "[end]{LF}", 0},
      {"with a prompt", "INKEY Choose\n", "1", "{CR}{ESC}[K{CR}Choose{LF}", 0},
      {"end of input", "INKEY\nBEL\n", "", "", 1},
  });
}

TEST_F(Keyboard, InkeyOfByteZeroLeavesTheNameEmpty) {
  // The key is built with a length because the literal "\0" would convert to an empty string,
  // which means end of input and not a key.
  RunResult r = run_def("INKEY\nSHOW %KEY_CODE% [%KEY_CHAR%]\n", std::string(1, '\0'));
  EXPECT_BYTES(r.console, sj("[0 []]{LF}"));
}

TEST_F(Keyboard, InputEndsAtAControlKeyAndSetsTheTypedTextItsCodeAndName) {
  const char* show_line = "SHOW [%KEY_STR%] %KEY_CODE% %KEY_CHAR%\n";
  auto def = [&](const char* first) { return std::string(first) + "\n" + show_line; };
  struct Row {
    const char* name;
    std::string def;
    const char* keys;
    const char* console;
    int exit_code;
  };
  // Each text stops at the first control byte, which is echoed and sets KEY_CODE; what follows
  // stays unread, as "cd" does after the tab. Backspace ends the input only while nothing is
  // typed. Otherwise it wipes one byte: "abx", backspace, "c" leaves ABC. Only the first word of
  // KEY_STR is upper-cased, so "abc def" becomes "ABC def".
  const Row rows[] = {
      {"first word upper-cased", def("INPUT Your name"), "abc def\r",
       "{CR}{ESC}[KYour nameabc def{CR}[[ABC def] 13 CR]{LF}", 0},
      {"no prompt", def("INPUT"), "q\r", "q{CR}[[Q] 13 CR]{LF}", 0},
      {"backspace first", def("INPUT"), "\bxyz\r", "{BS}[[] 8 BS]{LF}", 0},
      {"backspace erases one byte", def("INPUT"), "abx\bc\r", "abx{BS} {BS}c{CR}[[ABC] 13 CR]{LF}",
       0},
      // Piped keys are bytes as typed: DEL is text, Ctrl-C a control byte like any other.
      {"DEL is text", def("INPUT"), "ab\x7f\r", "ab{x7F}{CR}[[AB{x7F}] 13 CR]{LF}", 0},
      {"escape ends it", def("INPUT"), "ab\x1b", "ab{ESC}[[AB] 27 ESC]{LF}", 0},
      {"tab ends it", def("INPUT"), "ab\tcd\r", "ab{TAB}[[AB] 9 TAB]{LF}", 0},
      {"end of input ends the run", def("INPUT"), "abc", "abc", 1},
      {"Ctrl-C ends the text", def("INPUT"), "ab\x03", "ab{x03}[[AB] 3]{LF}", 0},
      {"a lone > joined to text is prompt text", def("INPUT a>b"), "\r",
       "{CR}{ESC}[Ka>b{CR}[[] 13 CR]{LF}", 0},
      {"> with no port ends the run", def("INPUT Name >"), "x\r", "", 1},
      {"typed yes in any case", "INPUT\nIF KEY_STR==yes SHOW ok\n", "Yes\r", "Yes{CR}[OK]{LF}", 0},
      {"NOT on the typed text, yes", "INPUT\nIF NOT KEY_STR==YES EXIT\nBEL\n", "yES\r",
       "yES{CR}{BEL}", 0},
      {"NOT on the typed text, no", "INPUT\nIF NOT KEY_STR==YES EXIT\nBEL\n", "no\r", "no{CR}", 1},
      {"a second word is no yes", "INPUT\nIF KEY_STR==YES BEL\n", "yes sir\r", "yes sir{CR}", 0},
      {"a condition upper-cases the prompt", "SET A=1\nIF A==1 INPUT Your name\n", "\r",
       "{CR}{ESC}[KYOUR NAME{CR}", 0},
  };
  for (const Row& row : rows) {
    // Failures in this loop all point at the same lines, so the trace adds the row's name.
    SCOPED_TRACE(row.name);
    RunResult r = run_def(row.def, row.keys);
    EXPECT_BYTES(r.console, sj(row.console));
    EXPECT_EQ(r.exit_code, row.exit_code);
  }
}

TEST_F(Keyboard, InputOfDoubleByteCharacters) {
  // One backspace removes one byte, not one character, so taking back い needs two, and each is
  // echoed as BS, blank, BS.
  RunResult r = run_def("INPUT\nSHOW %KEY_STR%\n", sj("あい{BS}{BS}う{CR}"));
  EXPECT_BYTES(r.console, sj("あい{BS} {BS}{BS} {BS}う{CR}[あう]{LF}"));
}

TEST_F(Keyboard, InputOf1000BytesShowsAllAndKeepsWhatFits) {
  RunResult r =
      run_def("INPUT\nSHOW %KEY_STR%\nINKEY\nSHOW %KEY_CHAR%\n", std::string(1000, 'x') + "\rq");
  // All 1000 bytes are echoed but KEY_STR keeps 71. INKEY then gets the "q", which shows that
  // INPUT consumed the surplus and left none of it for the next command.
  EXPECT_BYTES(r.console, sj("{1000*x78}{CR}[{71*x58}]{LF}[Q]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Keyboard, PromptsToThePrinter) {
  RunResult r = run_def("INPUT Name: > PRN\nSHOW %KEY_STR%\n", "ann\r");
  // Only the prompt is redirected; the typed text is still echoed on the console.
  EXPECT_BYTES(r.console, sj("ann{CR}[ANN]{LF}"));
  EXPECT_BYTES(s.printer(), sj("{CR}{ESC}[KName: "));

  // The printer file is opened for appending, so without emptying it the next check would also see
  // the first prompt.
  s.write_raw("prn.out", "");
  r = run_def("PAUSE Wait here > prn\nINKEY Key > OUT.TXT\n", "xy");
  EXPECT_BYTES(r.console, "");
  // On a port or file the prompt ends in CR LF, where the console gets LF alone. The blank before
  // ">" stays part of the prompt.
  EXPECT_BYTES(s.printer(), sj("{CR}{ESC}[K{CR}Wait here {CRLF}"));
  EXPECT_BYTES(s.read("OUT.TXT"), sj("{CR}{ESC}[K{CR}Key {CRLF}"));
}

TEST_F(Keyboard, EchoPortThatCannotBeOpenedStillReadsTheText) {
  // The "c" answers the abort question and only "q" is typed text. The prompt itself is lost, yet
  // INPUT still reads.
  RunResult r = run_def("INPUT Name > NO_SUCH_DIR/OUT.TXT\nSHOW %KEY_STR%\n", "cq\r");
  EXPECT_BYTES(r.console,
               sj(std::string("ECHOポート(NO_SUCH_DIR/OUT.TXT)がオープンできません．{LF}") +
                  kAbortPrompt + "q{CR}[Q]{LF}"));
  EXPECT_EQ(r.exit_code, 0);
  r = run_def("INPUT Name > NO_SUCH_DIR/OUT.TXT\nSHOW %KEY_STR%\n", "a");
  EXPECT_EQ(r.exit_code, 1);
}

TEST_F(Keyboard, PromptLostOnTheEchoPortIsReported) {
  // /dev/full opens normally but fails on write, so this reaches the write message and not the
  // open one. The "c" continues and the "x" is the key PAUSE waits for.
  RunResult r = run_def("PAUSE hi > /dev/full\nBEL\n", "cx");
  EXPECT_BYTES(r.console, sj(std::string("ECHOポート(/dev/full)に書き込めません．{LF}") +
                             kAbortPrompt + "{BEL}"));
}

TEST_F(Keyboard, PromptsAfterLocate) {
  RunResult r = run_def("LOCATE 10,5\nINPUT Name\nPAUSE Go\n", "a\rx");
  // After LOCATE the move to column 10 takes the place of the erase sequence in both prompts.
  // PAUSE sends another CR before its text, so "Go" starts at the left edge all the same.
  EXPECT_BYTES(r.console, sj("{CR}{ESC}[10CNamea{CR}{CR}{ESC}[10C{CR}Go{LF}"));
}

class TypeFile : public ScriptRun {
 protected:
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the base one has to be called from here.
    ScriptRun::SetUp();
    s.write_raw("HELP.TXT", "one\r\ntwo\r\n:Start here\r\nthree\r\n:End\r\nfour\r\n");
  }
};

TEST_F(TypeFile, RangesAndLabels) {
  // Line numbers include both ends, while label lines given as bounds are left out: "2 3" prints
  // two lines, ":start :end" only "three". In the missing-file rows the first {BEL} belongs to the
  // abort question and the second to the script, so an abort shows one.
  run_cases({
      {"whole file", "TYPE HELP.TXT\n", "",
       "one{LF}two{LF}:START here{LF}three{LF}:END{LF}four{LF}", 0},
      {"lines 2 to 3", "TYPE help.txt 2 3\n", "", "two{LF}:START here{LF}", 0},
      {"from line 5", "TYPE HELP.TXT 5\n", "", ":END{LF}four{LF}", 0},
      {"from 0 to 2", "TYPE HELP.TXT 0 2\n", "", "one{LF}two{LF}", 0},
      {"start after the end prints nothing", "TYPE HELP.TXT 5 3\n", "", "", 0},
      {"negative start prints nothing", "TYPE HELP.TXT -1\n", "", "", 0},
      {"between two labels", "TYPE HELP.TXT :start :end\n", "", "three{LF}", 0},
      {"from a label", "TYPE HELP.TXT :start\n", "", "three{LF}:END{LF}four{LF}", 0},
      {"end label before the start label", "TYPE HELP.TXT :end :start\n", "", "", 0},
      {"line number to a label", "TYPE HELP.TXT 4 :end\n", "", "three{LF}", 0},
      {"label not in the file", "TYPE HELP.TXT :NOPE\n", "", "", 0},
      {"labels compared over their own length", "TYPE HELP.TXT :st :e\n", "", "three{LF}", 0},
      {"one line", "TYPE HELP.TXT 1 1\n", "", "one{LF}", 0},
      {"an end below 0 is the end of the file", "TYPE HELP.TXT 6 -3\n", "", "four{LF}", 0},
      {"a start word that is no number is 0", "TYPE HELP.TXT x 1\n", "", "one{LF}", 0},
      {"missing file, continue", "TYPE MISSING.TXT\nBEL\n", "c",
       "TYPEﾌｧｲﾙ(MISSING.TXT)がオープンできません．{LF}{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}{BEL}",
       0},
      {"missing file, abort", "TYPE MISSING.TXT\nBEL\n", "a",
       "TYPEﾌｧｲﾙ(MISSING.TXT)がオープンできません．{LF}{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}", 1},
  });
}

TEST_F(TypeFile, LastLineWithoutLineEnd) {
  s.write_raw("NOEND.TXT", "a\r\nb");
  RunResult r = run_def("TYPE NOEND.TXT\nBEL\n");
  // No line end is added to the last line, so the BEL follows "b" directly.
  EXPECT_BYTES(r.console, sj("a{LF}b{BEL}"));
}

TEST_F(TypeFile, NameInAnyLetterCase) {
  s.write_raw("lower.txt", "text\n");
  RunResult r = run_def("TYPE Lower.Txt\n");
  EXPECT_BYTES(r.console, sj("text{LF}"));
}

TEST_F(TypeFile, ABinaryFileIsShownUpToCtrlZWithANulEndingItsLine) {
  // The length 10 carries the text past its NUL. "after" is a separate literal because its "a" and
  // "f" would be read as more hex digits of \x1a.
  s.write_raw("BIN.DAT", std::string("AB\0CD\nxy\x81\n", 10) + std::string(300, 'z') + "\n" +
                             "lone\rcr\n\x1a" + "after\n");
  RunResult r = run_def("TYPE BIN.DAT\nTYPE BIN.DAT 3 3\nBEL\n");
  EXPECT_BYTES(r.console, sj("ABxy{x81}{LF}{300*x7A}{LF}lone{CR}cr{LF}"
                             "{255*x7A}{BEL}"));
  EXPECT_EQ(r.exit_code, 0);
}

TEST_F(TypeFile, WritesToTheConsoleAfterARedirectedPrompt) {
  // Every keyboard command leaves the echo port named CON.
  RunResult r = run_def("INKEY > PRN\nTYPE HELP.TXT 1 1\n", "k");
  EXPECT_BYTES(r.console, sj("one{LF}"));
  // Even without a prompt text, a redirected INKEY sends the erase sequence and a line end,
  // whereas on the console it writes nothing.
  EXPECT_BYTES(s.printer(), sj("{CR}{ESC}[K{CR}{CRLF}"));
}

}  // namespace
