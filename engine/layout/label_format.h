// The label format: stored lines, the compiled layout l_def and the compiler.
#pragma once
#include <cstdint>

enum ItemType {
  kItemEmpty = 0,
  kItemNewline = 1,  // 改行
  kItemText = 2,     // 文字=
  kItemEan8 = 3,     // JAN8=
  kItemEan13 = 4,    // JAN13=
  kItemCodabar = 5,  // NW7=
  kItemCode39 = 6,   // CODE39=
  // The symbologies encoded by libzint.
  kItemQr = 7,          // QR=
  kItemDataMatrix = 8,  // DATAMATRIX=
  kItemCode128 = 9,     // CODE128=
  kItemGs1128 = 10,     // GS1-128=
  kItemItf14 = 11,      // ITF=
  kItemCustomer = 12,   // カスタマ=
  kItemLastSymbol = kItemCustomer,
};
enum TextSize { kSizeStandard = 0, kSizeReduced = 1, kSizeWide = 2 };  // ４倍: size 2, height 2
// What one label line of a barcode is: the barcode takes one slot on each line of its height, and
// only the last line may have the text line of its values under it.
enum ItemRole {
  kRoleNone = 0,          // a text item
  kRoleBars = 1,          // bars on a line above the last, no text line wanted
  kRoleLastBars = 2,      // bars on the last line, no text line wanted
  kRoleBarsOverText = 3,  // bars on a line above the last, a text line wanted
  kRoleLastOverText = 4,  // bars on the last line, the text line under them
};
constexpr int16_t kCentred = -1;  // the column of an item centred in its label

constexpr int kItemWordCount = 6;
// The item words (Shift-JIS) in ItemType order from kItemNewline.
extern const char* const kItemWords[kItemWordCount];
constexpr int kSymbolWordCount = 6;
// The item words of the libzint symbologies (Shift-JIS) in ItemType order from kItemQr; a line
// is tried against them after kItemWords.
extern const char* const kSymbolWords[kSymbolWordCount];
// The item word of a barcode or text type (kItemText to kItemLastSymbol), "" for any other.
const char* item_word(int type);
// True for the item types of a symbol: kItemEan8 to kItemLastSymbol.
inline bool is_symbol_item(int type) {
  return type >= kItemEan8 && type <= kItemLastSymbol;
}
// True for the symbol types that may have a text line of their value under them.
bool symbol_has_text_line(int type);

struct LayoutItem {
  int16_t type;
  int16_t source_line;  // label_def line (from 1), 0 none
  int16_t field;        // from 1; -1 NON; 0 改行
  int16_t column;       // from 0; kCentred
  int16_t size;
  int16_t height;
  int16_t bold;
  int16_t underline;
  int16_t grouping;
  char leading[21];
  char trailing[21];
  int16_t role;  // an ItemRole
};
static_assert(sizeof(LayoutItem) == 62);

constexpr int kLayoutLines = 30;
constexpr int kLayoutSlots = 5;
struct LayoutLine {
  int16_t count;
  LayoutItem item[kLayoutSlots];
};
static_assert(sizeof(LayoutLine) == 312);

constexpr int kLabelDefLines = 150;
constexpr int kLineSize = 409;             // a stored label line or a slot line and its zero
constexpr int kSlotLimit = kLineSize - 1;  // the positions a slot line may show
constexpr int kLineLimit = kSlotLimit;     // the bytes a stored label line keeps

struct LabelFormatState {
  LayoutLine* l_def;             // kLayoutLines lines, reserved at start-up
  char (*label_def)[kLineSize];  // kLabelDefLines lines, page set 1
  int16_t label_line_count;
  int16_t copies_selector;
  // The compiler's memory of the last item.
  int16_t last_column = 1;
  int16_t last_row;
  int16_t last_field;
  // Stored lines at and past this one are all zeros: only the lines before it need clearing.
  int label_lines_written = kLabelDefLines;
  // Counts the writes of l_def, so that what is derived from it knows when to derive it afresh;
  // never 0, and kept across resets (a reset is a write).
  uint32_t generation = 1;
};
extern LabelFormatState label_format_state;
// No stored lines, an empty l_def and the compiler's memory of the last item at its start; the
// buffers stay where start-up put them.
void reset_label_format_state();

// The compiled layout, read by the layout, printing and driver modules.
inline LayoutLine* const& l_def = label_format_state.l_def;

// Tells the readers of l_def that it was written (compiled, cleared, filled by hand): the
// generation moves on, so that lists made from it (used_items.h) are made afresh.
void layout_changed();
// The current layout generation: it changes with every layout_changed() and is never 0.
inline uint32_t layout_generation() {
  return label_format_state.generation;
}

// The /LABEL_FORMAT= line's own part: `rest` is the text after "=". Sets copies_selector, clears
// the stored lines.
void begin_label_format(char* rest);
// A line of a /LABEL_FORMAT section: trimmed (the line changes) and stored in label_def.
// The line that fills the table is reported as a format overrun. Result 0 or -1.
int store_label_line(char* line);
// Compiles the stored lines into l_def afresh: each line that starts with an item word becomes an
// item of its row; others are left out. Result 0.
int compile_label_format();
// Compiles one stored line (source_line from 1, type an ItemType) into l_def. An omitted column,
// row or field follows from last_column, last_row and last_field, which it updates; a barcode
// takes one slot per line of its height.
void compile_layout_line(int source_line, int type, const char* line);
// Tells the format that label_def is all zeros (newly reserved or cleared whole), so that a
// clearing need touch only the lines stored after this.
void label_lines_cleared();
