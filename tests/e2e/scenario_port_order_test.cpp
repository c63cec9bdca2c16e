// Several ports on the same printer or file: what each writes reaches it in the order written.
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// One run of the launcher on its own A.DEF. The destination is compared as a whole, so lost,
// repeated or swapped bytes fail alike.
struct OrderCase {
  const char* name;
  std::vector<std::string> args;
  std::string def;
  // Relative to the case's folder: prn.out for the printer, otherwise the file that the definition
  // names as a port.
  std::string file;      // where the bytes are looked at
  std::string expected;  // in the notation of sj()
};

TEST(ScenarioPortOrder, EachPortsBytesArriveInTheOrderWritten) {
  // Order includes what an opening discards: in the last case echo1 is written first, yet only msg
  // remains. In the /EPRN case the error ends the run, so r2 is absent and the message stands
  // between r1's label and the closing {ESC}A.
  const std::vector<OrderCase> cases = {
      {"an echo section on the printer, then a message section",
       {"/M", "A.DEF"},
       "/ECHO > PRN\necho1\n/END\n/PRINT_MSG\nmsg\n/END\n",
       "prn.out",
       "echo1{CRLF}msg{CRLF}"},
      {"an echo section on the printer, then a data section and its end code",
       {"/M", "A.DEF"},
       "/PAGE_FORMAT\n横枚数=1\nラベル行数=1\n/END\n/ECHO > PRN\necho1\n/END\n"
       "/PRINT_DATA\nr1\n",
       "prn.out",
       "echo1{CRLF}{x11}{ESC}T20r1{CR}{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}"
       "{CRLF}{CRLF}{CRLF}{ESC}A"},
      {"an error on the printer in the middle of a data section",
       {"/M", "/EPRN", "A.DEF"},
       "/PAGE_FORMAT\n横枚数=1\nラベル行数=1\n/END\n/PRINT_DATA\nr1\n"
       "/INCLUDE_FILE=NONE.DEF\nr2\n/END\n",
       "prn.out",
       "{x11}{ESC}T20r1{CR}{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}{CRLF}{CRLF}{CRLF}"
       "印刷(定義)ﾌｧｲﾙ(NONE.DEF)がオープンできません．{CRLF}{ESC}A"},
      {"a prompt on the printer while a new label format feeds the page",
       {"/M", "A.DEF"},
       "/PAGE_FORMAT\n横枚数=1\nラベル行数=1\nヘッダ=HEAD.DEF\n/END\n/PRINT_DATA\nr1\n/END\n"
       "/LABEL_FORMAT=\n/END\n",
       "prn.out",
       "{x11}{ESC}T20r1{CR}{ESC}T16{ESC}T16{ESC}T20{ESC}T20{CRLF}{CRLF}{CRLF}{CRLF}"
       "{FF}{CR}{ESC}[Kask{SP}"},
      {"an echo section on the printer, then a program that prints",
       {"/M", "A.DEF"},
       "/ECHO > PRN\necho1\n/END\nCOM echo second >>prn.out\n",
       "prn.out",
       "echo1{CRLF}second{LF}"},
      {"an echo file emptied by the print port opened on it",
       {"/M", "A.DEF"},
       "/ECHO > OUT.TXT\necho1\n/END\n/PAGE_FORMAT\nポート=OUT.TXT\n/END\n/PRINT_MSG\nmsg\n/END\n",
       "OUT.TXT",
       "msg{CRLF}"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("A.DEF", c.def);
    // Only the case with ヘッダ=HEAD.DEF names this file; its prompt must land after the form feed.
    s.write_def("HEAD.DEF", "INPUT ask > PRN\n");
    // The keys answer that INPUT, which would otherwise meet the end of input and abort the run.
    // The typed x is not expected on the printer.
    RunResult r = s.run(c.args, "x\r");
    EXPECT_BYTES(s.read(c.file), sj(c.expected));
  }
}

}  // namespace
