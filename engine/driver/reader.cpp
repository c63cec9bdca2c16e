// The definition file reader: the line loop, label search, include files and the file list.
#include "engine/driver/reader.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/driver/arguments.h"
#include "engine/driver/handoff.h"
#include "engine/driver/run_state.h"
#include "engine/driver/sections.h"
#include "engine/driver/start_line.h"
#include "engine/io/messages.h"
#include "engine/io/unconverted.h"
#include "engine/layout/page_format.h"
#include "engine/print/output/row.h"
#include "engine/print/page/page_image.h"
#include "engine/script/commands.h"
#include "engine/script/conditions.h"
#include "engine/script/variables.h"
#include "platform/file_names.h"
#include "text/textops.h"
#include "texts.h"

namespace {

constexpr int kIncludeLength = 14;  // "/INCLUDE_FILE="

// True when text starts with the ASCII prefix, letters compared without regard to case. Every
// byte of the prefix is ASCII, so a match never lands inside a double-byte character.
bool starts_with_any_case(const char* text, const char* prefix) {
  for (; *prefix != 0; ++text, ++prefix) {
    if (upper_ascii(*text) != upper_ascii(*prefix)) return false;
  }
  return true;
}

void show_progress(const char* format, const char* text) {
  snprintf(messages_state.message_text, sizeof messages_state.message_text, format, text, kEsc);
  show_message(messages_state.message_text);
}

void show_search() {
  show_progress(texts::kSearching, labels_state.start_label);
}

// The state of one read; the rest of the reader state is shared by all nested reads.
struct Read {
  TextReader file;
  char name[kNameSize];
  int index = 0;
  int phase = 0;  // label search: 0 ask the table first, 1 scan the lines
  char line[kReadSize];
  char trimmed[kReadSize];
  int leading = 0;
  bool done = false;  // the file was closed early; its result is in `result`
  int result = 0;
  LineCount count;  // lines as an editor numbers them, kept by the sink's observers
};

// The lines of a partial row are printed when a file ends; an open section stays open.
int end_of_file() {
  if (across_count > 0) print_label_row();
  return kGoOn;
}

// One step of a pending label search for the line just read.
void search_step(Read& r) {
  if (r.phase == 0) {
    show_search();
    if (find_label(labels_state.start_label, r.file)) {
      labels_state.start_label[0] = 0;
      return;
    }
    r.phase = 1;
  }
  trim_line(r.line, kTrimLimit, false);
  upper_string(r.line);
  if (r.line[0] == ':' && strcmp(r.line, labels_state.start_label) == 0) {
    labels_state.start_label[0] = 0;
    r.phase = 0;
  }
}

// One line read into r.line: its variables substituted and a label line entered in the table;
// then, in this order, the start line of /L, a pending label search, the skipping of a false
// block, an include, the end of the open section or its content, a section directive, and else
// the script. Result -1 to end the run, any other value to go on; r.done when the file was
// closed early.
int handle_line(Read& r) {
  for (;;) {
    substitute_variables(r.line);
    size_t length = strnlen(r.line, kReadSize - 1);
    memcpy(r.trimmed, r.line, length);
    r.trimmed[length] = 0;
    r.leading = trim_line(r.trimmed, kTrimLimit, false);
    if (r.trimmed[0] == ':') register_label(r.trimmed, labels_state.line_position);

    if (startup_state.start_line > 0) {
      if (startup_state.start_line == 1) {
        startup_state.start_line = 0;
      } else {
        int target = startup_state.start_line;
        if (!skip_to_start_line(r.file, r.line, kReadSize)) {
          r.file.close();
          r.result = report_errorf(texts::kLineNotFound, r.name, target);
          r.done = true;
          return r.result;
        }
        startup_state.start_line = 0;
        continue;  // line L goes through every step
      }
    }
    break;
  }

  if (labels_state.start_label[0] != 0) {
    search_step(r);
    return kGoOn;
  }
  if (if_skipping()) {
    trim_line(r.line, kTrimLimit, false);
    upper_first_word(r.line);
    return run_script_line(r.line, r.file, true);
  }
  if (starts_with_any_case(r.trimmed, "/INCLUDE_FILE=")) return include_file(r.line, r.name);
  if (r.trimmed[0] == '\\' && starts_with_any_case(r.trimmed + 1, "/INCLUDE_FILE=")) {
    char* backslash = r.line + r.leading;
    memmove(backslash, backslash + 1, strlen(backslash + 1) + 1);
  }
  if (reader_state.section != kSectionNone) {
    int taken = end_section(r.line, r.trimmed, r.name, r.leading);
    if (taken == kEndRun) {
      close_echo_port();
      return kEndRun;
    }
    if (taken == kTaken) return kGoOn;
    return reader_state.sink->section_line(r.line);
  }
  trim_line(r.line, kTrimLimit, false);
  upper_first_word(r.line);
  int taken = start_section(r.line, r.index);
  if (taken == kEndRun) return kEndRun;
  if (taken == kTaken) return kGoOn;
  return reader_state.sink->script_line(r.line, r.file);
}

// The end of the file with a label search pending. Result 0 when reading goes on (the file
// positioned), 1 when the file is done, -1 to end the run.
int search_at_end(Read& r) {
  if (labels_state.alternate_label[0] != 0) {
    cut_copy(labels_state.start_label, sizeof labels_state.start_label,
             labels_state.alternate_label);
    upper_first_word(labels_state.start_label);
    labels_state.alternate_label[0] = 0;
    r.phase = 0;
    r.file.rewind();
    show_search();
    if (find_label(labels_state.start_label, r.file)) {
      labels_state.start_label[0] = 0;
    } else {
      r.phase = 1;
    }
    return 0;
  }
  if (report_errorf(texts::kLabelNotFound, r.name, labels_state.start_label) == kEndRun)
    return kEndRun;
  labels_state.start_label[0] = 0;
  labels_state.alternate_label[0] = 0;
  r.phase = 0;  // the search is over; the next one asks the table first
  if (labels_state.return_position > 0) {
    r.file.seek(labels_state.return_position);
    labels_state.return_position = 0;
    return 0;
  }
  return 1;
}

int read_lines(Read& r) {
  const ReadSink& sink = *reader_state.sink;
  for (;;) {
    if (startup_state.resume_position > 0) {
      off_t offset = startup_state.resume_position;
      startup_state.resume_position = 0;
      replay_saved_variables();
      r.file.seek(offset);
    }
    int got = r.file.read_line(r.line, kReadSize);
    if (got == 0) {
      if (labels_state.start_label[0] != 0) {
        int result = search_at_end(r);
        if (result == kEndRun) return kEndRun;
        if (result == 0) continue;
      }
      return end_of_file();
    }
    labels_state.line_position = r.file.tell();
    if (sink.line_read != nullptr) sink.line_read(r.name, r.line, got, r.count);
    if (report_unconverted(r.file, r.name) == kEndRun) return kEndRun;
    const int16_t section_before = reader_state.section;
    int result = handle_line(r);
    if (sink.line_done != nullptr) sink.line_done(r.name, r.count, r.trimmed, section_before);
    if (r.done) return r.result;
    if (result == kEndRun) return kEndRun;
  }
}

}  // namespace

int read_definition_file(const char* name, int index) {
  assert(reader_state.sink != nullptr && "a run installs its read sink before it reads");
  if (reader_state.read_depth > kMaxReadDepth) return report_errorf(texts::kNestTooDeep, name);
  Read r;
  cut_copy(r.name, sizeof r.name, name);
  r.index = index;
  if (!r.file.open_text(r.name)) return report_errorf(texts::kDefOpenFailed, r.name);
  show_progress(texts::kReading, r.name);

  if (reader_state.read_depth == 1) reader_state.outer_position = labels_state.line_position;
  ++reader_state.read_depth;
  int result = read_lines(r);
  --reader_state.read_depth;
  if (reader_state.sink->file_done != nullptr) reader_state.sink->file_done(r.name, r.count);
  return result;
}

int include_file(char* line, const char* current_name) {
  char text[kTrimLimit + 1];
  cut_copy(text, sizeof text, line);
  trim_line(text, kTrimLimit, false);
  char* words[kWordSlots];
  int count = split_words(text, words, kWordSlots);
  const char* first = count > 0 ? words[0] : "";
  const char* rest = strlen(first) > kIncludeLength ? first + kIncludeLength : "";
  store_name(reader_state.print_file_name, sizeof reader_state.print_file_name, rest);
  if (strcmp(reader_state.print_file_name, current_name) == 0) {
    return report_errorf(texts::kBadIncludeName, reader_state.print_file_name, kBel);
  }
  parse_arguments(count, words, 1, startup_state.current_file_index + 1);
  return read_definition_file(reader_state.print_file_name, 0);
}

int run_definition_files() {
  if (startup_state.pfl == nullptr) return kGoOn;
  for (int i = 0; i < kFileListSize; ++i) {
    if (static_cast<unsigned char>(startup_state.pfl[i][0]) <= ' ') break;
    startup_state.current_file_index = static_cast<int16_t>(i);
    if (read_definition_file(startup_state.pfl[i], i) == kEndRun) return kEndRun;
  }
  return kGoOn;
}
