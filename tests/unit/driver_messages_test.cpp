// The error report with its abort prompt, the error port, and the print and echo ports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/driver/sections.h"
#include "engine/driver/startup.h"
#include "engine/io/keys.h"
#include "engine/io/messages.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "platform/console.h"
#include "tests/unit/platform_test_util.h"
#include "tests/unit/saved_env.h"
#include "tests/unit/sjis_literal.h"
#include "text/textops.h"

namespace {

// UTF-8 to Shift-JIS, for expected messages.
std::string sjis(const std::string& utf8) {
  return utf8_to_sjis(utf8);
}

// A rejected key brings the whole text again, so a test expects the message once and then this
// string once for each key the prompt asked for.
const std::string kPrompt = sjis("\r<<< 中止[A] / 続行[C] >>>\n\a");

std::string repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// Keys on standard input, the console caught, and a scratch folder.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The C locale: the console carries the engine's Shift-JIS bytes unchanged.
    locale_.set("C");
    reset_engine_state();
    // Output left in the buffer by earlier code goes out now, so that it cannot turn up in what
    // with_keys catches.
    console_flush();
    reset_console_state();
  }
  void TearDown() override {
    reset_messages_state();
    console_flush();
    locale_.restore();
    reset_console_state();
  }

  // Runs `step` with `keys` as the whole of standard input; returns what reached the console.
  template <typename Step>
  std::string with_keys(const std::string& keys, Step step) {
    platform_test::write_file(dir.path("keys"), keys);
    // The file ends after the last key, so reading past it gives end of input. The cases below see
    // that as -1 from read_key and as an abort at the prompt.
    int fd = open(dir.path("keys").c_str(), O_RDONLY);
    std::string out;
    {
      // The inner block makes the catcher and the swap end before close(fd). Closing first would
      // pull the descriptor away while the swap still has it in use.
      platform_test::StdinSwap swap(fd);
      // The reset comes after the swap, so that the console starts on the new input with nothing
      // kept from the previous keys.
      reset_console_state();
      platform_test::StdoutCatcher catcher(dir.path("out"));
      step();
      // The flush must come before catcher.text(), or output still in the buffer would be missing
      // from the result.
      console_flush();
      out = catcher.text();
      reset_console_state();
    }
    close(fd);
    return out;
  }

  platform_test::TempDir dir;
  test_env::SavedVariable locale_{"LC_ALL"};
};

TEST_F(Messages, PromptAsksUntilAbortOrContinue) {
  struct Case {
    const char* keys;
    int result;
    int prompts;
    int next_key;  // what the keyboard gives after the answer
  };
  // The number of prompts is the number of keys tried, with end of input counted as an abort. The
  // keys CR, ESC, space, y and A give five prompts; "bb" gives two for the rejected keys and a
  // third that meets the end of input and returns -1.
  const Case cases[] = {
      {"A", -1, 1, -1},  {"a", -1, 1, -1}, {"C", 0, 1, -1},
      {"c", 0, 1, -1},   {"xC", 0, 2, -1}, {"\r\x1b yA", -1, 5, -1},
      {"Cz", 0, 1, 'z'}, {"", -1, 1, -1},  {"bb", -1, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Neither call gives 99 here, so a value that was not assigned shows up as a failure.
    int result = 99;
    int next = 99;
    std::string console = with_keys(c.keys, [&] {
      result = report_error("bad thing\n");
      // Reading on after the answer shows that the prompt takes one key at a time: with "Cz" the z
      // is still there.
      next = read_key();
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(next, c.next_key);
    EXPECT_EQ(console, "bad thing\n" + repeat(kPrompt, c.prompts));
  }
}

TEST_F(Messages, OnlyTheConsoleNamedCONAsks) {
  struct Case {
    const char* port;
    const char* console;
  };
  // The port name is compared with case for the prompt but not for the output: "con" and "Con"
  // still reach the console, yet the result is -1 although the waiting key is C.
  const Case cases[] = {{"NUL", ""}, {"con", "oops\n"}, {"Con", "oops\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    std::strcpy(messages_state.error_port_name, c.port);
    int result = 99;
    std::string console = with_keys("C", [&] { result = report_error("oops\n"); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(console, c.console);
  }
}

TEST_F(Messages, AFileErrorPortKeepsOnlyTheLastMessage) {
  std::string file = dir.path("ERR.TXT");
  std::strcpy(messages_state.error_port_name, file.c_str());
  std::string console = with_keys("C", [&] {
    // The port is opened anew for each report, which empties the file, so the second message
    // replaces the first. A file port does not ask, so the result is -1 even with C waiting.
    EXPECT_EQ(report_errorf("first %d\n", 1), -1);
    EXPECT_EQ(report_errorf("second %s\n", "two"), -1);
  });
  EXPECT_EQ(console, "");
  // The file gets CR LF for the newline, while message_text keeps the bare newline.
  EXPECT_EQ(platform_test::read_file(file), "second two\r\n");
  EXPECT_STREQ(messages_state.message_text, "second two\n");
}

TEST_F(Messages, ALongMessageIsCutWithoutSplittingACharacter) {
  std::strcpy(messages_state.error_port_name, "NUL");
  // 254 bytes, then a double-byte character that would end past the 255 bytes of room.
  std::string text = std::string(254, 'm') + "\x88\xA0" + "tail";
  // 254 + 2 = 256 bytes is one too many, so the character goes as a whole and 254 bytes stay. With
  // 253 bytes before it, the character ends exactly at 255 and only the tail is lost.
  EXPECT_EQ(report_errorf("%s", text.c_str()), -1);
  EXPECT_EQ(std::string(messages_state.message_text), std::string(254, 'm'));
  text = std::string(253, 'm') + "\x88\xA0" + "tail";
  EXPECT_EQ(report_errorf("%s", text.c_str()), -1);
  EXPECT_EQ(std::string(messages_state.message_text), std::string(253, 'm') + "\x88\xA0");
}

TEST_F(Messages, AnErrorPortThatCannotOpenEndsTheRunWithABell) {
  std::strcpy(messages_state.error_port_name, "/nonexistent-folder/ERR.TXT");
  int result = 99;
  // The message itself is lost with its port. The console gets a notice that ends in a bell in
  // place of the prompt, so the waiting C is not asked for and the result is -1.
  std::string console = with_keys("C", [&] { result = report_error("lost\n"); });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(console, sjis("出力ポート(/nonexistent-folder/ERR.TXT)がオープンできません．\n\a"));
}

TEST_F(Messages, ProgressMessagesObeyM) {
  std::string console = with_keys("", [&] {
    show_message("one ");
    messages_state.messages_off = 1;
    show_message("two ");
    messages_state.messages_off = 0;
    show_message("three");
  });
  EXPECT_EQ(console, "one three");
}

TEST_F(Messages, OpeningThePrintPortBlanksThePageImage) {
  std::string file = dir.path("PRN.TXT");
  std::strcpy(messages_state.print_port_name, file.c_str());
  // The fill makes a slot that was not blanked show up as x in the loop below.
  std::memset(prn_line, 'x', sizeof(char) * kLayoutLines * kLayoutSlots * kLineSize);
  compose_state.across_count = 3;
  compose_state.down_count = 2;
  // The port is closed at this point, so across_count goes from 3 to 0 and down_count keeps its 2.
  // The second open finds the port open and sets both to 0.
  ASSERT_EQ(open_print_job(), 0);
  // A closed port before: only the row position starts again.
  EXPECT_EQ(across_count, 0);
  EXPECT_EQ(down_count, 2);
  // Every slot line reads as spaces, as each reader and writer takes it.
  for (int line = 0; line < kLayoutLines; ++line) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      EXPECT_EQ(std::string(slot_line_ready(line, slot), kLineSize), std::string(kLineSize, ' '))
          << line << ", " << slot;
    }
  }
  messages_state.print_port.puts("a\nb");
  compose_state.across_count = 1;
  ASSERT_EQ(open_print_job(), 0);  // reopened: emptied, and the page starts again
  EXPECT_EQ(across_count, 0);
  EXPECT_EQ(down_count, 0);
  messages_state.print_port.puts("c\n");
  EXPECT_EQ(close_print_port(), 0);
  EXPECT_FALSE(messages_state.print_port.is_open());
  // The reopening emptied the file, so "a" and "b" are gone.
  EXPECT_EQ(platform_test::read_file(file), "c\r\n");
  EXPECT_FALSE(output_lost());
}

TEST_F(Messages, APrintPortThatCannotOpenIsReported) {
  std::strcpy(messages_state.print_port_name, "/nonexistent-folder/P.TXT");
  const std::string message = sjis("出力ポート(/nonexistent-folder/P.TXT)がオープンできません．\n");
  struct Case {
    const char* keys;
    int result;
  };
  // Going on with C gives 0 although the port stays closed, so a result of 0 does not mean that
  // the port can be written to.
  for (const Case& c : {Case{"C", 0}, Case{"A", -1}}) {
    SCOPED_TRACE(c.keys);
    int result = 99;
    std::string console = with_keys(c.keys, [&] { result = open_print_port(); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(console, message + kPrompt);
    EXPECT_FALSE(messages_state.print_port.is_open());
  }
}

TEST_F(Messages, AFailedPrintWriteIsReportedWhenThePortCloses) {
  // On Linux /dev/full can be opened, but writing to it fails for lack of space, so the failure
  // comes after a successful open.
  std::strcpy(messages_state.print_port_name, "/dev/full");
  std::string file = dir.path("ERR.TXT");
  std::strcpy(messages_state.error_port_name, file.c_str());
  ASSERT_EQ(open_print_port(), 0);
  std::strcpy(messages_state.print_port_name,
              "OTHER");  // the report names the port that was opened
  messages_state.print_port.puts(std::string(10000, 'x').c_str());
  EXPECT_EQ(close_print_port(), -1);
  EXPECT_TRUE(output_lost());
  EXPECT_EQ(platform_test::read_file(file), sjis("出力ポート(/dev/full)に書き込めません．\r\n"));
  // The failed close has still closed the port, so a second one has nothing to report. The
  // lost-output mark outlives both and goes with reset_messages_state.
  EXPECT_EQ(close_print_port(), 0);  // closed once only
  reset_messages_state();
  EXPECT_FALSE(output_lost());
}

TEST_F(Messages, TheEchoPortClosesBackToTheConsole) {
  std::string file = dir.path("ECHO.TXT");
  std::strcpy(messages_state.echo_port_name, file.c_str());
  ASSERT_EQ(open_echo_port(), 0);
  messages_state.echo_port.puts("x\ny\n");
  close_echo_port();
  EXPECT_STREQ(messages_state.echo_port_name, "CON");
  EXPECT_FALSE(messages_state.echo_port.is_open());
  EXPECT_EQ(platform_test::read_file(file), "x\r\ny\r\n");

  std::strcpy(messages_state.echo_port_name, "/nonexistent-folder/E.TXT");
  int result = 99;
  // Continuing with c gives 0 and leaves the echo port closed, as with the print port.
  std::string console = with_keys("c", [&] { result = open_echo_port(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(console,
            sjis("ECHOポート(/nonexistent-folder/E.TXT)がオープンできません．\n") + kPrompt);
  EXPECT_FALSE(messages_state.echo_port.is_open());
}

TEST_F(Messages, AFailedEchoWriteIsReported) {
  std::strcpy(messages_state.echo_port_name, "/dev/full");
  // With the NUL port the report returns -1 without asking, so no keys are needed here.
  std::strcpy(messages_state.error_port_name, "NUL");
  ASSERT_EQ(open_echo_port(), 0);
  messages_state.echo_port.puts(std::string(10000, 'x').c_str());
  EXPECT_EQ(close_echo_port_checked(), -1);
  EXPECT_TRUE(output_lost());
  // The name goes back to CON even when the close reports a failure.
  EXPECT_STREQ(messages_state.echo_port_name, "CON");
}

}  // namespace
