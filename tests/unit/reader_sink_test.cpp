// The reader serves the run through the sink it is given: every line read, section and script
// line, port, record start, print file and reported error reaches the sink's hooks, in the order
// of the file, and nothing is printed or asked of the operator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/driver/reader.h"
#include "engine/driver/run_state.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "tests/unit/platform_test_util.h"

namespace {

std::vector<std::string> events;

void line_read(const char*, const char* piece, int got, LineCount&) {
  events.push_back("read " + std::string(piece, static_cast<size_t>(got)));
}
void file_done(const char* file, LineCount&) {
  events.push_back(std::string("done ") + file);
}
int section_line(char* line) {
  events.push_back(std::string("section ") + line);
  return kGoOn;
}
int script_line(char* line, TextReader&) {
  events.push_back(std::string("script ") + line);
  return kGoOn;
}
int message_job() {
  events.push_back("message job");
  return kGoOn;
}
int echo() {
  events.push_back("echo");
  return kGoOn;
}
int records() {
  events.push_back("records");
  return kGoOn;
}
int print_file(TextReader&) {
  events.push_back("print file");
  return kGoOn;
}
int answer(const char* text) {
  events.push_back(std::string("error ") + text);
  return kGoOn;
}

constexpr ReadSink kRecordingSink = {
    .line_read = line_read,
    .line_done = nullptr,
    .file_done = file_done,
    .section_line = section_line,
    .script_line = script_line,
    .open_message_job = message_job,
    .open_echo = echo,
    .start_records = records,
    .print_file = print_file,
    .csv_rows = nullptr,
    .finding = nullptr,
    .answer = answer,
};

class ReaderSink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(saved_dir_, sizeof saved_dir_), nullptr);
    ASSERT_EQ(chdir(dir_.dir().c_str()), 0);
    reset_engine_state();
    messages_state.messages_off = 1;
    std::strcpy(messages_state.print_port_name, "PRINTED.OUT");
    install_read_sink(kRecordingSink);
    events.clear();
  }
  void TearDown() override {
    reset_engine_state();
    EXPECT_EQ(chdir(saved_dir_), 0);
  }

  platform_test::TempDir dir_;
  char saved_dir_[4096];
};

TEST_F(ReaderSink, EveryLineAndActionOfTheFileReachesTheSinkInOrder) {
  platform_test::write_file("A.DEF",
                            "  set x=1\n/PRINT_MSG\nhello\n/END\n/ECHO\ne\n/END\n"
                            "/PRINT_FILE=A.DEF\n/PRINT_DATA\n1,2\n/END\n");
  EXPECT_EQ(read_definition_file("A.DEF", 0), kGoOn);
  const std::vector<std::string> expected = {
      "read   set x=1\n",
      "script SET x=1",  // trimmed, the first word upper-cased
      "read /PRINT_MSG\n",
      "message job",
      "read hello\n",
      "section hello",
      "read /END\n",
      "read /ECHO\n",
      "echo",
      "read e\n",
      "section e",
      "read /END\n",
      "read /PRINT_FILE=A.DEF\n",
      "print file",
      "read /PRINT_DATA\n",
      "records",
      "read 1,2\n",
      "section 1,2",
      "read /END\n",
      "done A.DEF",
  };
  EXPECT_EQ(events, expected);
  // The sink opened no port, so nothing was printed.
  EXPECT_NE(access("PRINTED.OUT", F_OK), 0);
}

TEST_F(ReaderSink, AReportedErrorGoesToTheSinksAnswerInsteadOfThePrompt) {
  platform_test::write_file("A.DEF", "/PRINT_FILE=MISSING.TXT\nBEL\n");
  EXPECT_EQ(read_definition_file("A.DEF", 0), kGoOn);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], "read /PRINT_FILE=MISSING.TXT\n");
  // The message of a print file that cannot be opened names the file; the sink answered Continue.
  EXPECT_EQ(events[1].rfind("error ", 0), 0u) << events[1];
  EXPECT_NE(events[1].find("(MISSING.TXT)"), std::string::npos) << events[1];
  EXPECT_EQ(events[2], "read BEL\n");
  EXPECT_EQ(events[3], "script BEL");
  EXPECT_EQ(events[4], "done A.DEF");
}

}  // namespace
