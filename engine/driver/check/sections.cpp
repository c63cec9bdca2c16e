// The check of the definition sections.
#include "engine/driver/check/sections.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/common.h"
#include "engine/driver/check/findings.h"
#include "engine/driver/check/script_lines.h"
#include "engine/layout/fields.h"
#include "engine/layout/item_words.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

namespace check {

namespace {

// The problem sink keeps a place for every label format line that can be stored.
static_assert(kStoredLines == kLabelDefLines);

// Where a page key was last set, for the reports on the sheet it makes.
struct KeyPlace {
  std::string file;
  int32_t line = 0;
  // Set by check_sheet once a finding has gone to this place, so that a later sheet made from the
  // same setting does not repeat it; page_value clears it when the key is set again.
  bool reported = false;
};
KeyPlace key_places[kPageKeyCount];

// The order matters: text_item looks for size words in the first kSizeWords entries only, and
// names the last one found in table order, not in line order, as the one used.
const char* const kAttributeWords[] = {
    texts::kAttrReduced, texts::kAttrStandard,  texts::kAttrWide,    texts::kAttrQuad,
    texts::kAttrBold,    texts::kAttrUnderline, texts::kAttrGrouping};
constexpr int kAttributeWordCount = sizeof kAttributeWords / sizeof kAttributeWords[0];
constexpr int kSizeWords = 4;  // the first four attribute words set the size

std::vector<std::string> page_keys() {
  std::vector<std::string> keys;
  for (const PageKeyInfo& k : kPageKeys) keys.emplace_back(k.key);
  // /END is added so that a mistyped end line is compared with it too, although it is not in the
  // table of page keys.
  keys.emplace_back("/END");
  return keys;
}

std::vector<std::string> code_keys() {
  std::vector<std::string> keys(kCodeKeyTexts, kCodeKeyTexts + kCodeKeys);
  keys.emplace_back("/END");
  return keys;
}

std::vector<std::string> item_words() {
  std::vector<std::string> words(std::begin(kItemWords), std::end(kItemWords));
  words.emplace_back("/END");
  return words;
}

// `value` is the text after the key and `key` its index in kPageKeys. The place is stored before
// the value is judged, so a line with a bad value still becomes the place where check_sheet
// reports.
void page_value(const char* file, int32_t line, const char* value, int key) {
  if (key < 0 || key >= kPageKeyCount) return;
  key_places[key] = KeyPlace{file, line, false};
  // Keys after kTabWidth only have their place remembered; their values are not tested as numbers.
  if (key > kTabWidth) return;
  std::string setting = quoted((std::string(kPageKeys[key].key) + value).c_str());
  if (!has_digits(value)) {
    report(file, line, setting + ": the value is not a number: read as 0");
    return;
  }
  // The value is read twice, with 32 and with 16 bits, and a difference shows that it does not
  // fit: 70000 cannot come out the same from both, while 120 does. The message gives the 16-bit
  // reading.
  int32_t full = decimal32(value);
  if (full != decimal16(value)) {
    report(file, line,
           setting + ": the value does not fit 16 bits: read as " + number(decimal16(value)));
  }
}

bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The first word of a 文字= line that is neither a text, a group nor an attribute word.
std::string unknown_word(const char* line) {
  // The line must begin with texts::kItemText, as its length is skipped without a test.
  const char* p = line + std::strlen(texts::kItemText);
  while (*p != 0) {
    unsigned char b = static_cast<unsigned char>(*p);
    const char* close = nullptr;
    // Blanks, control bytes, commas and closing brackets left over between words separate items
    // and are not unknown words.
    if (b <= ' ' || b == ',' || b == ')' || b == ']') {
      ++p;
      continue;
    }
    if (b == '"') close = std::strchr(p + 1, '"');
    if (b == '(') close = std::strchr(p + 1, ')');
    if (b == '[') close = std::strchr(p + 1, ']');
    if (b == '"' || b == '(' || b == '[') {
      // An opening mark without its partner ends the search: what follows might be text, so no
      // word in it is called unknown.
      if (close == nullptr) return "";
      p = close + 1;
      continue;
    }
    bool attribute = false;
    for (const char* word : kAttributeWords) {
      // An attribute word needs no delimiter after it, so words written together are taken off one
      // by one. The first match in the table wins.
      if (starts_with(p, word)) {
        p += std::strlen(word);
        attribute = true;
        break;
      }
    }
    if (attribute) continue;
    // An unknown run: up to a delimiter or an attribute word.
    std::string run;
    while (*p != 0) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (c <= ' ' || std::strchr("\"([,)]", c) != nullptr) break;
      // The run also stops where an attribute word starts inside it, so the report names only the
      // unknown part and not the valid word joined to it.
      bool at_word = false;
      for (const char* word : kAttributeWords) at_word = at_word || starts_with(p, word);
      if (at_word) break;
      // A double-byte character is taken whole, since its second byte may equal a delimiter such
      // as "[" and would end the run in the middle of the character. The test of p[1] keeps the
      // step from passing the end of the line.
      int step = is_lead_byte(c) && p[1] != 0 ? 2 : 1;
      run.append(p, static_cast<size_t>(step));
      p += step;
    }
    if (!run.empty()) return run;
  }
  return "";
}

void text_item(const char* file, int32_t at, const char* line, bool has_attribute) {
  std::string unknown = unknown_word(line);
  std::vector<std::string> attributes(std::begin(kAttributeWords), std::end(kAttributeWords));
  if (!unknown.empty()) {
    report(file, at,
           "unknown word " + quoted(unknown.c_str()) + " in the item: ignored" +
               suggestion(unknown.c_str(), attributes));
  }
  // Without an attribute word the texts of the item are not read, so the comparison of size words
  // below is left out.
  if (!has_attribute) {
    report(file, at,
           std::string(texts::kItemText) + " without an attribute word (" +
               word_list(kAttributeWords, kAttributeWordCount) +
               "): its texts and [field] are not read, it shows the next field");
    return;
  }
  // Both pointers come from kAttributeWords, so comparing them is enough: with no size word both
  // stay null, with one they are equal, and only two or more make them differ.
  const char* first = nullptr;
  const char* last = nullptr;
  for (int i = 0; i < kSizeWords; ++i) {
    if (text_position(kAttributeWords[i], line) == 0) continue;
    if (first == nullptr) first = kAttributeWords[i];
    last = kAttributeWords[i];
  }
  if (first != last) {
    report(file, at,
           "size words " + quoted(first) + " and " + quoted(last) + " together: " + quoted(last) +
               " is used");
  }
}

// An error message the run would show and ask about: noted, as the operator's Continue would go
// on, unless a program of the script may make the file it misses.
void engine_message(const char* file, int32_t line, const char* detail) {
  if (made_by_program(detail)) return;
  std::string text(detail);
  while (!text.empty() && static_cast<unsigned char>(text.back()) < ' ') text.pop_back();
  // For an empty or blank text the search gives npos, and substr would throw on it; the text is
  // then taken from 0.
  size_t start = text.find_first_not_of(' ');
  report(file, line,
         text.substr(start == std::string::npos ? 0 : start) +
             " (a run stops here to ask: abort or continue)");
}

}  // namespace

// What `detail` and `value` hold depends on the problem: for kPageValue they are the text after
// the key and the key's index, for kLabelTextItem the line and whether an attribute word was
// found, and in most other cases `value` is the number to show.
void on_problem(const char* file, int32_t line, Problem problem, const char* detail,
                int32_t value) {
  switch (problem) {
    case Problem::kEngineMessage:
      engine_message(file, line, detail);
      return;
    case Problem::kPageKeyUnknown: {
      std::string key = key_part(detail);
      report(file, line,
             "unknown page key " + quoted(key.c_str()) + ": the line is ignored" +
                 suggestion(key.c_str(), page_keys()));
      return;
    }
    case Problem::kPageValue:
      page_value(file, line, detail, value);
      return;
    case Problem::kLabelNoItemWord: {
      std::string key = key_part(detail, "([\"");
      report(file, line,
             "no item word (" + word_list(kItemWords, kItemWordCount) +
                 ") at the start: the line is ignored" + suggestion(key.c_str(), item_words()));
      return;
    }
    case Problem::kLabelTextItem:
      text_item(file, line, detail, value != 0);
      return;
    case Problem::kLabelNoSize:
      report(file, line,
             "barcode without a size MxH (such as 2x3): drawn 1 wide on this label line only, "
             "without its text line; its texts and [field] are not read");
      return;
    case Problem::kLabelSizeClamped:
      // The limit named follows the side on which the value lies: 0 is reported as read as 1, and
      // 12 as read as 8.
      report(file, line,
             std::string("barcode ") + detail + " " + number(value) + " is outside 1..8: read as " +
                 (value < 1 ? "1" : "8"));
      return;
    case Problem::kLabelRowOutside:
      report(file, line, "label line " + number(value) + " is outside 1..30: the item is left out");
      return;
    case Problem::kLabelSlotsFull:
      report(file, line,
             "a sixth item on label line " + number(value) +
                 ": left out (a label line holds 5 items)");
      return;
    case Problem::kCodeKeyUnknown: {
      std::string key = key_part(detail);
      report(file, line,
             "unknown printer code key " + quoted(key.c_str()) + ": the line is ignored" +
                 suggestion(key.c_str(), code_keys()));
      return;
    }
    case Problem::kCodeUnclosed:
      // `detail` starts at the mark that was not closed, so its first byte tells a bracket from a
      // quote.
      report(file, line,
             std::string(detail[0] == '[' ? "\"[\" without \"]\""
                                          : "a quote without its closing quote") +
                 ": the bytes from it to the end of the line are not taken");
      return;
    case Problem::kCodeTooLong:
      report(file, line,
             "the code has " + number(value) + " bytes; an entry holds " + number(kCodeBytes) +
                 ": cut to " + number(kCodeBytes));
      return;
  }
}

// Walks the compiled items in l_def, not the source text, and uses the stored position of an
// item's line to place the finding. One item can give several findings, as the three tests are
// independent.
void check_layout() {
  const int width = page_format_state.page_format[kLabelWidth];
  const int lines = page_format_state.page_format[kLabelLines];
  int reported_line = -1;
  for (int row = 0; row < kLayoutLines; ++row) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      const LayoutItem& item = l_def[row].item[slot];
      if (item.type == kItemEmpty) continue;
      const char* file = "";
      int32_t line = 0;
      // source_line counts from 1 and the stored positions from 0. An item whose line has no
      // stored position is passed over, since there is no place to report it at.
      if (!stored_position(item.source_line - 1, &file, &line)) continue;
      // Newline items and word fields hold no field number to compare. The values 0 and -1 pass
      // without a finding.
      if (item.type != kItemNewline && !is_word_field(item.field) &&
          (item.field > kFieldCount || item.field < -1)) {
        report(file, line,
               "field " + number(item.field) + " is outside 1..30: the item shows no data");
      }
      // Columns count from 0: with a width of 40, column 39 is the last that fits, and column 40
      // is reported as 41. A width of 0 or less is left to check_sheet.
      if (item.column >= width && width > 0) {
        report(file, line,
               "column " + number(item.column + 1) + " is past the label's width of " +
                   number(width) + " (" + kPageKeys[kLabelWidth].key +
                   "): the item is printed beyond its label or cut");
      }
      if (row >= lines && lines >= 0 && item.source_line != reported_line) {
        reported_line = item.source_line;
        report(file, line,
               "label line " + number(row + 1) + " is past " + kPageKeys[kLabelLines].key +
                   number(lines) + ": it is not printed");
      }
    }
  }
}

int check_sheet() {
  // A finding on the sheet goes to the line that last set its key, once; else to this line.
  auto at = [&](int key, const std::string& text) {
    KeyPlace& place = key_places[key];
    if (place.line > 0) {
      // One flag serves all findings on a key, so after the first one the key stays silent until
      // page_value stores a new place. A key without a place has no such flag and is reported at
      // every sheet.
      if (place.reported) return;
      place.reported = true;
      report(place.file.c_str(), place.line, text);
    } else {
      report_here(text);
    }
  };
  auto key = [](int k) {
    return std::string(kPageKeys[k].key) + number(page_format_state.page_format[k]);
  };
  const int across = page_format_state.page_format[kAcross];
  const int width = page_format_state.page_format[kLabelWidth];
  const int lines = page_format_state.page_format[kLabelLines];
  if (across <= 0)
    at(kAcross, key(kAcross) + ": no labels across: every label is printed as a row of its own");
  if (width <= 0)
    at(kLabelWidth, key(kLabelWidth) + ": the labels have no width: their texts are not printed");
  if (lines <= 0)
    at(kLabelLines, key(kLabelLines) + ": the labels have no lines: nothing is printed");
  if (lines > kLayoutLines) {
    at(kLabelLines,
       key(kLabelLines) + ": a label has at most 30 lines: the lines past 30 are empty");
  }
  // Sizes of 0 or less have been reported above and would make the sum meaningless.
  if (across > 0 && width > 0) {
    // The gap to the right follows every label but the last, so one gap is taken off again: a left
    // margin of 2 and 3 labels of width 40 with a gap of 2 need 2 + 3 * 42 - 2 = 126 columns.
    long need = page_format_state.page_format[kLeftMargin] +
                static_cast<long>(across) * (width + page_format_state.page_format[kLabelRight]) -
                page_format_state.page_format[kLabelRight];
    if (need > kSlotLimit) {
      at(kAcross, key(kAcross) + " labels of " + key(kLabelWidth) + " need " + number(need) +
                      " columns; a row's line holds " + number(kSlotLimit) +
                      ": what lies past it is not printed");
    }
  }
  // Findings do not change the result, so the check goes on to the records.
  return kGoOn;
}

// Without this, a sheet in the next file could be reported at a line of the file checked before
// it.
void reset_section_checks() {
  for (KeyPlace& place : key_places) place = KeyPlace{};
}

}  // namespace check
