// What a layout item may show instead of a numbered field: a header name of a CSV file ([品名]),
// a date ([#日付], [#和暦], with a day count) or the serial number ([#連番]). The compiler enters
// them here; composition prints the dates and the counter, the driver maps the names to columns.
// Also the two values these words print from: today and the serial counter of the run.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/data/dates.h"
#include "engine/data/field_words.h"
#include "engine/data/serial.h"
#include "engine/layout/fields.h"

// Item fields at and below kFirstWordField name an entry of the word table: word i is the field
// kFirstWordField - i. Every reader that knows only numbered fields takes them as NON (below 1).
constexpr int16_t kFirstWordField = -2;
// Words a layout can hold: one per item slot of the layout.
constexpr int kMaxItemWords = 150;
// While a layout compiles, a named field is kFirstNameCode - n (name n); once compiled it is the
// field slot given to the name.
constexpr int16_t kFirstNameCode = -1000;
// Bytes kept of a header name, its zero included; a longer name is cut, never mid-character.
constexpr int kFieldNameSize = 64;

// A word a layout item shows.
struct ItemWord {
  FieldWord word;
  int16_t source_line;  // the stored label format line (from 1) that first used it
};

// A header name a layout item shows.
struct FieldName {
  char name[kFieldNameSize];
  int16_t field;        // the field slot (from 1) it fills; 0 when no slot was free
  int16_t source_line;  // the stored label format line (from 1) that first used it
};

// A field group that is neither a number, NON, a name nor a good word ([#日付x]).
struct BadWord {
  char text[kFieldNameSize];
  int16_t source_line;
};

struct ItemWordsState {
  // Of the layout compiled last.
  int16_t word_count;
  ItemWord words[kMaxItemWords];
  bool has_serial;  // an item shows [#連番]
  int16_t name_count;
  FieldName names[kFieldCount];
  int16_t bad_count;
  BadWord bad[kMaxItemWords];
  // Of the run.
  CivilDate today;
  SerialSettings serial_settings;
  SerialCounter serial;
};
extern ItemWordsState item_words_state;

// Forgets the words and names of a layout (a compilation starts).
void clear_item_words();
// The words and names forgotten, today the first day of 1970 and the counter at the default
// settings (start 1, step 1, per label).
void reset_item_words_state();

// The field of an item whose field group reads `group` (`length` bytes, Shift-JIS), or 0 when the
// group is a plain number, empty or NON (the compiler reads those itself). A word gives its word
// field; a name its name code (kFirstNameCode - n) until assign_name_fields; a '#' group that is
// no word is noted as bad and gives -1 (no field).
int16_t item_word_field(const char* group, size_t length, int source_line);
// Gives each name the lowest field slot that `used` (kFieldCount + 1 entries, by field number)
// leaves free, marking it used. A name for which no slot is left keeps field 0.
void assign_name_fields(bool* used);
// The field that an item's field code stands for once names are assigned: a name code becomes
// its slot (-1 when it got none); any other code stays.
int16_t resolved_field(int16_t code);

// True for a field that names a word of the table.
inline bool is_word_field(int field) {
  return field <= kFirstWordField && kFirstWordField - field < item_words_state.word_count;
}
inline const FieldWord& word_of_field(int field) {
  return item_words_state.words[kFirstWordField - field].word;
}
// True when the layout names any field by a header name.
inline bool layout_uses_names() {
  return item_words_state.name_count > 0;
}
// True when field slot `field` (from 1) is filled from a header name.
bool is_named_field(int field);

// What a word field prints for the current label: a date from today, or the counter's current
// number at the padding of the settings. Returns the length.
size_t format_word_field(int field, char* out, size_t size);
