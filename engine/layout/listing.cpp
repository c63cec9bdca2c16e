// The definition listing and the start prompt of a /PRINT_DATA section.
#include "engine/layout/listing.h"

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/keys.h"
#include "engine/io/messages.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/used_items.h"
#include "engine/memory/page_sets.h"
#include "platform/console.h"
#include "text/textops.h"
#include "texts.h"

namespace {

constexpr char kSeparator[] =
    "-------------------------------------------------------------------------------\n";

void tidy_names() {
  trim_line(page_format_state.header_name, kNameLimit, false);
  trim_line(messages_state.print_port_name, kNameLimit, false);
  trim_line(messages_state.error_port_name, kNameLimit, false);
}

// Keeps the page format's line count within l_def, whose rows the loops here index with it: -2
// gives 0 and 40 gives 30.
int listed_lines() {
  int lines = page_format_state.page_format[kLabelLines];
  return lines < 0 ? 0 : lines > kLayoutLines ? kLayoutLines : lines;
}

// Looks for a source line, not a type: install_default_layout sets no source line, so the items it
// makes do not count as defined.
bool has_items() {
  for (int r = 0; r < listed_lines(); ++r) {
    for (const LayoutItem& item : l_def[r].item) {
      if (item.source_line > 0) return true;
    }
  }
  return false;
}

void write_text(const char* text) {
  console_write(text, std::strlen(text));
}

// Prints the keys in two columns, even keys on the left and odd ones on the right. The keys from
// kHeaderKey on hold names, the others numbers with a unit.
void write_page_keys() {
  char entry[256];
  size_t previous = 0;
  for (int key = 0; key < kPageKeyCount; ++key) {
    if (key >= kHeaderKey) {
      char* name = key == kHeaderKey ? page_format_state.header_name
                   : key == kPortKey ? messages_state.print_port_name
                                     : messages_state.error_port_name;
      trim_line(name, kNameLimit, false);
      std::snprintf(entry, sizeof entry, "%s %s", kPageKeys[key].key, name);
    } else {
      std::snprintf(entry, sizeof entry, "%s %d %s", kPageKeys[key].key,
                    page_format_state.page_format[key], kPageKeys[key].unit);
    }
    if (key % 2 == 0) {
      write_text("\t");
    } else {
      // Fewer tabs follow a longer left entry so that the right column lines up. With tab stops
      // every 8 columns, entries of 5, 10 and 16 bytes end at columns 13, 18 and 24, and 4, 3 and
      // 2 tabs all lead to column 40.
      write_text(previous < 8 ? "\t\t\t\t" : previous <= 15 ? "\t\t\t" : "\t\t");
    }
    write_text(entry);
    if (key % 2 == 1) write_text("\n");
    previous = std::strlen(entry);
  }
}

void write_files(const char (*files)[kNameSize], int file_count, int file_index) {
  write_text(texts::kListFiles);
  // Files before file_index are left out: index 2 of 5 lists files[2] to files[4]. A negative
  // index starts at the first.
  for (int i = file_index < 0 ? 0 : file_index; i < file_count; ++i) {
    write_text(files[i]);
    write_text(" ");
  }
  write_text("\n");
}

// Every item of the listed label lines with the format line that made it; false when none.
bool write_items() {
  char text[kLineSize + 64];
  bool any = false;
  for (int r = 0; r < listed_lines(); ++r) {
    for (const LayoutItem& item : l_def[r].item) {
      if (item.source_line <= 0 || item.source_line > kLabelDefLines) continue;
      char* source = label_format_state.label_def[item.source_line - 1];
      trim_line(source, kLineLimit, false);
      // Columns are stored from 0 and shown from 1; a centred item, stored as -1, shows as 0.
      int column = item.column + 1;
      std::snprintf(text, sizeof text, texts::kListItem, column, r + 1, source);
      write_text(text);
      any = true;
    }
  }
  return any;
}

}  // namespace

int show_definitions(const char (*files)[kNameSize], int file_count, int file_index) {
  console_printf("%c[2J", kEsc);
  write_text(kSeparator);
  write_text(texts::kListTitle);
  write_text(texts::kListPageHeading);
  write_page_keys();
  write_files(files, file_count, file_index);

  write_text(texts::kListLabelHeading);
  // write_items reads label_def, which lies in page set 1; set 0 is selected again before the wait
  // for a key.
  select_page_set(1);
  if (!write_items()) {
    write_text(texts::kListNoLabel);
    install_default_layout();
  }
  select_page_set(0);

  write_text(kSeparator);
  write_text(texts::kStartPrompt);
  // Only carriage return (13) starts printing. Another key, or the -1 of ended input, stops the
  // run.
  if (read_key() == 13) return kGoOn;
  console_printf(texts::kPrintStopped, kBel);
  return kEndRun;
}

// Does the tidying and the fallback to the default layout without a listing or prompt.
int prepare_definitions() {
  tidy_names();
  select_page_set(1);
  if (!has_items()) install_default_layout();
  select_page_set(0);
  return kGoOn;
}

// Gives each listed label line the field of its own number as text: row 0 takes field 1, row 4
// field 5.
void install_default_layout() {
  for (int r = 0; r < listed_lines(); ++r) {
    l_def[r].item[0].type = kItemText;
    l_def[r].item[0].field = static_cast<int16_t>(r + 1);
  }
  layout_changed();
}
