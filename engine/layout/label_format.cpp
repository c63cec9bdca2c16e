// The label format: stored lines, the compiled layout l_def and the compiler.
#include "engine/layout/label_format.h"

#include <cassert>
#include <cstring>

#include "engine/common.h"
#include "engine/io/diagnostics.h"
#include "engine/io/messages.h"
#include "engine/layout/item_words.h"
#include "engine/layout/page_format.h"
#include "engine/memory/page_sets.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

LabelFormatState label_format_state;

const char* const kItemWords[kItemWordCount] = {texts::kItemNewline, texts::kItemText,
                                                texts::kItemJan8,    texts::kItemJan13,
                                                texts::kItemNw7,     texts::kItemCode39};
const char* const kSymbolWords[kSymbolWordCount] = {texts::kItemQr,      texts::kItemDataMatrix,
                                                    texts::kItemCode128, texts::kItemGs1128,
                                                    texts::kItemItf14,   texts::kItemCustomer};

const char* item_word(int type) {
  if (type >= kItemText && type < kItemNewline + kItemWordCount) return kItemWords[type - 1];
  if (type >= kItemQr && type <= kItemLastSymbol) return kSymbolWords[type - kItemQr];
  return "";
}

bool symbol_has_text_line(int type) {
  return (type >= kItemEan8 && type <= kItemCode39) || type == kItemCode128 ||
         type == kItemGs1128 || type == kItemItf14;
}

static_assert(kMaxItemWords == kLayoutLines * kLayoutSlots, "a word for every item slot");

namespace {

constexpr int kTextLimit = 20;

// Zeros every stored line, touching only those that were written since the last clearing.
void clear_label_lines() {
  const int lines = label_format_state.label_lines_written;
  select_page_set(1);
  std::memset(label_format_state.label_def, 0, static_cast<size_t>(lines) * kLineSize);
  select_page_set(0);
  label_format_state.label_lines_written = 0;
}

void reset_memory() {
  label_format_state.last_column = 1;
  label_format_state.last_row = 0;
  label_format_state.last_field = 0;
}

// Steps through a line as its delimiter scans see it: a byte is a delimiter only when the byte
// before it is not a backslash, and a double-byte character is one step that is never a delimiter
// (its second byte may be 5B, 5C or 78: ー, ソ and ベ must not open a field, escape or size).
struct Scanner {
  const char* line;
  int i = 0;
  bool after_backslash = false;

  explicit Scanner(const char* text) : line(text) {}
  bool done() const { return line[i] == 0; }
  // The delimiter at i, or 0 when the byte at i is escaped or part of a character.
  char delimiter() const {
    unsigned char b = static_cast<unsigned char>(line[i]);
    if (after_backslash || (is_lead_byte(b) && line[i + 1] != 0)) return 0;
    return static_cast<char>(b);
  }
  void next() {
    unsigned char b = static_cast<unsigned char>(line[i]);
    if (is_lead_byte(b) && line[i + 1] != 0) {
      i += 2;
      after_backslash = false;
    } else {
      after_backslash = b == '\\';
      ++i;
    }
  }
};

void read_position(const char* line, int& column, int& row) {
  int group = -1;
  for (Scanner s(line); !s.done(); s.next()) {
    char c = s.delimiter();
    if (c == '(') {
      group = s.i + 1;
    } else if (c == ',' && group >= 0) {
      char first = line[group];
      column = (first == 'c' || first == 'C') ? kCentred : decimal16(line + group);
      group = s.i + 1;
    } else if (c == ')' && group >= 0) {
      char first = line[group];
      row = (first == 'n' || first == 'N') ? 0 : decimal16(line + group);
    }
  }
}

// Attribute words anywhere in the line; the last one found in table order sets the boundary.
int read_attributes(const char* line, LayoutItem& item) {
  struct Attribute {
    const char* word;
    int16_t size, height, bold, underline, grouping;  // -1 leaves a value alone
  };
  static const Attribute kAttributes[] = {
      {texts::kAttrReduced, 1, 1, -1, -1, -1},   {texts::kAttrStandard, 0, 0, -1, -1, -1},
      {texts::kAttrWide, 2, 0, -1, -1, -1},      {texts::kAttrQuad, 2, 2, -1, -1, -1},
      {texts::kAttrBold, -1, -1, 1, -1, -1},     {texts::kAttrUnderline, -1, -1, -1, 1, -1},
      {texts::kAttrGrouping, -1, -1, -1, -1, 1},
  };
  int boundary = -1;
  for (const Attribute& a : kAttributes) {
    int position = text_position(a.word, line);
    if (position == 0) continue;
    boundary = position - 1;
    if (a.size >= 0) item.size = a.size;
    if (a.height >= 0) item.height = a.height;
    if (a.bold >= 0) item.bold = a.bold;
    if (a.underline >= 0) item.underline = a.underline;
    if (a.grouping >= 0) item.grouping = a.grouping;
  }
  return boundary;
}

int16_t clamp_barcode(int value) {
  return static_cast<int16_t>(value < 1 ? 1 : value > 8 ? 8 : value);
}

// Magnification and height: "MxH" after an "=" or ")"; the last x wins.
int read_barcode_size(const char* line, LayoutItem& item) {
  int boundary = -1;
  int mark = -1;
  for (Scanner s(line); !s.done(); s.next()) {
    char c = s.delimiter();
    if (c == '=' || c == ')') {
      mark = s.i + 1;
    } else if (c == 'x') {
      const int magnification = mark >= 0 ? decimal16(line + mark) : 0;
      const int height = decimal16(line + s.i + 1);
      item.size = clamp_barcode(magnification);
      item.height = clamp_barcode(height);
      if (magnification != item.size)
        diagnose_stored(item.source_line - 1, Problem::kLabelSizeClamped, "magnification",
                        magnification);
      if (height != item.height)
        diagnose_stored(item.source_line - 1, Problem::kLabelSizeClamped, "height", height);
      boundary = s.i;
    }
  }
  return boundary;
}

void copy_text(char* dst, const char* from, const char* to) {
  char text[kLineSize];
  size_t length = static_cast<size_t>(to - from);
  if (length > kLineLimit) length = kLineLimit;
  std::memcpy(text, from, length);
  text[length] = 0;
  cut_copy(dst, kTextLimit + 1, text);
}

// Quoted texts: those closing before the boundary lead (the last wins), the first closing at or
// after it trails.
void read_texts(const char* line, int boundary, LayoutItem& item) {
  const char* open = nullptr;
  for (const char* p = line; *p != 0; ++p) {
    if (*p != '"') continue;
    if (open == nullptr) {
      open = p + 1;
      continue;
    }
    if (p - line < boundary) {
      copy_text(item.leading, open, p);
      open = nullptr;
    } else {
      copy_text(item.trailing, open, p);
      return;
    }
  }
}

int16_t read_field(const char* line, int source_line) {
  int start = -1;
  for (Scanner s(line); !s.done(); s.next()) {
    char c = s.delimiter();
    if (c == '[' && start < 0) {
      start = s.i + 1;
    } else if (c == ']' && start >= 0) {
      if (s.i - start == 3 && std::memcmp(line + start, "NON", 3) == 0) return -1;
      // A header name or a word of a date or the serial number, else the field's number.
      const int16_t word =
          item_word_field(line + start, static_cast<size_t>(s.i - start), source_line);
      if (word != 0) return word;
      return decimal16(line + start);
    }
  }
  return 0;
}

// Gives the header names the field slots that no numbered field (nor the copy count) takes.
void assign_names() {
  if (!layout_uses_names()) return;
  bool used[kFieldCount + 1] = {};
  const int copies = label_format_state.copies_selector;
  if (copies >= 1 && copies <= kFieldCount) used[copies] = true;
  for (int row = 0; row < kLayoutLines; ++row) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      const int field = l_def[row].item[slot].field;
      if (field >= 1 && field <= kFieldCount) used[field] = true;
    }
  }
  assign_name_fields(used);
  for (int row = 0; row < kLayoutLines; ++row) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      LayoutItem& item = l_def[row].item[slot];
      item.field = resolved_field(item.field);
    }
  }
}

// Puts a copy of the item into the next free slot of a label line; outside the table it is left
// out.
void place(int row, const LayoutItem& item) {
  if (row < 0 || row >= kLayoutLines) {
    diagnose_stored(item.source_line - 1, Problem::kLabelRowOutside, "", row + 1);
    return;
  }
  LayoutLine& line = l_def[row];
  if (line.count < 0 || line.count >= kLayoutSlots) {
    diagnose_stored(item.source_line - 1, Problem::kLabelSlotsFull, "", row + 1);
    return;
  }
  line.item[line.count++] = item;
  layout_changed();
}

}  // namespace

void begin_label_format(char* rest) {
  if (rest[0] == 'x' || rest[0] == 'X') rest[0] = '-';
  label_format_state.copies_selector = decimal16(rest);
  clear_label_lines();
  label_format_state.label_line_count = 0;
}

int store_label_line(char* line) {
  assert(label_format_state.label_def != nullptr);  // reserved at start-up
  trim_line(line, kLineLimit, false);
  if (label_format_state.label_line_count < kLabelDefLines) {
    note_stored_line(label_format_state.label_line_count);
    select_page_set(1);
    const int index =
        label_format_state.label_line_count < 0 ? 0 : label_format_state.label_line_count;
    if (index >= label_format_state.label_lines_written)
      label_format_state.label_lines_written = index + 1;
    char* entry = label_format_state.label_def[index];
    std::strncpy(entry, line, kLineLimit);
    entry[kLineLimit] = 0;
    select_page_set(0);
    label_format_state.label_line_count = static_cast<int16_t>(
        label_format_state.label_line_count < 0 ? 1 : label_format_state.label_line_count + 1);
  }
  if (label_format_state.label_line_count >= kLabelDefLines)
    return report_errorf("%s", texts::kLabelFormatOver);
  return kGoOn;
}

int compile_label_format() {
  assert(l_def != nullptr);  // reserved at start-up
  std::memset(l_def, 0, sizeof(LayoutLine) * kLayoutLines);
  layout_changed();
  reset_memory();
  clear_item_words();
  select_page_set(1);
  int count = label_format_state.label_line_count < kLabelDefLines
                  ? label_format_state.label_line_count
                  : kLabelDefLines;
  for (int n = 0; n < count; ++n) {
    const char* line = label_format_state.label_def[n];
    if (line[0] == 0) continue;
    int type = 0;
    for (; type < kItemWordCount; ++type) {
      if (std::strncmp(line, kItemWords[type], std::strlen(kItemWords[type])) == 0) {
        compile_layout_line(n + 1, type + 1, line);
        break;
      }
    }
    if (type < kItemWordCount) continue;
    int symbol = 0;
    for (; symbol < kSymbolWordCount; ++symbol) {
      if (std::strncmp(line, kSymbolWords[symbol], std::strlen(kSymbolWords[symbol])) == 0) {
        compile_layout_line(n + 1, kItemQr + symbol, line);
        break;
      }
    }
    if (symbol == kSymbolWordCount) diagnose_stored(n, Problem::kLabelNoItemWord, line);
  }
  select_page_set(0);
  assign_names();
  return kGoOn;
}

void compile_layout_line(int source_line, int type, const char* line) {
  assert(type >= kItemNewline && type <= kItemLastSymbol);
  assert(source_line >= 1 && source_line <= kLabelDefLines);
  int column = 0;
  int row = 0;
  read_position(line, column, row);
  if (column == 0) column = label_format_state.last_column;
  if (row == 0) row = label_format_state.last_row + 1;
  label_format_state.last_column = static_cast<int16_t>(column);
  label_format_state.last_row = static_cast<int16_t>(row);
  column = label_format_state.last_column;
  row = label_format_state.last_row;
  if (column > 0) --column;
  --row;

  LayoutItem item{};
  item.type = static_cast<int16_t>(type);
  item.source_line = static_cast<int16_t>(source_line);
  item.column = static_cast<int16_t>(column);
  if (type == kItemNewline) {
    place(row, item);
    return;
  }

  const bool barcode = is_symbol_item(type);
  int boundary = barcode ? read_barcode_size(line, item) : read_attributes(line, item);
  if (barcode && boundary < 0) diagnose_stored(source_line - 1, Problem::kLabelNoSize, line);
  if (!barcode) diagnose_stored(source_line - 1, Problem::kLabelTextItem, line, boundary >= 0);
  if (boundary >= 0) {
    read_texts(line, boundary, item);
    item.field = read_field(line, source_line);
  }
  if (item.field == 0) item.field = static_cast<int16_t>(label_format_state.last_field + 1);
  if (item.field > 0) label_format_state.last_field = item.field;
  // Label lines outside the table are left out one by one: a barcode starting above line 1 keeps
  // its lines inside.
  if (!barcode || item.height <= 0) {
    place(row, item);
    return;
  }
  // The 2-D and four-state symbols have no text line: their values need the whole height.
  const bool wanted = symbol_has_text_line(type) && std::strcmp(item.trailing, "-") != 0;
  for (int s = 0; s < item.height; ++s) {
    const bool last = s == item.height - 1;
    const ItemRole role = wanted ? (last ? kRoleLastOverText : kRoleBarsOverText)
                                 : (last ? kRoleLastBars : kRoleBars);
    item.role = static_cast<int16_t>(role);
    place(row + s, item);
  }
}

void reset_label_format_state() {
  label_format_state.label_line_count = 0;
  label_format_state.copies_selector = 0;
  reset_memory();
  if (l_def != nullptr) std::memset(l_def, 0, sizeof(LayoutLine) * kLayoutLines);
  clear_item_words();
  layout_changed();
  if (label_format_state.label_def != nullptr) clear_label_lines();
}

void layout_changed() {
  ++label_format_state.generation;
  if (label_format_state.generation == 0) label_format_state.generation = 1;
}

void label_lines_cleared() {
  label_format_state.label_lines_written = 0;
}
