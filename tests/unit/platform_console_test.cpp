// The console stream and the keyboard.
#include <ctype.h>
#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "platform/console.h"
#include "tests/unit/platform_test_util.h"
#include "tests/unit/saved_env.h"

using platform_test::StdinSwap;
using platform_test::StdoutCatcher;
using platform_test::TempDir;

namespace {

// The console as a given LC_ALL makes it, started afresh.
class ConsoleTest : public ::testing::Test {
 protected:
  // False when the machine lacks the locale.
  bool use_locale(const char* name) {
    // Probing with newlocale leaves the process's own locale alone, and LC_ALL is set only once
    // the probe succeeds, so a false result leaves the environment as it was.
    locale_t probe = newlocale(LC_ALL_MASK, name, nullptr);
    if (probe == nullptr) return false;
    freelocale(probe);
    locale_.set(name);
    // The order matters: LC_ALL must hold the new name before the old state is dropped and the
    // console starts again, or the codeset would come from the earlier value.
    reset_console_state();
    console_init();
    return true;
  }
  // Pending output is flushed while the test's console state still stands. The reset comes after
  // LC_ALL is restored, so nothing chosen under the test's locale reaches the next test.
  void TearDown() override {
    console_flush_all();
    locale_.restore();
    reset_console_state();
  }
  test_env::SavedVariable locale_{"LC_ALL"};
  TempDir tmp;
};

// A pipe on standard input holding `keys`, then its end.
class Keys {
 public:
  // All keys go into the pipe before anything reads them, so they must fit its buffer. Closing the
  // write end lets the reader meet the end of input after the last key instead of waiting. If the
  // pipe can't be made, swap_ stays null and standard input is left alone.
  explicit Keys(const std::string& keys) {
    if (pipe(ends_) != 0) return;
    (void)!write(ends_[1], keys.data(), keys.size());
    close(ends_[1]);
    swap_ = new StdinSwap(ends_[0]);
    close(ends_[0]);
  }
  ~Keys() { delete swap_; }

 private:
  int ends_[2] = {-1, -1};
  StdinSwap* swap_ = nullptr;
};

TEST_F(ConsoleTest, CLocaleWritesTheBytesRaw) {
  use_locale("C");
  StdoutCatcher out(tmp.path("stdout"));
  console_write("\x82\xA0\x82", 3);
  // The 27 makes the escape byte of ESC [K. The 0x82 written just before is a Shift-JIS lead byte,
  // yet in this locale it is not held back to wait for a second byte.
  console_printf("%c[K%s|%d\n", 27, "\xA0", 42);
  console_flush();
  EXPECT_EQ(out.text(), "\x82\xA0\x82\x1b[K\xA0|42\n");
}

// Each of the four half-width katakana bytes becomes a character of its own, while 0x95 and 0x5C
// must be joined across two writes. The byte 0x80 passes through unconverted, and so does the
// escape sequence after it.
TEST_F(ConsoleTest, Utf8LocaleConvertsEvenAcrossWrites) {
  if (!use_locale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  StdoutCatcher out(tmp.path("stdout"));
  console_puts("\xCC\xA7\xB2\xD9 ");
  console_write("\x95", 1);
  console_write("\x5C", 1);  // 表 echoed a byte at a time
  console_write("\x80\x1b[0m", 5);
  console_flush_all();
  EXPECT_EQ(out.text(), "ﾌｧｲﾙ 表\x80\x1b[0m");
}

TEST_F(ConsoleTest, HeldLeadByteSurvivesTheFlushBeforeAKey) {
  if (!use_locale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  Keys keys("x");
  StdoutCatcher out(tmp.path("stdout"));
  console_write("\x82", 1);
  // Reading a key flushes the console, and that flush must keep the lone 0x82 back. If it went out
  // here, the 0xA0 written next could no longer join it to make one character.
  EXPECT_EQ(keyboard_read_key(), 'x');
  console_write("\xA0", 1);
  console_flush();
  EXPECT_EQ(out.text(), "あ");
}

// Only the codeset is taken from the locale; byte handling stays that of the C locale.
TEST_F(ConsoleTest, LocaleGoesBackToC) {
  if (!use_locale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
  // A Latin-1 locale would turn 0xE0 into 0xC0; the C locale leaves bytes above 127 alone, which
  // keeps the halves of double-byte characters intact.
  EXPECT_EQ(toupper(0xE0), 0xE0);
}

TEST_F(ConsoleTest, LocaleNamedButNotInstalledStillGivesItsCodeset) {
  // The variable is set directly because use_locale would return false for a locale that newlocale
  // can't load. The codeset must then come from the name itself, here the part between the dot and
  // the @.
  setenv("LC_ALL", "xx_NOWHERE.UTF-8@mok", 1);
  reset_console_state();
  StdoutCatcher out(tmp.path("stdout"));
  console_puts("\x95\x5C");
  console_flush_all();
  EXPECT_EQ(out.text(), "表");
}

TEST_F(ConsoleTest, LoneLeadByteAtTheEndPassesUnchanged) {
  if (!use_locale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  StdoutCatcher out(tmp.path("stdout"));
  console_write("a\x82", 2);
  // console_flush_all gives out a lead byte still waiting for its partner, unlike the flush made
  // before a key read, which keeps it.
  console_flush_all();
  EXPECT_EQ(out.text(), "a\x82");
}

TEST_F(ConsoleTest, KeysOneByteEachThenEndForever) {
  use_locale("C");
  Keys keys("a\r\x03\xFF");
  EXPECT_EQ(keyboard_read_key(), 'a');
  EXPECT_EQ(keyboard_read_key(), 13);
  EXPECT_EQ(keyboard_read_key(), 3);
  // The byte 0xFF must come back as 255, not sign-extended to -1, or it would look like the end of
  // input.
  EXPECT_EQ(keyboard_read_key(), 0xFF);
  EXPECT_EQ(keyboard_read_key(), -1);
  EXPECT_EQ(keyboard_read_key(), -1);
}

TEST_F(ConsoleTest, UnreadKeysStayForOthers) {
  use_locale("C");
  Keys keys("ab");
  EXPECT_EQ(keyboard_read_key(), 'a');
  char next = 0;
  // Reading descriptor 0 directly finds the second key only if keyboard_read_key took a single
  // byte and did not read ahead.
  EXPECT_EQ(read(0, &next, 1), 1);
  EXPECT_EQ(next, 'b');
}

TEST_F(ConsoleTest, Utf8KeysArriveAsShiftJisBytes) {
  if (!use_locale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  // The literal is split because "\x82A" would be taken as one long hex escape. The three bytes of
  // あ give two keys, 0x82 and 0xA0, and 0xFF, which can't begin a UTF-8 character, arrives as it
  // is.
  Keys keys(
      "\xE3\x81\x82"
      "A\xFF");
  EXPECT_EQ(keyboard_read_key(), 0x82);
  EXPECT_EQ(keyboard_read_key(), 0xA0);
  EXPECT_EQ(keyboard_read_key(), 'A');
  EXPECT_EQ(keyboard_read_key(), 0xFF);
  EXPECT_EQ(keyboard_read_key(), -1);
}

TEST_F(ConsoleTest, KeyReadFlushesTheConsoleFirst) {
  use_locale("C");
  TempDir tmp2;
  StdoutCatcher out(tmp2.path("stdout"));
  Keys keys("k");
  console_puts("prompt");
  std::string file = tmp2.path("stdout");
  keyboard_read_key();
  // The file is read with no explicit flush before it, so the prompt can be there only if the key
  // read pushed it out.
  EXPECT_EQ(platform_test::read_file(file), "prompt");
}

// A pseudo terminal on standard input.
class Terminal {
 public:
  // A failure at any step returns with swap_ still null, which ok() reports. O_NOCTTY keeps the
  // pseudo terminal from becoming the controlling terminal of the test process.
  Terminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    swap_ = new StdinSwap(slave_);
  }
  // The typist is joined first because it uses both descriptors, and because destroying a thread
  // that is still joinable ends the program.
  ~Terminal() {
    join();
    delete swap_;
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return swap_ != nullptr; }
  // Types the keys once the reader has put the terminal into its raw mode, as a person at the
  // keyboard would while the program waits.
  void type_when_raw(const std::string& keys) {
    // The keys are captured by value since the caller's string may be gone before the thread runs.
    // The wait is bounded, so if raw mode never comes the keys are typed anyway.
    typist_ = std::thread([this, keys] {
      for (int i = 0; i < 2000000 && (mode().c_lflag & ICANON); ++i) std::this_thread::yield();
      (void)!write(master_, keys.data(), keys.size());
    });
  }
  void join() {
    if (typist_.joinable()) typist_.join();
  }
  // What the terminal shows: bytes the program or the echo wrote.
  std::string shown() {
    std::string text;
    struct pollfd p = {master_, POLLIN, 0};
    char buffer[256];
    // A zero timeout takes what has already arrived and never waits for more.
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, n);
    }
    return text;
  }
  struct termios mode() const {
    struct termios t;
    tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1, slave_ = -1;
  StdinSwap* swap_ = nullptr;
  std::thread typist_;
};

TEST_F(ConsoleTest, TerminalKeysAreRawAndTheModeComesBack) {
  Terminal term;
  if (!term.ok()) GTEST_SKIP() << "no pseudo terminal";
  use_locale("C");
  struct termios before = term.mode();
  // If the terminal were not in line mode at the start, the typist would not wait for the reader
  // at all.
  ASSERT_TRUE(before.c_lflag & ICANON);
  term.type_when_raw("\x03\r\x1b");
  EXPECT_EQ(keyboard_read_key(), 3);  // Ctrl-C is a key, not a signal
  term.join();
  EXPECT_EQ(keyboard_read_key(), 13);  // Enter is a carriage return
  EXPECT_EQ(keyboard_read_key(), 27);
  struct termios after = term.mode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST_F(ConsoleTest, TerminalKeysWithoutEcho) {
  Terminal term;
  if (!term.ok()) GTEST_SKIP() << "no pseudo terminal";
  if (!use_locale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  term.type_when_raw("\xE8\xA1\xA8");  // 表
  EXPECT_EQ(keyboard_read_key(), 0x95);
  // One typed character fills two key reads: the second byte, 0x5C, must be kept from the first.
  EXPECT_EQ(keyboard_read_key(), 0x5C);
  term.join();
  EXPECT_EQ(term.shown(), "");
  EXPECT_TRUE(term.mode().c_lflag & ECHO);
}

TEST_F(ConsoleTest, FatalSignalRestoresTheTerminalAndStillKills) {
  Terminal term;
  if (!term.ok()) GTEST_SKIP() << "no pseudo terminal";
  use_locale("C");
  struct termios before = term.mode();
  for (int sig : {SIGTERM, SIGHUP}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child drops the console state copied from the parent by fork and sets up its own.
      reset_console_state();
      console_init();
      keyboard_read_key();  // waits in raw mode until the signal comes
      // Reaching this line would be a normal exit, which fails the WIFSIGNALED check. _exit also
      // skips the exit handlers and buffers inherited from the parent.
      _exit(0);
    }
    // Both processes share the terminal, so the parent can see the child enter raw mode. A signal
    // sent sooner would kill the child before there was any mode to restore.
    for (int i = 0; i < 2000000 && (term.mode().c_lflag & ICANON); ++i) std::this_thread::yield();
    ASSERT_FALSE(term.mode().c_lflag & ICANON) << "the child never waited for a key";
    kill(child, sig);
    int status = 0;
    // Once the child has been reaped, nothing of it can still change the terminal, so the modes
    // compared below are final.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(term.mode().c_lflag, before.c_lflag) << sig;
    EXPECT_EQ(term.mode().c_iflag, before.c_iflag) << sig;
  }
}

}  // namespace
