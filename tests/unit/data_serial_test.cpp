// Serial numbers: the /SERIAL keys, the counter per label and per record, its printed form, and
// the counter file kept between runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/counter_file.h"
#include "engine/data/serial.h"
#include "tests/unit/platform_test_util.h"
#include "tests/unit/sjis_literal.h"

using platform_test::read_file;
using platform_test::TempDir;
using platform_test::write_file;

namespace {

// Each row feeds one line to serial_key_line and checks the outcome together with the whole
// settings struct. In the rows that are refused the expected fields are the defaults (start 1,
// step 1, width 0, per label, empty save name), so a bad line has to leave the settings as they
// were. Blank lines count as kTaken and change nothing.
TEST(SerialKeys, KeysAndValues) {
  // The numeric rows sit on both sides of the 32-bit limits: 2147483647 is taken and 2147483648 is
  // refused rather than wrapped. Width takes 0 to 20 without a sign, so "+3" is a bad width
  // although "+2" is a good step. Blanks around a value are dropped, but a blank before the equals
  // sign makes the key unknown.
  const struct {
    const char* line;  // UTF-8
    SerialLine result;
    int32_t start, step;
    int width;
    SerialUnit unit;
    const char* save;
  } cases[] = {
      {"開始=100", SerialLine::kTaken, 100, 1, 0, SerialUnit::kLabel, ""},
      {"  増分= -5  ", SerialLine::kTaken, 1, -5, 0, SerialUnit::kLabel, ""},
      {"増分=+2", SerialLine::kTaken, 1, 2, 0, SerialUnit::kLabel, ""},
      {"増分=0", SerialLine::kTaken, 1, 0, 0, SerialUnit::kLabel, ""},
      {"開始=-2147483648", SerialLine::kTaken, -2147483647 - 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=2147483647", SerialLine::kTaken, 2147483647, 1, 0, SerialUnit::kLabel, ""},
      {"桁数=6", SerialLine::kTaken, 1, 1, 6, SerialUnit::kLabel, ""},
      {"桁数=0", SerialLine::kTaken, 1, 1, 0, SerialUnit::kLabel, ""},
      {"桁数=20", SerialLine::kTaken, 1, 1, 20, SerialUnit::kLabel, ""},
      {"単位=レコード", SerialLine::kTaken, 1, 1, 0, SerialUnit::kRecord, ""},
      {"単位=ラベル", SerialLine::kTaken, 1, 1, 0, SerialUnit::kLabel, ""},
      {"保存=count.txt", SerialLine::kTaken, 1, 1, 0, SerialUnit::kLabel, "count.txt"},
      {"保存= 連番.dat ", SerialLine::kTaken, 1, 1, 0, SerialUnit::kLabel, "連番.dat"},
      {"", SerialLine::kTaken, 1, 1, 0, SerialUnit::kLabel, ""},
      {"   ", SerialLine::kTaken, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=abc", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=12a", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=1 2", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=2147483648", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=-2147483649", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=99999999999", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=-", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始=１", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"増分=1.5", SerialLine::kBadNumber, 1, 1, 0, SerialUnit::kLabel, ""},
      {"桁数=-1", SerialLine::kBadWidth, 1, 1, 0, SerialUnit::kLabel, ""},
      {"桁数=+3", SerialLine::kBadWidth, 1, 1, 0, SerialUnit::kLabel, ""},
      {"桁数=21", SerialLine::kBadWidth, 1, 1, 0, SerialUnit::kLabel, ""},
      {"桁数=", SerialLine::kBadWidth, 1, 1, 0, SerialUnit::kLabel, ""},
      {"単位=枚", SerialLine::kBadUnit, 1, 1, 0, SerialUnit::kLabel, ""},
      {"単位=", SerialLine::kBadUnit, 1, 1, 0, SerialUnit::kLabel, ""},
      {"単位=ラベルレコード", SerialLine::kBadUnit, 1, 1, 0, SerialUnit::kLabel, ""},
      {"保存=", SerialLine::kBadName, 1, 1, 0, SerialUnit::kLabel, ""},
      {"保存=   ", SerialLine::kBadName, 1, 1, 0, SerialUnit::kLabel, ""},
      {"色=赤", SerialLine::kUnknownKey, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始 =1", SerialLine::kUnknownKey, 1, 1, 0, SerialUnit::kLabel, ""},
      {"開始", SerialLine::kUnknownKey, 1, 1, 0, SerialUnit::kLabel, ""},
      {"START=1", SerialLine::kUnknownKey, 1, 1, 0, SerialUnit::kLabel, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Fresh settings for each row, so a value taken by one row cannot hide a field that the next
    // row fails to set or wrongly changes.
    SerialSettings settings;
    // The parser works on Shift_JIS bytes, so the UTF-8 literal is converted first. A full-width
    // digit then arrives as a double-byte character and not as an ASCII digit, which is why that
    // row expects kBadNumber.
    EXPECT_EQ(serial_key_line(utf8_to_sjis(c.line).c_str(), settings), c.result);
    EXPECT_EQ(settings.start, c.start);
    EXPECT_EQ(settings.step, c.step);
    EXPECT_EQ(settings.width, c.width);
    EXPECT_EQ(settings.unit, c.unit);
    // The stored name stays in Shift_JIS, so the expected text goes through the same conversion
    // before the two are compared.
    EXPECT_EQ(std::string(settings.save_name), utf8_to_sjis(c.save));
  }
}

// The limit is counted in bytes of the value, without the key: 80 bytes are taken whole and 81 are
// refused, not cut.
TEST(SerialKeys, NamesUpToEightyBytes) {
  SerialSettings settings;
  const std::string key = utf8_to_sjis("保存=");
  EXPECT_EQ(serial_key_line((key + std::string(80, 'n')).c_str(), settings), SerialLine::kTaken);
  EXPECT_EQ(std::string(settings.save_name), std::string(80, 'n'));
  EXPECT_EQ(serial_key_line((key + std::string(81, 'm')).c_str(), settings), SerialLine::kBadName);
  // Still the n's of the first call: a name that is too long must not overwrite, even in part, the
  // one already stored.
  EXPECT_EQ(std::string(settings.save_name), std::string(80, 'n'));
}

// The width is a minimum that includes the minus sign: -7 in width 3 gives "-07", two digits and
// the sign. A number longer than its width is printed in full, as with -1234 in width 3, and width
// 0 means no padding. The last row goes beyond 32 bits, since the counter is 64 bits wide.
TEST(SerialFormat, ZeroPaddingAndSigns) {
  const struct {
    int64_t value;
    int width;
    const char* text;
  } cases[] = {
      {7, 3, "007"},
      {-7, 3, "-07"},
      {1234, 3, "1234"},
      {0, 0, "0"},
      {-5, 0, "-5"},
      {5, 1, "5"},
      {-123, 5, "-0123"},
      {-1234, 3, "-1234"},
      {0, 4, "0000"},
      {42, 20, "00000000000000000042"},
      {100, 3, "100"},
      {-2147483648LL, 0, "-2147483648"},
      {9000000000LL, 12, "009000000000"},
  };
  for (const auto& c : cases) {
    char out[kSerialTextSize];
    const size_t n = format_serial(c.value, c.width, out, sizeof out);
    // The text is built from the returned length, so this also checks that the length counts
    // exactly the printed characters, sign and padding included.
    EXPECT_EQ(std::string(out, n), c.text) << c.value << " in " << c.width;
  }
}

// The numbers that the labels of records with these copy counts show.
std::vector<int64_t> labels_of(SerialSettings settings, const std::vector<int>& copies) {
  SerialCounter counter;
  // Starts from the settings' own start value, as a run without a saved number would. The third
  // argument is what decides the first number; the saved-number test below passes a different one.
  start_serial(counter, settings, settings.start);
  std::vector<int64_t> shown;
  for (int n : copies) {
    // Called once for each record before its labels, even when the record has no copies. In
    // per-record mode this call moves the number on, so copies {1, 0, 1} show 1 and 3: the empty
    // record used up 2.
    serial_record(counter);
    for (int i = 0; i < n; ++i) shown.push_back(serial_label(counter));
  }
  return shown;
}

// The same copy counts {2, 1, 3} run in both units to show the difference: per label the number
// moves with every copy and reaches 6, per record the copies share one number and it reaches 3.
TEST(SerialCounter, PerLabelAndPerRecord) {
  SerialSettings per_label;
  SerialSettings per_record;
  per_record.unit = SerialUnit::kRecord;
  SerialSettings down;
  down.start = 10;
  down.step = -3;
  // Copied after start and step are set, so the two descending cases differ in their unit alone.
  // From 10 by -3 the numbers are 10, 7, 4, 1, -2, passing through zero without a stop.
  SerialSettings down_records = down;
  down_records.unit = SerialUnit::kRecord;
  const struct {
    const char* what;
    SerialSettings settings;
    std::vector<int> copies;
    std::vector<int64_t> shown;
  } cases[] = {
      {"per label, copies count", per_label, {2, 1, 3}, {1, 2, 3, 4, 5, 6}},
      {"per record, copies share", per_record, {2, 1, 3}, {1, 1, 2, 3, 3, 3}},
      {"negative step per label", down, {1, 1, 1, 1, 1}, {10, 7, 4, 1, -2}},
      {"negative step per record", down_records, {2, 2, 1}, {10, 10, 7, 7, 4}},
      {"a record of no copies takes its number", per_record, {1, 0, 1}, {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(labels_of(c.settings, c.copies), c.shown);
  }
}

// The counter has two positions: the number for the next label composed, and kept, the number to
// save for the next run. Composing moves the first, and serial_printed brings kept up to it.
TEST(SerialCounter, OnlyPrintedLabelsMoveTheSavedNumber) {
  SerialSettings settings;
  settings.start = 100;
  settings.step = 5;
  SerialCounter counter;
  // The number from the file takes the place of settings.start, so 100 plays no part here; the
  // step of 5 still applies.
  start_serial(counter, settings, 40);  // a counter file kept 40
  EXPECT_EQ(counter.kept, 40);
  // These labels show 40, 45 and 50. Printing them sets kept to 55, the first number not yet used,
  // and not to 50, so a later run does not repeat the last label.
  for (int i = 0; i < 3; ++i) serial_label(counter);
  serial_printed(counter);  // a row of three went out
  EXPECT_EQ(counter.kept, 55);
  for (int i = 0; i < 2; ++i) serial_label(counter);  // composed, never printed
  // The two labels composed here took 55 and 60, yet kept stays at 55. A run that ended now would
  // give those numbers out again, because no paper carries them.
  EXPECT_EQ(counter.kept, 55);
  // Composing goes on after 60 whether or not the earlier labels were printed.
  EXPECT_EQ(serial_label(counter), 65);
}

// Folder entries, without . and ..
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  // The iterator gives entries in no fixed order, so the callers compare the result with a list of
  // one name. Another list would need sorting first.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  return names;
}

// Uses lstat, so a symbolic link at this path would be reported with its own mode and not with
// that of its target.
mode_t mode_of(const std::string& path) {
  struct stat st;
  EXPECT_EQ(lstat(path.c_str(), &st), 0);
  // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type, so
  // the result compares directly with 0600.
  return st.st_mode & 07777;
}

TEST(CounterFile, KeptAcrossTwoRuns) {
  TempDir dir;
  const std::string name = dir.path("count.dat");
  // An unlikely value, so the check after the open shows that a file without a number leaves the
  // caller's start value alone.
  int64_t next = 99;
  {
    CounterFile file;
    // The file does not exist yet. Opening creates it empty with mode 0600 and reports kNoNumber,
    // which still leaves it open for writing.
    EXPECT_EQ(open_counter_file(name.c_str(), file, next), CounterStatus::kNoNumber);
    EXPECT_EQ(next, 99);
    EXPECT_EQ(mode_of(name), 0600u);
    EXPECT_EQ(read_file(name), "");
    // For a write, kRead is the success status.
    EXPECT_EQ(write_counter_file(file, 21), CounterStatus::kRead);
    close_counter_file(file);
  }
  EXPECT_EQ(read_file(name), "21\n");
  EXPECT_EQ(mode_of(name), 0600u);
  // Writing puts a new file under the old name, so this makes sure that no helper file is left in
  // the folder.
  EXPECT_EQ(entries(dir.dir()), std::vector<std::string>{"count.dat"});
  {
    CounterFile file;
    EXPECT_EQ(open_counter_file(name.c_str(), file, next), CounterStatus::kRead);
    EXPECT_EQ(next, 21);
    EXPECT_EQ(write_counter_file(file, -4), CounterStatus::kRead);
    // A second write through the same open file must replace the first one: the file ends as "-9"
    // alone, not "-4" followed by "-9".
    EXPECT_EQ(write_counter_file(file, -9), CounterStatus::kRead);
    close_counter_file(file);
  }
  EXPECT_EQ(read_file(name), "-9\n");
  EXPECT_EQ(entries(dir.dir()), std::vector<std::string>{"count.dat"});
}

// One number with optional sign and surrounding blanks or line ends is accepted, up to both 64-bit
// limits. One past the upper limit is bad content, not a wrapped value. Empty or blank content
// counts as no number, while a second number or 70 blanks before a digit is bad.
TEST(CounterFile, ContentOfTheFile) {
  const struct {
    std::string content;
    CounterStatus status;
    int64_t next;
  } cases[] = {
      {"42\n", CounterStatus::kRead, 42},
      {"  -42\r\n", CounterStatus::kRead, -42},
      {"+7", CounterStatus::kRead, 7},
      {"9223372036854775807\n", CounterStatus::kRead, 9223372036854775807LL},
      {"-9223372036854775808\n", CounterStatus::kRead, -9223372036854775807LL - 1},
      {"", CounterStatus::kNoNumber, 0},
      {" \r\n", CounterStatus::kNoNumber, 0},
      {"9223372036854775808\n", CounterStatus::kBadContent, 0},
      {"abc\n", CounterStatus::kBadContent, 0},
      {"12 34\n", CounterStatus::kBadContent, 0},
      {"12\n13\n", CounterStatus::kBadContent, 0},
      {"-\n", CounterStatus::kBadContent, 0},
      {std::string(70, ' ') + "5", CounterStatus::kBadContent, 0},
  };
  TempDir dir;
  const std::string name = dir.path("n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    write_file(name, c.content);
    CounterFile file;
    // Set to 0 for each row, so the rows without a usable number also check that next is left
    // untouched.
    int64_t next = 0;
    EXPECT_EQ(open_counter_file(name.c_str(), file, next), c.status);
    EXPECT_EQ(next, c.next);
    // The file stays open in the two cases where the run may go on and write a number later. With
    // bad content it must be closed, so the descriptor is negative.
    EXPECT_EQ(file.fd >= 0,
              c.status == CounterStatus::kRead || c.status == CounterStatus::kNoNumber);
    // Releases the lock before the next row opens the same name; otherwise that row would get
    // kBusy.
    close_counter_file(file);
  }
}

TEST(CounterFile, ASecondRunIsRefusedWhileTheFirstHoldsIt) {
  TempDir dir;
  const std::string name = dir.path("count");
  write_file(name, "5\n");
  CounterFile first;
  CounterFile second;
  int64_t next = 0;
  ASSERT_EQ(open_counter_file(name.c_str(), first, next), CounterStatus::kRead);
  // Both opens are in one process, so the lock has to belong to the open file and not to the
  // process.
  EXPECT_EQ(open_counter_file(name.c_str(), second, next), CounterStatus::kBusy);
  // The lock moves to the new file that bears the name.
  ASSERT_EQ(write_counter_file(first, 6), CounterStatus::kRead);
  EXPECT_EQ(open_counter_file(name.c_str(), second, next), CounterStatus::kBusy);
  // Another process is refused too.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CounterFile other;
    int64_t n = 0;
    // The answer travels back as the exit status, 0 for kBusy. _exit ends the child here, without
    // running the exit handlers it inherited or going on into the rest of the test.
    _exit(open_counter_file(name.c_str(), other, n) == CounterStatus::kBusy ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended normally, so WIFEXITED is tested first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close_counter_file(first);
  // Closing the first one frees the name, and the second run then reads 6, the number written by
  // the first, not the original 5.
  EXPECT_EQ(open_counter_file(name.c_str(), second, next), CounterStatus::kRead);
  EXPECT_EQ(next, 6);
  close_counter_file(second);
}

TEST(CounterFile, LinksOthersFilesAndDevicesAreRefused) {
  TempDir dir;
  const std::string target = dir.path("target");
  write_file(target, "5\n");
  const std::string link = dir.path("link");
  // The target holds a valid number, so an open that followed the link would succeed and give 5.
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const std::string fifo = dir.path("fifo");
  // Opening a FIFO for reading normally waits for a writer, and none exists here. The refusal
  // therefore has to come without waiting, or the test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.path("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string dangling = dir.path("dangling");
  // Points at a name that does not exist. A creating open that followed it would make that file,
  // which the check after the loop rules out.
  ASSERT_EQ(symlink(dir.path("nothing").c_str(), dangling.c_str()), 0);
  for (const std::string& name : {link, fifo, folder, dangling}) {
    SCOPED_TRACE(name);
    CounterFile file;
    int64_t next = 0;
    EXPECT_EQ(open_counter_file(name.c_str(), file, next), CounterStatus::kRefused);
    EXPECT_EQ(file.fd, -1);
  }
  EXPECT_EQ(read_file(target), "5\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path("nothing")));

  // A file of another user (only root can make one).
  const std::string others = dir.path("others");
  write_file(others, "5\n");
  // Only root may give a file away, so for other users the test ends here as skipped; the checks
  // above have already run by then. Any owner other than the caller would serve.
  if (geteuid() != 0 || chown(others.c_str(), 65534, 65534) != 0)
    GTEST_SKIP() << "a file of another user needs root";
  CounterFile file;
  int64_t next = 0;
  EXPECT_EQ(open_counter_file(others.c_str(), file, next), CounterStatus::kRefused);
}

}  // namespace
