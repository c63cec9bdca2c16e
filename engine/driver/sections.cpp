// Section directives, the end of a section, and the content of /PRINT_MSG and /ECHO sections.
#include "engine/driver/sections.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/driver/csv_job.h"
#include "engine/driver/reader_state.h"
#include "engine/driver/run_state.h"
#include "engine/driver/serial_section.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/listing.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/page/page_image.h"
#include "engine/script/commands.h"
#include "platform/file_names.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

namespace {

// Opens, feeds and closes the sections of a definition file. start_section recognises a directive,
// records its kind in reader_state.section and prepares for the content; while a section is open,
// end_section either closes it or hands the line back as content, which handle_section_line
// dispatches on that same field. /PRINT_FILE= and /PRINT_CSV= do their work inside start_section
// and leave no section open. Print port work is shared: open_print_job starts a fresh port,
// close_section prints a partial row before closing it, and steps that depend on the kind of run
// go through the hooks in reader_state.sink.
constexpr char kFormFeed = 12;

// The directives; the index is the section kind. Entry 0 only ends a section.
constexpr const char* kDirectives[] = {
    "/END",  "/PAGE_FORMAT", "/LABEL_FORMAT=", "/PRINTER_CODE", "/PRINT_DATA", "/PRINT_MSG",
    "/ECHO", "/PRINT_FILE=", "/INCLUDE_FILE=", "/PRINT_CSV=",   "/SERIAL",
};
constexpr int kDirectiveCount = sizeof kDirectives / sizeof kDirectives[0];

// Case matters here: start_section expects the first word already upper-cased, while the end tests
// compare both spellings themselves.
bool starts_with(const char* text, const char* prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

int find_directive(const char* line) {
  // Starts at 1 because /END opens nothing. Only the prefix has to match, so "/ECHO 10,5" yields 6
  // with its arguments left in the line.
  for (int kind = 1; kind < kDirectiveCount; ++kind) {
    if (starts_with(line, kDirectives[kind])) return kind;
  }
  return kSectionNone;
}

// The paper handling of a /LABEL_FORMAT= line: a page under way is fed out first.
int start_label_format(char* rest) {
  begin_label_format(rest);
  if (down_count > 0 && page_format_state.page_format[kPageFeed] == 1) {
    if (open_print_job() == kEndRun) return kEndRun;
    if (messages_state.print_port.is_open()) messages_state.print_port.printf("%c", kFormFeed);
  }
  // Runs whether or not a form feed was sent, so the new format does not inherit the old sheet
  // position.
  restart_sheet();
  return kGoOn;
}

bool is_end_line(const char* trimmed) {
  // "/ENDIF" shares the prefix but belongs to the script's conditions, so it must not close a
  // section. Mixed case such as "/End" is not an end line.
  if (!starts_with(trimmed, "/END") && !starts_with(trimmed, "/end")) return false;
  return strcmp(trimmed, "/ENDIF") != 0 && strcmp(trimmed, "/endif") != 0;
}

}  // namespace

int start_section(char* line, int file_index) {
  int kind = find_directive(line);
  if (kind == kSectionNone) return kGoOn;
  // Set before the switch so that the preparation and the run's hooks already see the new kind.
  reader_state.section = static_cast<int16_t>(kind);
  switch (kind) {
    case kSectionLabelFormat:
      if (start_label_format(line + strlen(kDirectives[kind])) == kEndRun) return kEndRun;
      break;
    case kSectionPrinterCode:
      clear_printer_codes();
      break;
    case kSectionPrintData:
      if (start_print_data(file_index) == kEndRun) return kEndRun;
      break;
    case kSectionPrintMsg:
      if (reader_state.sink->open_message_job() == kEndRun) return kEndRun;
      break;
    case kSectionEcho:
      // The header goes first because it fills echo_port_name, which has to be settled before the
      // echo is opened.
      set_echo_header(line);
      if (reader_state.sink->open_echo() == kEndRun) return kEndRun;
      break;
    case kSectionPrintFile: {
      store_name(reader_state.print_file_name, sizeof reader_state.print_file_name,
                 line + strlen(kDirectives[kind]));
      // The directive is complete in one line; with the kind left set, the next line would be
      // taken as section content. An empty name copies nothing but still counts as taken.
      reader_state.section = kSectionNone;
      if (reader_state.print_file_name[0] != 0 &&
          copy_print_file(reader_state.print_file_name) == kEndRun)
        return kEndRun;
      break;
    }
    case kSectionPrintCsv:
      reader_state.section = kSectionNone;
      if (print_csv_directive(line + strlen(kDirectives[kind]), file_index) == kEndRun)
        return kEndRun;
      break;
    case kSectionSerial:
      begin_serial_section();
      break;
    default:
      break;
  }
  return kTaken;
}

int end_section(char* line, const char* trimmed, const char* file_name, int leading_blanks) {
  if (is_end_line(trimmed)) {
    if (reader_state.section == kSectionLabelFormat && end_label_format(file_name) == kEndRun) {
      // "NON" is the name end_label_format treats as no header, so the failed header is not tried
      // again by a later /END.
      snprintf(page_format_state.header_name, sizeof page_format_state.header_name, "%s", "NON");
      return kEndRun;
    }
    if (reader_state.section == kSectionSerial) end_serial_section();
    // Also needed after a label format, although end_label_format has already cleared the section:
    // a header file read there may have left a section of its own open.
    return close_section() == kEndRun ? kEndRun : kTaken;
  }
  // A leading backslash lets a section contain a line that begins with /END. It is removed in
  // place and the line goes on as content: "  \/END" has length 7 and 2 leading blanks, so 5 bytes
  // move, the last being the terminator.
  if (starts_with(trimmed, "\\/END") || starts_with(trimmed, "\\/end")) {
    size_t length = strlen(line);
    if (leading_blanks >= 0 && static_cast<size_t>(leading_blanks) < length &&
        line[leading_blanks] == '\\') {
      char* backslash = line + leading_blanks;
      memmove(backslash, backslash + 1, length - static_cast<size_t>(leading_blanks));
    }
  }
  return kGoOn;
}

int close_section() {
  // A row still being filled must be printed while the port is open, hence before the close below.
  if (across_count > 0) print_label_row();
  reader_state.section = kSectionNone;
  commands_state.echo_indent = 0;
  if (commands_state.text_color != 7 || commands_state.text_attr != 0) {
    commands_state.text_color = commands_state.default_color;
    set_color(commands_state.default_color, commands_state.default_attr);
  }
  if (messages_state.print_port.is_open() && close_print_port() == kEndRun) return kEndRun;
  return kGoOn;
}

// Example: "/ECHO 10,5,4,D > LOG" sets the indent to 10, puts the cursor at 10,5, selects colour 4
// with the default attribute and makes LOG the port name. Words after the name are ignored.
int set_echo_header(char* line) {
  snprintf(messages_state.echo_port_name, sizeof messages_state.echo_port_name, "%s", kConsolePort);
  char text[kTrimLimit + 1];
  cut_copy(text, sizeof text, line);
  char* words[kWordSlots];
  int count = split_words(text, words, kWordSlots);
  for (int i = 1; i < count; ++i) {
    if (strcmp(words[i], ">") == 0) {
      if (i + 1 < count)
        store_name(messages_state.echo_port_name, sizeof messages_state.echo_port_name,
                   words[i + 1]);
      break;
    }
    if (prn_data == nullptr) continue;
    int commas = split_fields(words[i], prn_data);
    if (commas >= 1) {
      commands_state.echo_indent = decimal16(prn_data[0]);
      locate_cursor(commands_state.echo_indent, decimal16(prn_data[1]));
      show_message("\r");
    }
    // Colour and attribute count only when both are present; "10,5" has one comma and so gets the
    // defaults. The attribute is passed on as the character itself, the colour as a number.
    if (commas < 3) {
      set_color(commands_state.default_color, commands_state.default_attr);
    } else {
      char c = prn_data[2][0];
      int color = (c == 'D' || c == 'd') ? commands_state.default_color : decimal16(prn_data[2]);
      char a = prn_data[3][0];
      char attr = (a == 'D' || a == 'd') ? commands_state.default_attr : a;
      set_color(color, attr);
    }
  }
  return kGoOn;
}

int start_print_data(int file_index) {
  if (messages_state.messages_off) {
    if (prepare_definitions() == kEndRun) return kEndRun;
  } else {
    if (show_definitions(startup_state.pfl, kFileListSize, file_index) == kEndRun) return kEndRun;
    const char* name =
        (startup_state.pfl != nullptr && file_index >= 0 && file_index < kFileListSize)
            ? startup_state.pfl[file_index]
            : "";
    snprintf(messages_state.message_text, sizeof messages_state.message_text, texts::kPrinting,
             name, kEsc);
    show_message(messages_state.message_text);
  }
  reset_fields_state();
  return reader_state.sink->start_records();
}

int begin_print_job() {
  // A counter file that ends the run does so before a print port is opened; the printer codes
  // follow once the new job exists.
  if (open_serial_counter() == kEndRun) return kEndRun;
  if (open_print_job() == kEndRun) return kEndRun;
  send_printer_code(kCodeStart);
  send_printer_code(kCodeLinePitch);
  return kGoOn;
}

int copy_print_file(const char* name) {
  TextReader file;
  if (!file.open(name)) return report_errorf(texts::kPrintFileOpenFailed, name);
  // The reader is local to this call, so the hook has to finish with the file before it returns.
  return reader_state.sink->print_file(file);
}

int send_print_file(TextReader& file) {
  if (open_print_job() == kEndRun) return kEndRun;
  // Every byte read goes out, NUL bytes of printer codes included.
  char piece[kReadSize];
  int n;
  while ((n = file.read_line(piece, sizeof piece)) > 0) {
    if (messages_state.print_port.is_open())
      messages_state.print_port.write(piece, static_cast<size_t>(n));
  }
  // The answer is kept until the file is closed too, so both are closed even when the port ends
  // the run.
  int result = close_print_port();
  file.close();
  return result == kEndRun ? kEndRun : kGoOn;
}

int print_msg_line(const char* line) {
  if (messages_state.print_port.is_open()) messages_state.print_port.printf("%s\n", line);
  return kGoOn;
}

int echo_line(const char* line) {
  if (!messages_state.echo_port.is_open()) return kGoOn;
  if (line[0] == '\n' && line[1] == 0) {
    messages_state.echo_port.puts("\n");
    return kGoOn;
  }
  // With an indent of 10 this sends ESC [10C, which moves the cursor ten columns right without
  // overwriting what is there.
  if (commands_state.echo_indent > 0)
    messages_state.echo_port.printf("%c[%dC", kEsc, commands_state.echo_indent);
  messages_state.echo_port.printf("%s\n", line);
  return kGoOn;
}

int handle_section_line(char* line) {
  switch (reader_state.section) {
    case kSectionPageFormat:
      return page_key_line(line);
    case kSectionLabelFormat:
      return store_label_line(line);
    case kSectionPrinterCode:
      return printer_code_line(line);
    case kSectionPrintData:
      return data_line(line);
    case kSectionPrintMsg:
      return print_msg_line(line);
    case kSectionEcho:
      return echo_line(line);
    case kSectionSerial:
      return serial_section_line(line);
    default:
      return kGoOn;
  }
}

int end_label_format(const char* file_name) {
  compile_label_format();
  // Cleared before the header file is read, since the nested read shares this field and would
  // otherwise take the header's lines as label lines.
  reader_state.section = kSectionNone;
  if (page_format_state.header_name[0] == 0 ||
      std::strcmp(page_format_state.header_name, "NON") == 0)
    return kGoOn;
  // A file naming itself as its header would be read again at each /END until the nesting limit,
  // so it is reported instead.
  if (std::strcmp(page_format_state.header_name, file_name) == 0) {
    return report_errorf(texts::kBadHeaderName, page_format_state.header_name);
  }
  // The header file may name another header while it is read.
  char name[sizeof page_format_state.header_name];
  std::memcpy(name, page_format_state.header_name, sizeof name);
  assert(reader_state.read_nested != nullptr && "the driver wires the nested read");
  return reader_state.read_nested(name, 0) == kEndRun ? kEndRun : kGoOn;
}

int open_print_job() {
  flush_ports();
  if (messages_state.print_port.is_open()) {
    int answer = close_print_port();
    // Done before the answer is checked, so the closed job's rows are forgotten even when closing
    // ends the run.
    restart_sheet();
    if (answer == kEndRun) return kEndRun;
  } else {
    restart_row();
  }
  if (open_print_port() == kEndRun) return kEndRun;
  blank_page_image();
  return kGoOn;
}

const char* const* directive_words(int* count) {
  *count = kDirectiveCount;
  // The table is static, so the pointer stays valid; an index into it is also the SectionKind,
  // except that 0 is "/END".
  return kDirectives;
}
