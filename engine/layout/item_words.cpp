// The words and header names of layout items, today and the serial counter.
#include "engine/layout/item_words.h"

#include <cstring>

#include "text/textops.h"

// Turns the bracketed field groups of a layout into negative field codes while it compiles, and
// prints the words behind those codes for each label. A compilation first clears the tables, then
// enters its groups through item_word_field, which shares one entry between equal words or names.
// Once the numbered fields are known, assign_name_fields gives slots to the names and
// resolved_field swaps each item's name code for its slot. Word codes stay as they are and are
// looked up when printing.
ItemWordsState item_words_state;

namespace {

// Takes the byte unsigned: as a negative char, a Shift-JIS lead byte (81 and up) would pass for a
// blank and be trimmed away.
bool is_blank(unsigned char b) {
  return b <= ' ';
}

// A group the compiler reads as a number: after blanks, a digit, or a sign and a digit. An
// empty group is one too (no digits read as 0, the next field).
bool reads_as_number(const char* text, size_t length) {
  size_t i = 0;
  while (i < length && is_blank(static_cast<unsigned char>(text[i]))) ++i;
  // A group of blanks alone ends here too, so it never becomes an empty name.
  if (i == length) return true;
  if (text[i] == '+' || text[i] == '-') ++i;
  return i < length && text[i] >= '0' && text[i] <= '9';
}

// The group without blanks at both ends, cut to fit a name without splitting a character.
void trimmed_name(const char* text, size_t length, char* out) {
  size_t from = 0;
  while (from < length && is_blank(static_cast<unsigned char>(text[from]))) ++from;
  size_t to = length;
  while (to > from && is_blank(static_cast<unsigned char>(text[to - 1]))) --to;
  char whole[kFieldNameSize * 8];
  // The cut at 511 bytes may split a character, but cut_copy then keeps far fewer bytes.
  size_t n = to - from < sizeof whole - 1 ? to - from : sizeof whole - 1;
  std::memcpy(whole, text + from, n);
  whole[n] = 0;
  cut_copy(out, kFieldNameSize, whole);
}

// Words are equal when kind and day count match, and the first use keeps its source line. The
// third distinct word gets -2 - 2 = -4; a full table gives -1, no field.
int16_t word_field(const FieldWord& word, int source_line) {
  ItemWordsState& s = item_words_state;
  for (int i = 0; i < s.word_count; ++i) {
    if (s.words[i].word.kind == word.kind && s.words[i].word.days == word.days)
      return static_cast<int16_t>(kFirstWordField - i);
  }
  if (s.word_count >= kMaxItemWords) return -1;
  s.words[s.word_count] = ItemWord{word, static_cast<int16_t>(source_line)};
  if (word.kind == FieldWordKind::kSerial) s.has_serial = true;
  return static_cast<int16_t>(kFirstWordField - s.word_count++);
}

int16_t name_code(const char* name, int source_line) {
  ItemWordsState& s = item_words_state;
  for (int i = 0; i < s.name_count; ++i) {
    if (std::strcmp(s.names[i].name, name) == 0) return static_cast<int16_t>(kFirstNameCode - i);
  }
  if (s.name_count >= kFieldCount) return -1;  // more names than fields: the item shows nothing
  FieldName& entry = s.names[s.name_count];
  // Copies the whole array, so `name` must point to a buffer of kFieldNameSize bytes.
  std::memcpy(entry.name, name, sizeof entry.name);
  entry.field = 0;
  entry.source_line = static_cast<int16_t>(source_line);
  return static_cast<int16_t>(kFirstNameCode - s.name_count++);
}

void note_bad(const char* text, int source_line) {
  ItemWordsState& s = item_words_state;
  if (s.bad_count >= kMaxItemWords) return;
  BadWord& bad = s.bad[s.bad_count++];
  std::memcpy(bad.text, text, sizeof bad.text);
  bad.source_line = static_cast<int16_t>(source_line);
}

}  // namespace

// Only the counts go back to zero: old entries remain, so readers must stay below the counts. The
// run's date and counter survive a new compilation.
void clear_item_words() {
  ItemWordsState& s = item_words_state;
  s.word_count = 0;
  s.has_serial = false;
  s.name_count = 0;
  s.bad_count = 0;
}

void reset_item_words_state() {
  clear_item_words();
  item_words_state.today = CivilDate{};
  item_words_state.serial_settings = SerialSettings{};
  // Comes after the settings are restored, since the counter starts from them.
  start_serial(item_words_state.serial, item_words_state.serial_settings,
               item_words_state.serial_settings.start);
}

int16_t item_word_field(const char* group, size_t length, int source_line) {
  if (reads_as_number(group, length)) return 0;
  if (length == 3 && std::memcmp(group, "NON", 3) == 0) return 0;
  char name[kFieldNameSize];
  trimmed_name(group, length, name);
  // Tested after trimming, so blanks before the # do not turn a word into a name.
  if (name[0] == '#') {
    const FieldWord word = parse_field_word(name, std::strlen(name));
    if (word.kind == FieldWordKind::kBad || word.kind == FieldWordKind::kNone) {
      note_bad(name, source_line);
      return -1;
    }
    return word_field(word, source_line);
  }
  return name_code(name, source_line);
}

// With 1 and 3 used, three names get 2, 4 and 5, in order of first use.
void assign_name_fields(bool* used) {
  ItemWordsState& s = item_words_state;
  int next = 1;
  for (int i = 0; i < s.name_count; ++i) {
    while (next <= kFieldCount && used[next]) ++next;
    if (next > kFieldCount) break;
    s.names[i].field = static_cast<int16_t>(next);
    used[next] = true;
  }
}

int16_t resolved_field(int16_t code) {
  // Name codes run from -1000 down to -1029; word codes end at -151, so the two ranges cannot
  // meet.
  if (code > kFirstNameCode || code <= kFirstNameCode - kFieldCount) return code;
  const int n = kFirstNameCode - code;
  if (n >= item_words_state.name_count) return -1;
  const int16_t field = item_words_state.names[n].field;
  return field > 0 ? field : -1;
}

bool is_named_field(int field) {
  for (int i = 0; i < item_words_state.name_count; ++i) {
    if (item_words_state.names[i].field == field) return true;
  }
  return false;
}

size_t format_word_field(int field, char* out, size_t size) {
  if (size > 0) out[0] = 0;
  // Guards the table lookup below; any other field leaves an empty string.
  if (!is_word_field(field)) return 0;
  const FieldWord& word = word_of_field(field);
  if (word.kind == FieldWordKind::kSerial) {
    return format_serial(item_words_state.serial.current, item_words_state.serial_settings.width,
                         out, size);
  }
  return format_date_word(word, item_words_state.today, out, size);
}
