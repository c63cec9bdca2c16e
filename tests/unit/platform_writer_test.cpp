// Writing ports and files as DOS text streams.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "gtest/gtest.h"
#include "platform/console.h"
#include "platform/textstream.h"
#include "tests/unit/platform_test_util.h"

using platform_test::read_file;
using platform_test::StdoutCatcher;
using platform_test::TempDir;
using platform_test::write_file;

namespace {

// Sets an environment variable for the life of the object.
class EnvSet {
 public:
  // The old value is copied into old_ before the change, because the pointer from getenv need not
  // survive setenv. A null value removes the variable, and had_ keeps "was not set" apart from
  // "was set to an empty string".
  EnvSet(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  // Two of these in one test are undone in reverse order of declaration, so each puts back what it
  // found.
  ~EnvSet() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

// The result of close is the result of the job, so a failure met after opening has to come back
// through close. A false alone does not tell a failed opening from a failed write.
bool write_job(const char* port, const std::string& bytes) {
  TextWriter writer;
  if (!writer.open(port)) return false;
  writer.write(bytes.data(), bytes.size());
  return writer.close();
}

TEST(TextWriter, FilesGetCrLfAndAreEmptiedAtEachOpening) {
  TempDir tmp;
  std::string path = tmp.path("out.txt");
  // \x0a is the same byte as \n, so four of the seven bytes gain a 13 and the file holds eleven.
  ASSERT_TRUE(write_job(path.c_str(), std::string("a\nb\x1b\n\n\x0a", 7)));
  EXPECT_EQ(read_file(path), std::string("a\r\nb\x1b\r\n\r\n\r\n"));
  // The second job is shorter than the first, so anything left of the first would show after the
  // "c".
  ASSERT_TRUE(write_job(path.c_str(), "c"));
  EXPECT_EQ(read_file(path), "c");
  // A carriage return already there is a byte like any other.
  ASSERT_TRUE(write_job(path.c_str(), "d\r\n\r"));
  EXPECT_EQ(read_file(path), "d\r\r\n\r");
}

// Short and long writes, single bytes and reserved room, mixed at random across many buffers:
// the file holds every byte in order, each 10 as 13 10, as writing them one by one would give.
TEST(TextWriter, EveryWayOfWritingKeepsTheBytesAndTheirLineEnds) {
  // The seed is fixed and the numbers are cut down with %, not with a distribution, so a failing
  // sequence comes again at the next run.
  std::mt19937 random(20011231);
  TempDir tmp;
  const std::string path = tmp.path("mixed.txt");
  TextWriter writer;
  ASSERT_TRUE(writer.open(path.c_str()));
  std::string want;
  // Keeps want in step with the file: it must get the same bytes as each write() or put(), in the
  // same order.
  auto expect = [&](const std::string& bytes) {
    for (char c : bytes) {
      if (c == 10) want += '\r';
      want += c;
    }
  };
  // About one byte in eight is made a line feed. The random ones may be 10 as well, which does no
  // harm because expect looks at the bytes themselves.
  auto chunk = [&](size_t n) {
    std::string bytes;
    for (size_t i = 0; i < n; ++i) bytes += random() % 8 == 0 ? '\n' : static_cast<char>(random());
    return bytes;
  };
  // want counts the added 13s too, so the loop ends once the file should hold at least five
  // buffers.
  while (want.size() < 5 * TextWriter::kBufferSize) {
    switch (random() % 4) {
      case 0: {  // a printer code or its parameter
        const std::string bytes = chunk(random() % 30);
        writer.write(bytes.data(), bytes.size());
        expect(bytes);
        break;
      }
      case 1: {  // a long run
        const std::string bytes = chunk(random() % 70000);
        writer.write(bytes.data(), bytes.size());
        expect(bytes);
        break;
      }
      case 2: {
        const std::string bytes = chunk(1);
        writer.put(bytes[0]);
        expect(bytes);
        break;
      }
      default: {  // graphics bytes straight into the buffer, never 10
        const size_t n = random() % 600;
        // When reserve returns null, nothing is written and want stays as it is; the turn is
        // simply passed over.
        if (char* room = writer.reserve(n)) {
          // k runs from 0 to n, so a commit of less than was reserved, or of nothing, is tried
          // too.
          const size_t k = n == 0 ? 0 : random() % (n + 1);
          std::string bytes;
          // 11 plus 0 to 244 gives 11 to 255. A 10 must not occur here, because committed bytes go
          // to the file without a 13 being added.
          for (size_t i = 0; i < k; ++i) bytes += static_cast<char>(11 + random() % 245);
          std::copy(bytes.begin(), bytes.end(), room);
          writer.commit(k);
          want += bytes;
        }
        break;
      }
    }
  }
  ASSERT_TRUE(writer.close());
  const std::string got = read_file(path);
  ASSERT_EQ(got.size(), want.size());
  // Compared inside EXPECT_TRUE, so a mismatch does not print both binary texts whole.
  EXPECT_TRUE(got == want);
}

TEST(TextWriter, LargeWritesKeepEveryByte) {
  TempDir tmp;
  std::string path = tmp.path("big.txt");
  std::string in, want;
  for (int i = 0; i < 20000; ++i) {
    // The values run from 0 to 250, zero bytes and carriage returns included. 10 comes up 80 times
    // in 20000, so the file should hold 20080 bytes.
    char c = static_cast<char>(i % 251);
    in += c;
    if (c == 10) want += '\r';
    want += c;
  }
  TextWriter writer;
  ASSERT_TRUE(writer.open(path.c_str()));
  // Seven bytes first, so that the long write starts in a buffer that is already partly filled.
  writer.write(in.data(), 7);
  writer.write(in.data() + 7, in.size() - 7);
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(read_file(path), want);
}

TEST(TextWriter, LineEndsAroundTheBufferEdge) {
  TempDir tmp;
  std::string path = tmp.path("edge.txt");
  // The lengths move both line ends over the edge byte by byte. With one byte less than a buffer,
  // the first 13 is the buffer's last byte and its 10 starts the next; with three less, the same
  // happens to the second pair.
  for (size_t before = TextWriter::kBufferSize - 8; before <= TextWriter::kBufferSize + 4;
       ++before) {
    std::string text(before, 'a');
    ASSERT_TRUE(write_job(path.c_str(), text + "\n\nb"));
    EXPECT_EQ(read_file(path), text + "\r\n\r\nb") << before;
  }
}

TEST(TextWriter, BytesPutOneByOneAroundTheBufferEdge) {
  TempDir tmp;
  std::string path = tmp.path("put.txt");
  for (size_t before = TextWriter::kBufferSize - 3; before <= TextWriter::kBufferSize + 1;
       ++before) {
    TextWriter writer;
    ASSERT_TRUE(writer.open(path.c_str()));
    std::string want;
    for (size_t i = 0; i < before + 4; ++i) {
      // Line feeds go in at before and before + 2 with a letter between them. With before one less
      // than the buffer size, the first pair is split by the edge.
      char c = i == before || i == before + 2 ? '\n' : static_cast<char>('a' + i % 26);
      writer.put(c);
      if (c == '\n') want += '\r';
      want += c;
    }
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(read_file(path), want) << before;
  }
}

TEST(TextWriter, PutsPrintfAndPut) {
  TempDir tmp;
  std::string path = tmp.path("fmt.txt");
  TextWriter writer;
  ASSERT_TRUE(writer.open(path.c_str()));
  writer.puts("x\n");
  // The precision cuts "abcdef" to "abcd", and 7 is padded to "007".
  writer.printf("%-4.4s|%03d\n", "abcdef", 7);
  writer.put('\n');
  // A formatted result of 3000 characters must arrive uncut.
  std::string long_text(3000, 'L');
  writer.printf("%s", long_text.c_str());
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(read_file(path), "x\r\nabcd|007\r\n\r\n" + long_text);
}

TEST(TextWriter, NewFileByDosNameInAFolderOfOtherCase) {
  TempDir tmp;
  mkdir(tmp.path("Out").c_str(), 0700);
  // The backslash separates folders and OUT must find the existing folder Out, while the new file
  // keeps the letter case it was given.
  ASSERT_TRUE(write_job((tmp.dir() + "\\OUT\\New.TXT").c_str(), "z\n"));
  EXPECT_EQ(read_file(tmp.path("Out/New.TXT")), "z\r\n");
}

TEST(TextWriter, FolderCannotBeOpened) {
  TempDir tmp;
  TextWriter writer;
  EXPECT_FALSE(writer.open(tmp.dir().c_str()));
  EXPECT_FALSE(writer.is_open());
  // After a failed opening there is nothing to close, and that counts as success.
  EXPECT_TRUE(writer.close());
}

TEST(TextWriter, PrinterFileIsAppendedAndCreated) {
  TempDir tmp;
  std::string path = tmp.path("prn.out");
  EnvSet printer("MOK_PRINTER", path.c_str());
  // The first job creates the file and the next two add to it, unlike a file opened by its own
  // name, which is emptied. The three spellings reach the same printer.
  ASSERT_TRUE(write_job("PRN", "job1\n"));
  ASSERT_TRUE(write_job("lpt1", "job2\n"));
  ASSERT_TRUE(write_job("Prn", "\x0c"));
  EXPECT_EQ(read_file(path), "job1\r\njob2\r\n\x0c");
}

TEST(TextWriter, PrinterCommandGetsEachJobAfresh) {
  TempDir tmp;
  std::string log = tmp.path("log");
  // The mark is written once cat has met the end of its input, so one mark after each job shows
  // that each had a command of its own. The log is read right after close, which therefore has to
  // wait for the command to end.
  std::string command = "|cat >> '" + log + "'; echo '<end>' >> '" + log + "'";
  EnvSet printer("MOK_PRINTER", command.c_str());
  ASSERT_TRUE(write_job("PRN", "one\n"));
  ASSERT_TRUE(write_job("PRN", "two\n"));
  EXPECT_EQ(read_file(log), "one\r\n<end>\ntwo\r\n<end>\n");
}

TEST(TextWriter, FailedPrinterCommandIsReportedByClose) {
  // The command takes every byte and then exits with 3, so only its exit status, known at close,
  // tells of the failure.
  EnvSet printer("MOK_PRINTER", "|cat > /dev/null; exit 3");
  EXPECT_FALSE(write_job("PRN", "lost\n"));
}

TEST(TextWriter, DeadPrinterPipeIsAFailedWrite) {
  EnvSet printer("MOK_PRINTER", "|exit 0");
  TextWriter writer;
  ASSERT_TRUE(writer.open("PRN"));
  // The command ends without reading. 32 blocks of 64 KB make 2 MB, more than a pipe holds by
  // default, so a write must fail before close, and the broken pipe's signal must not end the
  // process.
  std::string block(65536, 'x');
  for (int i = 0; i < 32; ++i) writer.write(block.data(), block.size());
  EXPECT_TRUE(writer.failed());
  EXPECT_FALSE(writer.close());
}

TEST(TextWriter, FullDeviceIsAFailedWrite) {
  // On Linux every write to /dev/full fails for want of space. It is tried both as the printer and
  // as a file name.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  EnvSet printer("MOK_PRINTER", "/dev/full");
  EXPECT_FALSE(write_job("PRN", "lost\n"));
  EXPECT_FALSE(write_job("/dev/full", "lost\n"));
}

TEST(TextWriter, PrinterDeviceIsNotTruncated) {
  // A device is opened without O_TRUNC or O_APPEND; /dev/null stands for a printer device.
  EnvSet printer("MOK_PRINTER", "/dev/null");
  EXPECT_TRUE(write_job("PRN", "x\n"));
}

TEST(TextWriter, UnsetPrinterUsesLpOnPath) {
  TempDir tmp;
  std::string lp = tmp.path("lp");
  std::string log = tmp.path("lp.log");
  // This lp logs its arguments first and then its input, so one file shows both the options and
  // the bytes it was given.
  write_file(lp, "#!/bin/sh\necho \"$@\" > '" + log + "'\ncat >> '" + log + "'\n");
  chmod(lp.c_str(), 0755);
  EnvSet printer("MOK_PRINTER", nullptr);
  // The script's folder comes first so that its lp is the one found; the usual folders stay
  // because the script needs cat.
  EnvSet path("PATH", (tmp.dir() + ":/usr/bin:/bin").c_str());
  ASSERT_TRUE(write_job("PRN", "raw\n"));
  EXPECT_EQ(read_file(log), "-s -o raw\nraw\r\n");
}

TEST(TextWriter, UnsetPrinterWithoutLpOrDevice) {
  if (access("/dev/usb/lp0", F_OK) == 0 || access("/dev/lp0", F_OK) == 0)
    GTEST_SKIP() << "this machine has a printer device";
  TempDir tmp;
  EnvSet printer("MOK_PRINTER", nullptr);
  // PATH holds only an empty folder, so there is no lp to find and the opening itself must fail.
  EnvSet path("PATH", tmp.dir().c_str());
  TextWriter writer;
  EXPECT_FALSE(writer.open("PRN"));
}

TEST(TextWriter, ConsoleGetsLoneLineFeedsInOrder) {
  TempDir tmp;
  StdoutCatcher out(tmp.path("stdout"));
  reset_console_state();
  console_puts("<");
  // Nothing is flushed between the three writes, so the job has to share the console's own output
  // order. The line feed gets no 13 here.
  ASSERT_TRUE(write_job("con", "a\nb"));
  console_puts(">\n");
  console_flush();
  EXPECT_EQ(out.text(), "<a\nb>\n");
}

TEST(TextWriter, NulDiscards) {
  TempDir tmp;
  StdoutCatcher out(tmp.path("stdout"));
  EXPECT_TRUE(write_job("NUL", "gone\n"));
  console_flush();
  EXPECT_EQ(out.text(), "");
}

TEST(TextWriter, PrivateFilesAreNewAndNeverFollowLinks) {
  TempDir tmp;
  std::string target = tmp.path("target");
  write_file(target, "keep");
  std::string name = tmp.path("mok_env.$$$");
  ASSERT_EQ(symlink(target.c_str(), name.c_str()), 0);
  TextWriter writer;
  // The link must be replaced by a new file, not written through, or "keep" would be lost.
  ASSERT_TRUE(writer.open_private(name.c_str()));
  writer.puts("SET A=1\n");
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(read_file(target), "keep");
  EXPECT_EQ(read_file(name), "SET A=1\r\n");
  struct stat st;
  // lstat looks at the name itself; stat would follow a link left there and report a regular file.
  ASSERT_EQ(lstat(name.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A file that was only emptied would keep mode 0666, so getting 0600 back shows that the mode
  // does not come from the old file.
  chmod(name.c_str(), 0666);
  ASSERT_TRUE(writer.open_private(name.c_str()));
  ASSERT_TRUE(writer.close());
  ASSERT_EQ(lstat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(read_file(name), "");
}

TEST(DeviceNames, AnyLetterCase) {
  struct Case {
    const char* name;
    bool device;
  } cases[] = {{"CON", true}, {"con", true},   {"Prn", true},      {"lpt1", true},
               {"NUL", true}, {"LPT2", false}, {"CON.TXT", false}, {"CO", false},
               {"", false},   {"PRN ", false}, {"nul:", false}};
  // The whole name has to match: an extension, a trailing space or a colon makes it an ordinary
  // file name.
  for (const Case& c : cases) EXPECT_EQ(is_device_name(c.name), c.device) << c.name;
}

}  // namespace
