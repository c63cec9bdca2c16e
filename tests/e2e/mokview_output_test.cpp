// The preview's output: files replaced only when complete, devices and pipes written in place,
// standard input and output, closed standard descriptors and PDF pages on office paper.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/support.h"

namespace {

using namespace std::string_literals;

// One sheet with a graphics band and an unknown escape (a warning on standard error).
const std::string kSheet =
    "\x11\x1bI0003\xff\xff\x01\x00\x80\x80\r\x1bZ\x0c\x1b"
    "A"s;

// Many sheets of bands that do not compress: some tens of kilobytes of PDF.
std::string noisy_job(int sheets) {
  std::string job = "\x11";
  unsigned v = 12345;
  for (int p = 0; p < sheets; ++p) {
    job += "\x1bI2000";
    for (int i = 0; i < 4000; ++i) {
      v = v * 1103515245u + 12345u;
      const char c = static_cast<char>(v >> 16);
      job += c == '\n' ? "\r\n"s : std::string(1, c);
    }
    job += "\r\x0c";
  }
  return job;
}

bool is_pdf(const std::string& bytes) {
  return bytes.rfind("%PDF-1.4\n", 0) == 0 && bytes.size() > 6 &&
         bytes.substr(bytes.size() - 6) == "%%EOF\n";
}

TEST(MokviewOutput, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  Scratch s;
  s.write_raw("job.prn", noisy_job(20));
  s.write_raw("job.pdf", "the old PDF");
  // The file size limit makes the writes fail part way (EFBIG, the signal ignored).
  RunResult r = run_shell(s, "trap '' XFSZ; ulimit -f 8; exec " + mokview() + " job.prn");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "mokview: cannot write job.pdf: File too large\n");
  EXPECT_EQ(s.read("job.pdf"), "the old PDF");
  EXPECT_EQ(s.files(), (std::vector<std::string>{"job.pdf", "job.prn"}));

  // PNG sheets: those complete stay, the one that failed leaves nothing.
  r = run_shell(s, "trap '' XFSZ; ulimit -f 8; exec " + mokview() + " -o sheet.png job.prn");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.errors.find("mokview: cannot write sheet-"), std::string::npos) << r.errors;
  for (const std::string& name : s.files()) {
    EXPECT_NE(name[0], '.') << name;
    if (name.rfind("sheet-", 0) == 0) {
      EXPECT_EQ(s.read(name).substr(0, 4), "\x89PNG");
    }
  }
}

TEST(MokviewOutput, ADeviceIsWrittenInPlaceAndNeverRemoved) {
  Scratch s;
  s.write_raw("job.prn", kSheet);
  // The same device as /dev/full: every write fails with ENOSPC.
  if (mknod(s.path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (not root?)";
  }
  for (const char* format : {"pdf", "pbm"}) {
    RunResult r = s.run_program(mokview(), {"-q", "-f", format, "-o", "full", "job.prn"});
    EXPECT_EQ(r.exit_code, 1) << format;
    EXPECT_EQ(r.errors, "mokview: cannot write full: No space left on device\n") << format;
    struct stat st;
    ASSERT_EQ(lstat(s.path("full").c_str(), &st), 0) << format;
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 7));
    EXPECT_EQ(s.files(), (std::vector<std::string>{"full", "job.prn"}));
  }
  RunResult r = s.run_program(mokview(), {"-f", "png", "-o", "full", "job.prn"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.errors.rfind("mokview: PNG sheets need a file name; use pdf or pbm for full\n", 0),
            0u);

  // A pipe gets the whole PDF.
  r = run_shell(
      s, "mkfifo pipe && { cat pipe > got.pdf & } && " + mokview() + " -q -o pipe job.prn && wait");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_TRUE(is_pdf(s.read("got.pdf")));
}

TEST(MokviewOutput, ReplacingAFileKeepsLinksAndGivesANewFileMode) {
  Scratch s;
  s.write_raw("job.prn", kSheet);
  s.write_raw("real.pdf", "old");
  ASSERT_EQ(chmod(s.path("real.pdf").c_str(), 0600), 0);
  ASSERT_EQ(symlink("real.pdf", s.path("link.pdf").c_str()), 0);
  RunResult r = run_shell(s, "umask 027; exec " + mokview() + " -q -o link.pdf job.prn");
  EXPECT_EQ(r.exit_code, 0) << r.errors;
  struct stat st;
  ASSERT_EQ(lstat(s.path("link.pdf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_TRUE(is_pdf(s.read("real.pdf")));
  ASSERT_EQ(stat(s.path("real.pdf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"job.prn", "link.pdf", "real.pdf"}));

  r = s.run_program(mokview(), {"-q", "-o", ".", "job.prn"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "mokview: cannot write .: Is a directory\n");
}

TEST(MokviewOutput, DashReadsStandardInputAndWritesTheSamePdfToStandardOutput) {
  Scratch s;
  s.write_raw("job.prn", kSheet);
  RunResult r = s.run_program(mokview(), {"-q", "job.prn"});
  ASSERT_EQ(r.exit_code, 0);
  const std::string pdf = s.read("job.pdf");
  ASSERT_TRUE(is_pdf(pdf));

  // The stream from standard input, the PDF at the sheet's size on standard output.
  r = s.run_program(mokview(), {"-q", "-o", "-", "-"}, kSheet);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.console, pdf);
  r = s.run_program(mokview(), {"-q", "-f", "pbm", "-o", "-", "-"}, kSheet);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.console.rfind("P4\n2176 1320\n", 0), 0u);
  // Without -q the warning about the input, and still the same PDF.
  r = s.run_program(mokview(), {"-o", "-", "-"}, kSheet);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "mokview: warning: 1 unknown escape sequence(s) skipped\n");
  EXPECT_EQ(r.console, pdf);
  EXPECT_EQ(s.files(), (std::vector<std::string>{"job.pdf", "job.prn"}));
}

TEST(MokviewOutput, ClosedStandardDescriptorsLoseNoFileAndNeverTakeThePdf) {
  Scratch s;
  s.write_raw("job.prn", kSheet);
  RunResult r = s.run_program(mokview(), {"-o", "want.pdf", "job.prn"});
  ASSERT_EQ(r.exit_code, 0);
  const std::string pdf = s.read("want.pdf");

  // A closed standard error: the warning goes nowhere, never into the PDF.
  r = run_shell(s, mokview() + " -o got.pdf job.prn 2>&-");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(s.read("got.pdf"), pdf);
  // A closed standard output is no place for the PDF.
  r = run_shell(s, mokview() + " -o - job.prn >&-");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors,
            "mokview: warning: 1 unknown escape sequence(s) skipped\n"
            "mokview: cannot write standard output: Bad file descriptor\n");
  // A closed standard input reads as empty.
  r = run_shell(s, mokview() + " -o in.pdf - <&-");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.errors, "mokview: -: nothing to print\n");
  EXPECT_FALSE(s.exists("in.pdf"));
}

// The default sheet, 2176 x 1320 dots at 160 x 120 dots per inch, is 979.20 x 792.00 points.
TEST(MokviewOutput, PaperKeepsTheSheetsRealSizeOrScalesItDownTurned) {
  struct Case {
    std::vector<std::string> args;
    const char* media_box;
    const char* placement;  // the image's size and position on the page
  };
  const Case cases[] = {
      // Wider than tall and larger than A4 either way: landscape A4 scales it least
      // (595.28 / 792 across the short side).
      {{"--paper=a4"}, "/MediaBox [0 0 841.89 595.28]", "q 735.98 0 0 595.28 0 0.00 cm"},
      {{"--paper=letter"}, "/MediaBox [0 0 792.00 612.00]", "q 756.65 0 0 612.00 0 0.00 cm"},
      // 100 x 50 mm is 630 x 236 dots: true size, at the top left corner of portrait paper.
      {{"--paper=Letter", "-s", "100x50"},
       "/MediaBox [0 0 612.00 792.00]",
       "q 283.50 0 0 141.60 0 650.40 cm"},
      {{"-s", "100x50"}, "/MediaBox [0 0 283.50 141.60]", "q 283.50 0 0 141.60 0 0 cm"},
  };
  Scratch s;
  s.write_raw("job.prn", kSheet + kSheet);
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-q", "-o", "-", "job.prn"});
    RunResult r = s.run_program(mokview(), args);
    EXPECT_EQ(r.exit_code, 0) << c.media_box;
    EXPECT_NE(r.console.find("/Count 2"), std::string::npos);
    // Both pages.
    const size_t box = r.console.find(c.media_box);
    EXPECT_NE(box, std::string::npos) << c.media_box;
    EXPECT_NE(r.console.find(c.media_box, box + 1), std::string::npos) << c.media_box;
    EXPECT_NE(r.console.find(c.placement), std::string::npos) << c.placement;
  }

  RunResult r = s.run_program(mokview(), {"--paper=b5", "job.prn"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.errors.rfind("mokview: unknown paper 'b5' (a4 or letter)\n", 0), 0u);
  r = s.run_program(mokview(), {"--paper=a4", "-f", "png", "job.prn"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.errors.rfind("mokview: --paper is for PDF output\n", 0), 0u);
}

}  // namespace
