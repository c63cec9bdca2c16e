// The check run: the engine reads each definition file as it would print it, served by the hooks
// of a check (nothing reaches a port, a program, the keyboard or a hand-off file), and what they
// find is written as FILE:LINE: text.
#include "engine/driver/check.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common.h"
#include "engine/driver/check/data_files.h"
#include "engine/driver/check/findings.h"
#include "engine/driver/check/records.h"
#include "engine/driver/check/script_lines.h"
#include "engine/driver/check/sections.h"
#include "engine/driver/check/symbols.h"
#include "engine/driver/reader.h"
#include "engine/driver/sections.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "platform/console.h"
#include "shared/launch.h"
#include "text/textops.h"

namespace {

using namespace check;

// The section opened last, for the report of one left without /END.
struct SectionStart {
  int kind = kSectionNone;
  std::string file;
  int32_t line = 0;
};
SectionStart open_section;

bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char* section_name(int kind) {
  int count = 0;
  const char* const* words = directive_words(&count);
  return kind > 0 && kind < count ? words[kind] : "";
}

// ---- The hooks of the reader.

void line_read(const char* file, const char* piece, int got, LineCount& count) {
  if (count.slot < 0) {
    count.slot = reader_state.read_depth < 0                   ? 0
                 : reader_state.read_depth > kMaxReadDepth + 1 ? kMaxReadDepth + 1
                                                               : reader_state.read_depth;
    begin_file(count.slot, file);
  }
  bool continuation = count.continued;
  if (!continuation) {
    count.current = count.next;
    count.reported_long = false;
  }
  bool ends = got > 0 && piece[got - 1] == '\n';
  count.continued = !ends && got >= kReadSize - 1;
  if (ends) count.next = count.current + 1;
  check_place = CheckPlace{file, count.current};
  select_file(count.slot);
  note_position(file, count.current);
  if (continuation && !count.reported_long) {
    count.reported_long = true;
    report_here(reader_state.section == kSectionPrintData
                    ? "record longer than 255 bytes: the bytes past 255 become another record"
                    : "line longer than 255 bytes: the bytes past 255 are read as another line");
  }
}

void line_done(const char* file, const LineCount& count, const char* trimmed, int section_before) {
  check_place = CheckPlace{file, count.current};
  select_file(count.slot);
  note_position(file, count.current);
  if (trimmed[0] == ':') note_label(trimmed);
  if (section_before != kSectionNone && reader_state.section == kSectionNone) {
    bool exact = std::strcmp(trimmed, "/END") == 0 || std::strcmp(trimmed, "/end") == 0;
    if (!exact && (starts_with(trimmed, "/END") || starts_with(trimmed, "/end"))) {
      report_here(section_before == kSectionPrintData
                      ? "record begins with /END: the section ends here and the lines after it "
                        "run as script lines"
                      : "line begins with /END: the section ends here");
    }
    if (section_before == kSectionLabelFormat) {
      check_layout();
      check_layout_words();
    }
  }
  if (section_before == kSectionNone && reader_state.section != kSectionNone) {
    open_section = SectionStart{reader_state.section, file, count.current};
  }
}

void file_done(const char* file, LineCount& count) {
  if (count.slot < 0) return;
  end_file(count.slot, file);
  count.slot = -1;
}

// The definition sections compile as in a run; records are checked; message and echo lines go
// nowhere.
int section_line(char* line) {
  switch (reader_state.section) {
    case kSectionPageFormat:
    case kSectionLabelFormat:
    case kSectionPrinterCode:
    case kSectionSerial:
      return handle_section_line(line);
    case kSectionPrintData:
      check_record(line);
      check_record_symbols(line);
      return kGoOn;
    default:
      return kGoOn;
  }
}

int script_line(char* line, TextReader&) {
  return check_script_line(line);
}

// A check opens no port: it only sees that a /PRINT_FILE= file opens.
int no_port() {
  return kGoOn;
}

int no_print_file(TextReader&) {
  return kGoOn;
}

// An error message is noted where it was met, and the check goes on as Continue would.
int note_error(const char* text) {
  report_problem(Problem::kEngineMessage, text, 0);
  return kGoOn;
}

constexpr ReadSink kCheckSink = {
    .line_read = line_read,
    .line_done = line_done,
    .file_done = file_done,
    .section_line = section_line,
    .script_line = script_line,
    .open_message_job = no_port,
    .open_echo = no_port,
    .start_records = check_data_start,
    .print_file = no_print_file,
    .csv_rows = check_csv_rows,
    .finding = on_problem,
    .answer = note_error,
};

// Every check state as the check of one file finds it; the finding count of the run is kept.
void reset_checks(const char* file) {
  open_section = SectionStart{};
  reset_section_checks();
  reset_script_checks();
  check_place = CheckPlace{file, 0};
}

}  // namespace

bool is_check_command(int argc, char** argv) {
  return argc >= 3 && argv[1] != nullptr && argv[2] != nullptr &&
         std::strcmp(argv[1], kLaunchMarker) == 0 && std::strcmp(argv[2], kCheckOption) == 0;
}

int run_check(int count, char** names) {
  if (count <= 0) {
    std::fprintf(stderr, "mok: --check needs a definition file\nusage: mok --check FILE...\n");
    return 2;
  }
  for (int i = 0; i < count; ++i) {
    if (names[i][0] == '-' && names[i][1] != 0) {
      std::fprintf(stderr, "mok: unknown option %s\nusage: mok --check FILE...\n", names[i]);
      return 2;
    }
  }
  if (reserve_work_buffers() == kEndRun) return 2;
  clear_finding_count();
  for (int i = 0; i < count; ++i) {
    reset_engine_state();
    install_read_sink(kCheckSink);
    messages_state.messages_off = 1;  // no listing, no progress, no colours
    reset_checks(names[i]);
    note_position(names[i], 0);
    cut_copy(startup_state.pfl[0], kNameSize, names[i]);
    run_definition_files();
    if (reader_state.section != kSectionNone && open_section.kind != kSectionNone) {
      report(open_section.file.c_str(), open_section.line,
             std::string(section_name(open_section.kind)) +
                 " without /END: the section goes on to the end of the run");
    }
  }
  reset_engine_state();
  console_flush();
  return finding_count() > 0 ? 1 : 0;
}
