// Inputs that are no regular file: a FIFO or a device named as a definition or include file is
// refused at once instead of waiting for a writer or reading for ever; standard input and the
// user's own pipes are read. And a resume whose position lies past 2 GiB resumes once.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "shared/launch.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

std::string mok() {
  const std::string quote = "'";
  return quote + build_dir() + "/mok'";
}

TEST(OddInputs, FifosAndDevicesAreRefusedPipesOfTheUserRead) {
  struct Case {
    const char* name;
    std::string line;  // run by /bin/sh in the folder (bash where it says so)
    int exit_code;
    std::string console;  // a part the console must hold, in the notation of sj()
    std::string printed;  // the printer's bytes
  };
  const std::string job = "printf '/PRINT_MSG\\r\\npiped\\r\\n/END\\r\\n'";
  const Case cases[] = {
      {"a FIFO as the definition file", "mkfifo F.DEF; exec " + mok() + " /M F.DEF", 1,
       "印刷(定義)ﾌｧｲﾙ(F.DEF)がオープンできません．", ""},
      {"a FIFO as an include", "mkfifo F.DEF; exec " + mok() + " /M INC.DEF", 1,
       "印刷(定義)ﾌｧｲﾙ(F.DEF)がオープンできません．", ""},
      {"a FIFO that a writer holds open",
       "mkfifo F.DEF; exec 3<>F.DEF; exec " + mok() + " /M F.DEF", 1,
       "印刷(定義)ﾌｧｲﾙ(F.DEF)がオープンできません．", ""},
      {"/dev/zero as the definition file", "exec " + mok() + " /M /dev/zero", 1,
       "印刷(定義)ﾌｧｲﾙ(/dev/zero)がオープンできません．", ""},
      {"/dev/zero as an include", "exec " + mok() + " /M ZERO.DEF", 1,
       "印刷(定義)ﾌｧｲﾙ(/dev/zero)がオープンできません．", ""},
      // Found as a file that cannot be opened, as a missing one is.
      {"a FIFO checked", "mkfifo F.DEF; exec " + mok() + " --check F.DEF", 1,
       "F.DEF: 印刷(定義)ﾌｧｲﾙ(F.DEF)がオープンできません．", ""},
      // The CSV file is upper-cased as every first word is, then found whatever its case.
      {"a FIFO as the CSV file", "mkfifo F.CSV; exec " + mok() + " /M CSV.DEF", 1,
       "CSVﾌｧｲﾙ(F.CSV)がオープンできません．", ""},
      {"/dev/zero as the CSV file", "exec " + mok() + " /M ZEROCSV.DEF", 1,
       "CSVﾌｧｲﾙ(/DEV/ZERO)がオープンできません．", ""},
      {"standard input", job + " | " + mok() + " /M /dev/stdin", 0, "", "piped\r\n"},
      {"a pipe of the user's own",
       "exec bash -c \"exec " + mok() + " /M /dev/fd/3 3< <(" + job + ")\"", 0, "", "piped\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch s;
    s.write_def("INC.DEF", "/INCLUDE_FILE=F.DEF\n");
    s.write_def("ZERO.DEF", "/INCLUDE_FILE=/dev/zero\n");
    s.write_def("CSV.DEF", u8"/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n/PRINT_CSV=F.CSV\n");
    s.write_def("ZEROCSV.DEF", u8"/LABEL_FORMAT=\n文字=(1,1)標準[1]\n/END\n/PRINT_CSV=/dev/zero\n");
    RunResult r = run_shell(s, c.line);
    EXPECT_EQ(r.exit_code, c.exit_code) << show(r.console) << r.errors;
    EXPECT_NE(r.console.find(sj(c.console)), std::string::npos) << show(r.console);
    EXPECT_BYTES(s.printer(), c.printed);
  }
}

// A definition file of `head`, zeros (a hole), then `tail` at `at`.
void write_far_tail(Scratch& s, const std::string& head, off_t at, const std::string& tail) {
  int fd = ::open(s.path("BIG.DEF").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), at), static_cast<ssize_t>(tail.size()));
  ::close(fd);
}

// The EXE line lies past 2 GiB: the position of /S, of the hand-off and of the resume keep all
// 64 bits, so the resumed run goes on after the line, once. (Cut to 32 bits, a position reads
// as negative: the run starts from the top, reads its way back to the EXE line, and again.)
TEST(OddInputs, AResumePastTwoGibibytesResumesOnce) {
  Scratch s;
  const off_t at = (off_t{1} << 31) + 100;
  write_far_tail(s, "/PRINT_MSG\r\ntop\r\n/END\r\n", at,
                 "EXE true\r\n/PRINT_MSG\r\nafter\r\n/END\r\n");
  // The run starts at the position (/S as a user may type it): the saved variables it lacks are
  // reported, and reading goes on there.
  RunResult r = s.run({"/M", "/ENUL", std::string("/S") + std::to_string(at), "BIG.DEF"});
  EXPECT_EQ(r.exit_code, 0) << show(r.console);
  EXPECT_BYTES(s.printer(), "after\r\n");
}

// A label past 2 GiB taken from the saved table, then a hand-off: the table and the
// re-invocation line hold the whole offsets (2147483754 and, after the 10 bytes of the EXE
// line, 2147483764).
TEST(OddInputs, HandOffPositionsPastTwoGibibytesAreWhole) {
  Scratch s;
  const off_t at = (off_t{1} << 31) + 100;
  write_far_tail(s, "", at, ":FAR\r\nEXE true\r\n");
  s.write_raw("mok_label.$$$", ":FAR\r\n2147483754\r\n");  // the line after :FAR
  RunResult r = s.run_engine({kLaunchMarker, "/M", ":FAR", "BIG.DEF"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_BYTES(s.read("mok_tmp.$$$"),
               std::string("mok_ovl ") + kLaunchMarker + " /S2147483764 BIG.DEF");
  EXPECT_BYTES(s.read("mok_label.$$$"), ":FAR\r\n2147483754\r\n");
}

}  // namespace
