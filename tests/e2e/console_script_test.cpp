// Console and echo-port bytes of script commands, keyboard prompts and /ECHO sections, with and
// without /M, on the console, on the printer and in files.
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

namespace {

struct Case {
  const char* name;
  const char8_t* def;   // A.DEF
  const char* keys;     // typed
  bool quiet;           // run with /M
  const char* console;  // between the reading message and the closing message (or all with /M)
  const char* out;      // OUT.TXT afterwards, "-" when it must not exist
  const char* printer;  // what the printer received
};

// Normal runs: the reading message, the output, the closing message; with /M the output alone.
std::string whole_console(const Case& c) {
  if (c.quiet) return sj(c.console);
  return sj(std::string(kReading) + c.console + kFinished);
}

class ConsoleScript : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleScript, WritesTheExactBytes) {
  const Case& c = GetParam();
  Scratch s;
  s.write_def("A.DEF", c.def);
  s.write_raw("help.txt", "one\r\ntwo\r\n:END x\r\nthree\r\n");
  std::vector<std::string> args;
  if (c.quiet) args.push_back("/M");
  args.push_back("A.DEF");
  RunResult r = s.run(args, sj(c.keys));
  EXPECT_BYTES(r.console, whole_console(c));
  if (std::string(c.out) == "-") {
    EXPECT_FALSE(s.exists("OUT.TXT"));
  } else {
    EXPECT_BYTES(s.read("OUT.TXT"), sj(c.out));
  }
  EXPECT_BYTES(s.printer(), sj(c.printer));
  EXPECT_EQ(r.exit_code, 0);
}

const Case kCases[] = {
    // Screen control: BEL and CLS are written under /M, cursor and colours are not.
    {"BelAndCls", u8"BEL\nCLS\n", "", false, "{BEL}{ESC}[2J", "-", ""},
    {"BelAndClsQuiet", u8"BEL\nCLS\n", "", true, "{BEL}{ESC}[2J", "-", ""},
    {"LocateAndColor", u8"LOCATE 12,3\nCOLOR 1,r\n", "", false, "{ESC}[3;12H{ESC}[7;31m", "-", ""},
    {"LocateAndColorQuiet", u8"LOCATE 12,3\nCOLOR 1,r\nBEL\n", "", true, "{BEL}", "-", ""},
    {"NumbersWithoutRangeCheck", u8"COLOR 12,x\nCOLOR -1,S\nLOCATE +3,-2\nLOCATE 70000,1x\n", "",
     false, "{ESC}[0;42m{ESC}[8;29m{ESC}[-2;3H{ESC}[1;4464H", "-", ""},
    {"DefColorThenColorD", u8"DEFCOLOR 6,b\nCOLOR d,d\nCOLOR 2\n", "", false,
     "{ESC}[5;36m{ESC}[5;36m{ESC}[0;32m", "-", ""},

    // Keyboard prompts on the console: a carriage return and erase (or the indent), the default
    // colours, then the prompt from a carriage return.
    {"PauseAlone", u8"PAUSE\n", "x", false, "", "-", ""},
    {"PausePrompt", u8"PAUSE Hit a key\n", "x", false, "{CR}{ESC}[K{ESC}[0;37m{CR}Hit a key{LF}",
     "-", ""},
    {"PausePromptQuiet", u8"PAUSE Hit a key\n", "x", true, "{CR}{ESC}[K{CR}Hit a key{LF}", "-", ""},
    {"InkeyAfterLocateStartsAtTheFirstColumn", u8"LOCATE 10,5\nINKEY Choose\n", "1", false,
     "{ESC}[5;10H{CR}{ESC}[10C{ESC}[0;37m{CR}Choose{LF}", "-", ""},
    {"InputAfterLocate", u8"LOCATE 10,5\nINPUT Name?\n", "ab{CR}", false,
     "{ESC}[5;10H{CR}{ESC}[10C{ESC}[0;37mName?ab{CR}", "-", ""},
    {"SectionEndClearsTheIndent", u8"LOCATE 10,5\n/PRINT_MSG\n/END\nINPUT q\n", "z{CR}", false,
     "{ESC}[5;10H{CR}{ESC}[K{ESC}[0;37mqz{CR}", "-", ""},
    {"InputQuietKeepsTheIndent", u8"LOCATE 4,1\nINPUT Q\n", "z{CR}", true, "{CR}{ESC}[4CQz{CR}",
     "-", ""},
    {"InputEchoAndBackspace", u8"INPUT\n", "ab{BS}c{ESC}", false, "ab{BS} {BS}c{ESC}", "-", ""},
    {"PromptInDefaultColours", u8"DEFCOLOR 2,h\nCOLOR 5,u\nPAUSE go\n", "x", false,
     "{ESC}[1;32m{ESC}[4;35m{CR}{ESC}[K{ESC}[1;32m{CR}go{LF}", "-", ""},

    // Prompts on other ports: the text up to the lone ">" (its blank included), line ends as
    // 13 10; the colours still go to the console.
    {"PauseToFile", u8"PAUSE Hello > OUT.TXT\n", "x", false, "{ESC}[0;37m",
     "{CR}{ESC}[K{CR}Hello {CRLF}", ""},
    {"PauseToFileQuiet", u8"PAUSE Hello > OUT.TXT\n", "x", true, "", "{CR}{ESC}[K{CR}Hello {CRLF}",
     ""},
    {"InputToPrinterAfterLocate", u8"LOCATE 5,2\nINPUT Name: > PRN\n", "ab{CR}", false,
     "{ESC}[2;5H{ESC}[0;37mab{CR}", "-", "{CR}{ESC}[5CName: "},
    {"InkeyToPrinter", u8"INKEY Key > prn\n", "k", false, "{ESC}[0;37m", "-",
     "{CR}{ESC}[K{CR}Key {CRLF}"},
    {"GreaterSignJoinedIsText", u8"PAUSE a>b\n", "x", false, "{CR}{ESC}[K{ESC}[0;37m{CR}a>b{LF}",
     "-", ""},

    // /ECHO sections: position and colours on the console, lines on the echo port.
    {"EchoOnConsole", u8"/ECHO 3,4\nline one\n\n/END\n", "", false,
     "{ESC}[4;3H{CR}{ESC}[0;37m{ESC}[3Cline one{LF}{LF}", "-", ""},
    {"EchoOnConsoleQuiet", u8"/ECHO 3,4\nline one\n\n/END\n", "", true, "{ESC}[3Cline one{LF}{LF}",
     "-", ""},
    {"EchoToPrinter", u8"/ECHO 2,1 > PRN\nab\n/END\n", "", false, "{ESC}[1;2H{CR}{ESC}[0;37m", "-",
     "{ESC}[2Cab{CRLF}"},
    {"ComFailureIsReported", u8"COM nosuchprogram_x\nBEL\n", "c", false,
     "[ nosuchprogram_x]が実行できません．{LF}{CR}<<< 中止[A] / 続行[C] >>>{LF}{BEL}{BEL}", "-",
     ""},
    {"EchoToFile", u8"/ECHO 3,4 > OUT.TXT\nline one\n\n/END\n", "", false,
     "{ESC}[4;3H{CR}{ESC}[0;37m", "{ESC}[3Cline one{CRLF}{CRLF}", ""},
    {"EchoToFileQuiet", u8"/ECHO 3,4 > OUT.TXT\nline one\n\n/END\n", "", true, "",
     "{ESC}[3Cline one{CRLF}{CRLF}", ""},
    {"EchoWithoutPosition", u8"/ECHO\n  two  ;comment\n/END\n", "", false, "  two{LF}", "-", ""},
    {"EchoCommentOnlyLineGetsTheIndent", u8"/ECHO 2,1\n;only a comment\n/END\n", "", false,
     "{ESC}[1;2H{CR}{ESC}[0;37m{ESC}[2C{LF}", "-", ""},
    {"EchoColoursResetAtEnd", u8"/ECHO 1,1,4,h\nx\n/END\nBEL\n", "", false,
     "{ESC}[1;1H{CR}{ESC}[1;34m{ESC}[1Cx{LF}{ESC}[0;37m{BEL}", "-", ""},
    {"EchoEscapedEnd", u8"/ECHO\n\\/END of it\n/END\n", "", false, "/END of it{LF}", "-", ""},

    // The end of an /ECHO section leaves its port open under its name: TYPE opens that port
    // afresh; the next /ECHO or keyboard command goes back to the console.
    {"TypeAfterEchoToFile", u8"/ECHO > OUT.TXT\na\n/END\nTYPE help.txt 1 1\n", "", false, "",
     "one{CRLF}", ""},
    {"EchoAfterEchoToFile", u8"/ECHO > OUT.TXT\na\n/END\n/ECHO\nb\n/END\n", "", false, "b{LF}",
     "a{CRLF}", ""},
    {"PauseAfterEchoToFile", u8"/ECHO > OUT.TXT\na\n/END\nPAUSE\nINKEY k\n", "xy", false,
     "{CR}{ESC}[K{ESC}[0;37m{CR}k{LF}", "a{CRLF}", ""},

    // The colour reset at /END follows the state left by COLOR and DEFCOLOR.
    {"ColorResetAtEndOfPrintMsg", u8"COLOR 2,H\n/PRINT_MSG\nx\n/END\n", "", false,
     "{ESC}[1;32m{ESC}[0;37m", "-", "x{CRLF}"},
    {"DefColorResetAtEnd", u8"DEFCOLOR 3,u\n/PRINT_MSG\n/END\n", "", false,
     "{ESC}[4;33m{ESC}[4;33m", "-", ""},
    {"NoResetAfterNormalColour", u8"COLOR 7,n\n/PRINT_MSG\n/END\n", "", false, "{ESC}[0;37m", "-",
     ""},

    // TYPE: the file's lines on the echo port, line ends as the console writes them.
    {"TypeWholeFile", u8"TYPE help.txt\n", "", false, "one{LF}two{LF}:END x{LF}three{LF}", "-", ""},
    {"TypeRangeQuiet", u8"TYPE help.txt 2 2\n", "", true, "two{LF}", "-", ""},
    {"TypeUpToLabel", u8"TYPE help.txt 0 :end\n", "", false, "one{LF}two{LF}", "-", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleScript, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
