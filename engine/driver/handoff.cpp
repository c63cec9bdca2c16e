// The hand-off files: what an EXE command leaves for the launcher and the resumed engine, the
// label table brought back at start-up, the replay of the saved variables, and the error file.
#include "engine/driver/handoff.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/common.h"
#include "engine/driver/reader_state.h"
#include "engine/driver/run_state.h"
#include "engine/io/messages.h"
#include "engine/script/labels.h"
#include "engine/script/variables.h"
#include "platform/private_file.h"
#include "platform/run_identity.h"
#include "platform/textstream.h"
#include "shared/launch.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

namespace {

bool ends_list(const char* name) {
  return static_cast<unsigned char>(name[0]) <= ' ';
}

void write_program(TextWriter& file, const char* command) {
  file.puts(command);
}

void write_restart(TextWriter& file, const char*) {
  file.printf("mok_ovl %s /S%lld", kLaunchMarker, static_cast<long long>(handoff_position()));
  if (startup_state.pfl == nullptr) return;
  for (int i = startup_state.current_file_index < 0 ? 0 : startup_state.current_file_index;
       i < kFileListSize; ++i) {
    if (ends_list(startup_state.pfl[i])) break;
    file.printf(" %s", startup_state.pfl[i]);
  }
}

void write_variables(TextWriter& file, const char*) {
  if (variables_state.eb == nullptr) return;
  for (int i = 0; i < kVariableCount && variables_state.eb[i][0] != 0; ++i)
    file.printf("SET %s\n", variables_state.eb[i]);
}

void write_labels(TextWriter& file, const char*) {
  if (labels_state.lb == nullptr) return;
  for (int i = 0; i < kLabelCount && labels_state.lb[i].name[0] != 0; ++i) {
    file.printf("%s\n%lld\n", labels_state.lb[i].name,
                static_cast<long long>(labels_state.lb[i].offset));
  }
}

// Creates one hand-off file and writes it. False after a failure, with `answer` the answer of its
// report.
bool write_file(const char* name, void (*content)(TextWriter&, const char*), const char* text,
                int& answer) {
  TextWriter file;
  if (!file.open_private(name)) {
    answer = report_errorf(texts::kFileOpenFailed, name);
    return false;
  }
  content(file, text);
  if (!file.close()) {
    answer = report_lost_output(texts::kFileWriteFailed, name);
    return false;
  }
  return true;
}

// Opens the saved variables to read: only this user's own file that no one else can change.
std::FILE* open_saved(const char* name) {
  int fd = open_private_file(name);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) close(fd);
  return file;
}

// One saved line as fgets reads it into `size` bytes, CR LF read as LF. Unlike a definition file,
// a byte 26 does not end the file: INKEY leaves one in KEY_CHAR for Ctrl-Z, and the variables
// after it must come back too.
int read_saved_line(std::FILE* file, char* line, int size) {
  int n = 0;
  while (n < size - 1) {
    int c = std::getc(file);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::getc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
    }
    line[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line[n] = 0;
  return n;
}

// The identity of the launcher's run; nullptr when the engine runs without one.
const char* run_identity() {
  const char* id = std::getenv(kRunVariable);
  return id != nullptr && *id != 0 ? id : nullptr;
}

// True when the saved variables and labels are this run's own: the run file names the
// launcher's run. Without an identity (no launcher gave one) every file is taken, as before.
bool handoff_is_ours() {
  const char* id = run_identity();
  return id == nullptr || run_file_names(kHandoffRun, id);
}

// A hand-off that could not be written whole: every file of it goes, so that the launcher runs
// no program and resumes nothing.
void remove_partial_handoff() {
  for (const char* name :
       {kHandoffProgram, kHandoffRestart, kHandoffEnv, kHandoffLabels, kHandoffRun})
    remove_private_file(name);
}

// Drops one line end from a line as read.
void drop_line_end(char* line, int length) {
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = 0;
}

}  // namespace

int write_handoff(const char* command) {
  struct Step {
    const char* name;
    void (*content)(TextWriter&, const char*);
  };
  const Step steps[] = {{kHandoffProgram, write_program},
                        {kHandoffRestart, write_restart},
                        {kHandoffEnv, write_variables},
                        {kHandoffLabels, write_labels}};
  // A failed write ends the run whatever the answer: the program must not run without its way
  // back, nor the run go on as if it had run.
  if (const char* id = run_identity(); id != nullptr && !write_run_file(kHandoffRun, id)) {
    report_lost_output(texts::kFileWriteFailed, kHandoffRun);
    remove_partial_handoff();
    return kEndRun;
  }
  for (const Step& step : steps) {
    int answer = kGoOn;
    if (!write_file(step.name, step.content, command, answer)) {
      messages_state.lost = true;
      remove_partial_handoff();
      return kEndRun;
    }
  }
  return kEndRun;
}

int load_label_table() {
  TextReader file;
  if (!handoff_is_ours() || !file.open_owned(kHandoffLabels)) return kEndRun;
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text,
                texts::kReadingLabels, kHandoffLabels, kEsc);
  show_message(messages_state.message_text);
  char line[kReadSize];
  for (int i = 0; labels_state.lb != nullptr && i < kLabelCount; ++i) {
    int length = file.read_line(line, sizeof line);
    if (length == 0) break;
    drop_line_end(line, length);
    cut_copy(labels_state.lb[i].name, sizeof labels_state.lb[i].name, line);
    length = file.read_line(line, sizeof line);
    labels_state.lb[i].offset = length > 0 ? static_cast<off_t>(decimal64(line)) : 0;
  }
  file.close();
  remove_private_file(kHandoffLabels);
  return kGoOn;
}

int replay_saved_variables() {
  std::FILE* file = handoff_is_ours() ? open_saved(kHandoffEnv) : nullptr;
  if (file == nullptr) return report_errorf(texts::kDefOpenFailed, kHandoffEnv);
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text, texts::kReading,
                kHandoffEnv, kEsc);
  show_message(messages_state.message_text);
  char line[kReadSize];
  char last[kReadSize] = "";  // the variable of the last SET line, as stored
  int length;
  while ((length = read_saved_line(file, line, sizeof line)) > 0) {
    drop_line_end(line, length);
    if (std::strncmp(line, "SET ", 4) == 0) {
      set_variable(line + 4);
      cut_copy(last, sizeof last, line + 4);
    } else if (line[0] == 0 && last[0] != 0) {
      // A value that ends with a line end (INKEY answered with Enter) was written as its SET line
      // and an empty line: the empty line gives the value its line end back.
      size_t used = std::strlen(last);
      if (used + 1 >= sizeof last) continue;
      last[used++] = '\n';
      last[used] = 0;
      set_variable(last);
    } else {
      last[0] = 0;
    }
  }
  std::fclose(file);
  remove_private_file(kHandoffEnv);
  return kGoOn;
}

int write_error_handoff() {
  TextWriter file;
  if (!file.open_private(kHandoffError)) {
    report_errorf(texts::kFileOpenFailed, kHandoffError);
    return kEndRun;
  }
  file.printf("%d", 1);
  if (!file.close()) {
    report_lost_output(texts::kFileWriteFailed, kHandoffError);
    return kEndRun;
  }
  return kGoOn;
}
