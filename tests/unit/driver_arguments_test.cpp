// The argument parser: options, the start label and definition file names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/arguments.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/script/labels.h"
#include "platform/console.h"
#include "tests/unit/platform_test_util.h"

namespace {

// The defaults describe a run without arguments, so each case states just what its words change.
// The error port is "NUL" because fresh_run sets it, not because the parser does.
struct Expect {
  int result = 0;
  int messages_off = 0;
  int ports_fixed = 0;
  std::string print_port = "PRN";
  std::string error_port = "NUL";
  int start_line = 0;
  int32_t resume_position = 0;
  std::string start_label;
  std::vector<std::string> files;
};

class Arguments : public ::testing::Test {
 protected:
  void SetUp() override { fresh_run(); }
  // A new run whose errors go nowhere and end at once, so no prompt waits for a key.
  static void fresh_run() {
    reset_engine_state();
    std::strcpy(messages_state.error_port_name, "NUL");
  }

  // Parses the words as the command line gives them (program name and marker first). The
  // console output is kept in `console`.
  int parse(std::vector<std::string> words, int first = 2, int next_slot = 0) {
    // The pointers lead into the by-value copies in words, which live until the parser returns.
    // The parser thus gets writable text, as from a real command line, and the caller's strings
    // stay unchanged.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    platform_test::TempDir dir;
    // Pushes out what earlier code left in the console buffer, so it does not end up in the
    // captured text.
    console_flush();
    platform_test::StdoutCatcher catcher(dir.path("out"));
    // With the defaults, first = 2 skips the program name and the marker, and next_slot = 0 puts
    // the first file name at the head of the list.
    int result = parse_arguments(static_cast<int>(argv.size()), argv.data(), first, next_slot);
    // The parser's output may still be buffered; it has to reach the catcher before the text is
    // read.
    console_flush();
    console = catcher.text();
    return result;
  }

  static std::vector<std::string> listed_files() {
    std::vector<std::string> files;
    // The list ends at the first entry that starts with a blank or a lower byte, the terminator of
    // an empty entry included, or after kFileListSize entries when it is full. The cast matters
    // where char is signed: a name starting with a Shift_JIS lead byte such as 0x81 would be
    // negative and would end the list early.
    for (int i = 0; i<kFileListSize&& static_cast<unsigned char>(startup_state.pfl[i][0])> ' ';
         ++i) {
      files.push_back(startup_state.pfl[i]);
    }
    return files;
  }

  // Compares every field and not just the one a case is about, so an option that also disturbs
  // another setting fails.
  static void check(const Expect& e, int result) {
    EXPECT_EQ(result, e.result);
    EXPECT_EQ(messages_state.messages_off, e.messages_off);
    EXPECT_EQ(messages_state.ports_fixed, e.ports_fixed);
    EXPECT_EQ(std::string(messages_state.print_port_name), e.print_port);
    EXPECT_EQ(std::string(messages_state.error_port_name), e.error_port);
    EXPECT_EQ(startup_state.start_line, e.start_line);
    EXPECT_EQ(startup_state.resume_position, e.resume_position);
    EXPECT_EQ(std::string(labels_state.start_label), e.start_label);
    EXPECT_EQ(listed_files(), e.files);
  }

  std::string console;
};

TEST_F(Arguments, WordsSetTheRunOptions) {
  struct Case {
    std::vector<std::string> words;
    Expect expect;
  };
  auto files = [](std::vector<std::string> f) {
    Expect e;
    e.files = f;
    return e;
  };
  // Takes a function that edits a default Expect, which keeps each row down to its differences.
  auto with = [](auto change) {
    Expect e;
    change(e);
    return e;
  };
  // /L70000 gives 4464 because the start line keeps 16 bits: 70000 - 65536 = 4464. /S keeps 70000
  // whole. Digits are read up to the first other character, so /l12x is 12. A port option without
  // a name stops the parse, leaving A.DEF listed and B.DEF not. Unknown options are passed over,
  // labels are stored in capitals, and the last label wins.
  const std::vector<Case> cases = {
      {{}, Expect{}},
      {{"/M"}, with([](Expect& e) { e.messages_off = 1; })},
      {{"-m"}, with([](Expect& e) { e.messages_off = 1; })},
      {{"/PLPT1"}, with([](Expect& e) { e.print_port = "LPT1", e.ports_fixed = 1; })},
      {{"/pout.txt"}, with([](Expect& e) { e.print_port = "out.txt", e.ports_fixed = 1; })},
      {{"-PCON"}, with([](Expect& e) { e.print_port = "CON", e.ports_fixed = 1; })},
      {{"/P"}, with([](Expect& e) { e.result = -1; })},
      {{"/P", "NAME"}, with([](Expect& e) { e.result = -1; })},
      {{"A.DEF", "/P", "B.DEF"}, with([](Expect& e) { e.result = -1, e.files = {"A.DEF"}; })},
      {{"/ECON"}, with([](Expect& e) { e.error_port = "CON", e.ports_fixed = 1; })},
      {{"/econ"}, with([](Expect& e) { e.error_port = "con", e.ports_fixed = 1; })},
      {{"-Eerr.txt"}, with([](Expect& e) { e.error_port = "err.txt", e.ports_fixed = 1; })},
      {{"/E"}, with([](Expect& e) { e.result = -1; })},
      {{"/L5"}, with([](Expect& e) { e.start_line = 5; })},
      {{"/l12x"}, with([](Expect& e) { e.start_line = 12; })},
      {{"/L"}, Expect{}},
      {{"/L-3"}, with([](Expect& e) { e.start_line = -3; })},
      {{"/L70000"}, with([](Expect& e) { e.start_line = 4464; })},
      {{"/S1234"}, with([](Expect& e) { e.resume_position = 1234; })},
      {{"-s70000"}, with([](Expect& e) { e.resume_position = 70000; })},
      {{"/S"}, Expect{}},
      {{"/Q"}, Expect{}},
      {{"/"}, Expect{}},
      {{"-"}, Expect{}},
      {{":menu"}, with([](Expect& e) { e.start_label = ":MENU"; })},
      {{":a", ":b"}, with([](Expect& e) { e.start_label = ":B"; })},
      {{"a.def", "B.DEF"}, files({"a.def", "B.DEF"})},
      {{"/M", "X.DEF", "/L2", ":top", "Y.DEF"}, with([](Expect& e) {
         e.messages_off = 1, e.start_line = 2, e.start_label = ":TOP", e.files = {"X.DEF", "Y.DEF"};
       })},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& w : c.words) trace += w + " ";
    SCOPED_TRACE(trace);
    // Options add to the state that is already there, so each row needs a new run.
    fresh_run();
    std::vector<std::string> words = {"mok_ovl", "MARKER"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    check(c.expect, parse(words));
  }
}

TEST_F(Arguments, OnlyTheSecondByteDecides) {
  // "/Mxyz" is /M; "/PE" names the print port "E"; "/EP" names the error port "P".
  Expect e;
  e.messages_off = 1;
  // Either port option sets this to 1, and giving both leaves it at 1.
  e.ports_fixed = 1;
  e.print_port = "E";
  e.error_port = "P";
  check(e, parse({"mok_ovl", "MARKER", "/Mxyz", "/PE", "/EP"}));
}

TEST_F(Arguments, TenFilesFitAndTheEleventhIsAnError) {
  std::vector<std::string> words = {"mok_ovl", "MARKER"};
  std::vector<std::string> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(std::string("F").append(std::to_string(i)) + ".DEF");
  words.insert(words.end(), ten.begin(), ten.end());
  Expect e;
  e.files = ten;
  check(e, parse(words));

  fresh_run();
  words.push_back("ELEVEN.DEF");
  // The eleventh name makes the parse fail, but the ten names before it stay in the list as they
  // were.
  e.result = -1;
  check(e, parse(words));
}

TEST_F(Arguments, IncludeAndOptionWordsFillTheListAfterTheCurrentFile) {
  std::strcpy(startup_state.pfl[0], "MAIN.DEF");
  std::strcpy(startup_state.pfl[1], "OLD.DEF");
  std::strcpy(startup_state.pfl[2], "KEPT.DEF");
  // Here first = 1 skips just the word OPTION, and next_slot = 1 keeps the current file in slot 0.
  // NEW.DEF overwrites OLD.DEF in slot 1. The parser does not clear the slots after the ones it
  // fills, so KEPT.DEF remains.
  EXPECT_EQ(parse({"OPTION", "NEW.DEF", "/M"}, 1, 1), 0);
  Expect e;
  e.messages_off = 1;
  e.files = {"MAIN.DEF", "NEW.DEF", "KEPT.DEF"};
  check(e, 0);

  // From the last slot there is no room: the word is the file count error.
  EXPECT_EQ(parse({"OPTION", "MORE.DEF"}, 1, 10), -1);
}

TEST_F(Arguments, HelpShowsTheUsageAndStops) {
  for (const char* help : {"/?", "-?", "/H", "/h", "-help"}) {
    SCOPED_TRACE(help);
    fresh_run();
    Expect e;
    e.result = -1;
    // /M comes before the help word and has taken effect. /L3 and A.DEF come after it and must
    // not, so the start line stays 0 and the file list empty.
    e.messages_off = 1;
    check(e, parse({"mok_ovl", "MARKER", "/M", help, "/L3", "A.DEF"}));
    // Usage, whatever /M says: it starts with its title line.
    EXPECT_EQ(console.rfind("\n<<<<< ", 0), 0u) << console;
  }
}

TEST_F(Arguments, LongWordsAreCutToTheirFields) {
  std::string name(100, 'N');
  std::string label = ":" + std::string(100, 'l');
  // A double-byte character (81 40) across the 80-byte limit is dropped whole.
  std::string port = std::string(79, 'p') + "\x81\x40" + "tail";
  EXPECT_EQ(parse({"mok_ovl", "MARKER", name, label, "/P" + port}), 0);
  EXPECT_EQ(std::string(startup_state.pfl[0]), std::string(80, 'N'));
  // The 80 bytes include the colon, which leaves room for 79 letters, and the label is stored in
  // capitals.
  EXPECT_EQ(std::string(labels_state.start_label), ":" + std::string(79, 'L'));
  EXPECT_EQ(std::string(messages_state.print_port_name), std::string(79, 'p'));
}

}  // namespace
