// The check run: the engine reads each definition file as it would print it, served by the hooks
// of a check (nothing reaches a port, a program, the keyboard or a hand-off file), and what they
// find is written as FILE:LINE: text.
#include "engine/driver/check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common.h"
#include "engine/driver/check/data_files.h"
#include "engine/driver/check/findings.h"
#include "engine/driver/check/printer_codes.h"
#include "engine/driver/check/records.h"
#include "engine/driver/check/script_lines.h"
#include "engine/driver/check/sections.h"
#include "engine/driver/check/symbols.h"
#include "engine/driver/reader.h"
#include "engine/driver/sections.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "shared/launch.h"
#include "text/textops.h"
#include "texts.h"

namespace {

using namespace check;

// The section opened last, for the report of one left without /END.
struct SectionStart {
  int kind = kSectionNone;
  std::string file;
  int32_t line = 0;
};
SectionStart open_section;
// A section that a directive line met inside it shows was left without /END: reported once at
// its start; the findings on its lines from that directive on are left out, as they follow from it.
bool left_open_reported = false;

bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char* section_name(int kind) {
  int count = 0;
  const char* const* words = directive_words(&count);
  // Section kinds index the directive words directly. Entry 0 names no section, so a kind of 0 or
  // one past the table gives an empty name.
  return kind > 0 && kind < count ? words[kind] : "";
}

// ---- The hooks of the reader.

void line_read(const char* file, const char* piece, int got, LineCount& count) {
  if (count.slot < 0) {
    count.slot = reader_state.read_depth < 0                   ? 0
                 : reader_state.read_depth > kMaxReadDepth + 1 ? kMaxReadDepth + 1
                                                               : reader_state.read_depth;
    begin_file(count.slot, file);
    note_file(file);
  }
  bool continuation = count.continued;
  if (!continuation) {
    count.current = count.next;
    count.reported_long = false;
  }
  bool ends = got > 0 && piece[got - 1] == '\n';
  count.continued = !ends && got >= kReadSize - 1;
  if (ends) count.next = count.current + 1;
  check_place.file = file;
  check_place.line = count.current;
  // The piece as stored: the rest of a long line is read as a line of its own.
  check_place.raw.assign(piece, static_cast<size_t>(got));
  while (!check_place.raw.empty() &&
         (check_place.raw.back() == '\n' || check_place.raw.back() == '\r'))
    check_place.raw.pop_back();
  select_file(count.slot);
  note_position(file, count.current);
  note_line_end(count.current, labels_state.line_position);
  if (continuation && !count.reported_long) {
    count.reported_long = true;
    report_here(reader_state.section == kSectionPrintData
                    ? "record longer than 255 bytes: the bytes past 255 become another record"
                    : "line longer than 255 bytes: the bytes past 255 are read as another line");
  }
}

void line_done(const char* file, const LineCount& count, const char* trimmed, int section_before) {
  check_place.file = file;
  check_place.line = count.current;
  select_file(count.slot);
  note_position(file, count.current);
  if (trimmed[0] == ':') note_label(trimmed);
  if (section_before != kSectionNone && reader_state.section == kSectionNone) {
    unmute_findings();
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
      set_layout_defined(true);
    }
  }
  if (section_before == kSectionNone && reader_state.section != kSectionNone) {
    open_section = SectionStart{reader_state.section, file, count.current};
    left_open_reported = false;
  }
}

void file_done(const char* file, LineCount& count) {
  if (count.slot < 0) return;
  end_file(count.slot, file);
  count.slot = -1;
}

// A line of a definition or data section that starts with a directive word: the section it
// stands in was left without /END.
void directive_in_section(const char* line) {
  if (left_open_reported || open_section.kind == kSectionNone) return;
  const char* p = line;
  while (*p != 0 && static_cast<unsigned char>(*p) <= ' ') ++p;
  if (*p != '/') return;
  int count = 0;
  const char* const* words = directive_words(&count);
  for (int kind = kSectionPageFormat; kind < count; ++kind) {
    if (kind == kSectionInclude) continue;
    std::string word = words[kind];
    std::string written(p, std::min(std::strlen(p), word.size()));
    for (char& c : written) c = upper_ascii(c);
    if (written != word) continue;
    left_open_reported = true;
    const bool records = open_section.kind == kSectionPrintData;
    report(open_section.file.c_str(), open_section.line,
           std::string(section_name(open_section.kind)) + " has no /END before the " + key_part(p) +
               " of " +
               (open_section.file == check_place.file ? std::string("line ")
                                                      : std::string(check_place.file) + " line ") +
               number(check_place.line) +
               ": that line and those after it up to the next /END are " +
               (records ? "read as records" : "read as lines of this section and ignored") +
               " (write /END before it)");
    mute_findings(check_place.file, check_place.line);
    return;
  }
}

// The definition sections compile as in a run; records are checked; message and echo lines go
// nowhere.
int section_line(char* line) {
  if ((reader_state.section >= kSectionPageFormat && reader_state.section <= kSectionPrintData) ||
      reader_state.section == kSectionSerial)
    directive_in_section(line);
  switch (reader_state.section) {
    case kSectionPrinterCode:
      check_code_line(line);
      return handle_section_line(line);
    case kSectionPageFormat:
    case kSectionLabelFormat:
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
  left_open_reported = false;
  unmute_findings();
  set_layout_defined(false);
  reset_section_checks();
  reset_script_checks();
  check_place = CheckPlace{file, 0, ""};
}

// Why a file named for the check cannot be read (missing, a folder, no permission), or empty.
std::string unreadable_reason(const char* name) {
  if (is_cut_name(name) || std::strlen(name) >= kNameSize) return "the name is too long";
  std::string path = resolve_dos_name(name);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return "";
}

}  // namespace

// Three words are enough, so the option without a file name is recognised too; run_check answers
// an empty list with the usage.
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
  bool unreadable = false;
  for (int i = 0; i < count; ++i) {
    reset_engine_state();
    install_read_sink(kCheckSink);
    messages_state.messages_off = 1;  // no listing, no progress, no colours
    reset_checks(names[i]);
    note_position(names[i], 0);
    std::string reason = unreadable_reason(names[i]);
    if (!reason.empty()) {
      unreadable = true;
      char text[kReadSize * 2];
      std::snprintf(text, sizeof text, texts::kDefOpenFailed, names[i]);
      std::string message(text);
      while (!message.empty() && static_cast<unsigned char>(message.back()) < ' ')
        message.pop_back();
      report(names[i], 0, message + " (" + reason + "): it is not checked");
      write_findings();
      continue;
    }
    cut_copy(startup_state.pfl[0], kNameSize, names[i]);
    run_definition_files();
    if (reader_state.section != kSectionNone && open_section.kind != kSectionNone &&
        !left_open_reported) {
      report(open_section.file.c_str(), open_section.line,
             std::string(section_name(open_section.kind)) +
                 " without /END: the section goes on to the end of the run");
    }
    write_findings();
  }
  reset_engine_state();
  console_flush();
  if (unreadable) return 2;
  return finding_count() > 0 ? 1 : 0;
}
