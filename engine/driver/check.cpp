// The check run: the engine reads each definition file as it would print it, with every hook that
// would reach a port, a program, the keyboard or a hand-off file turned off, and what the problem
// sink hears is written as FILE:LINE: text.
#include "engine/driver/check.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common.h"
#include "engine/driver/reader.h"
#include "engine/driver/sections.h"
#include "engine/driver/startup.h"
#include "engine/io/diagnostics.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/print/barcode/barcode.h"
#include "engine/print/barcode/ean.h"
#include "engine/script/commands.h"
#include "engine/script/conditions.h"
#include "platform/console.h"
#include "shared/launch.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

namespace {

// The problem sink keeps a place for every label format line that can be stored.
static_assert(kStoredLines == kLabelDefLines);
// The same limit caps program_words. Entries past it are dropped without a report.
constexpr size_t kFileMemory = 4096;  // labels and jumps remembered per file

// Where a page key was last set, for the reports on the sheet it makes.
struct KeyPlace {
  std::string file;
  // 0 means the key has not been set in this file's check. Reports on it then fall back to the
  // line being handled.
  int32_t line = 0;
  // Set once the sheet check has reported this place, so that several print data sections under
  // one setting give one report. A new setting of the key clears it.
  bool reported = false;
};
// The per-file script state: labels, jumps and open /IF blocks.
struct Jump {
  // Both are kept in the form label_name makes, with the leading colon and in capitals. An empty
  // string means that the word was not given.
  std::string target, alternate;
  int32_t line;
};
// What is remembered of one file while it is being read. An included file gets its own entry,
// picked by read depth, so that its labels and jumps do not mix with those of the file that
// includes it.
struct FileState {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> labels;
  std::vector<Jump> jumps;
  // Line numbers of the /IF blocks still open, the innermost last, so /ENDIF takes the last one
  // off.
  std::vector<int32_t> open_ifs;
};
struct SectionStart {
  int kind = kSectionNone;
  std::string file;
  int32_t line = 0;
};

// All that the hooks share between calls. It is cleared before each file named on the command
// line; only the problem count lives through the whole run.
struct CheckState {
  int problems = 0;  // found in the whole run
  // Words of the programs the script runs (COM, EXE): a file they name may well be made by them,
  // so that it is missing before the run is no problem.
  std::vector<std::string> program_words;
  KeyPlace key_places[kPageKeyCount];
  // Indexed by LineCount::slot, which check_line_read clamps to 0..kMaxReadDepth + 1. The array
  // has to stay one longer than that highest slot.
  FileState files[kMaxReadDepth + 2];
  // Where the last section opened. It is not cleared when the section closes, so it tells of an
  // open section only together with reader_state.section.
  SectionStart open_section;
  // The read whose line is being handled, and its line.
  const char* current_file = "";
  int32_t current_line = 0;
  // Points into files above. It is null until the first line of a file is read, and the functions
  // that use it return early in that case.
  FileState* current_state = nullptr;
};
CheckState check_state;

// Every member as the check of one file finds it; the problem count of the run is kept.
void reset_check_state() {
  // The assignment below would zero the count, and run_check's exit code depends on it.
  const int problems = check_state.problems;
  check_state = CheckState{};
  check_state.problems = problems;
}

// Each problem line goes through here, so the count and the output cannot drift apart. A line of 0
// stands for "no line yet" and is left out of the text.
void report(const char* file, int32_t line, const std::string& text) {
  ++check_state.problems;
  if (line > 0) {
    console_printf("%s:%d: %s\n", file, static_cast<int>(line), text.c_str());
  } else {
    console_printf("%s: %s\n", file, text.c_str());
  }
}

std::string quoted(const char* text) {
  return std::string("\"") + text + "\"";
}

std::string number(long value) {
  return std::to_string(value);
}

// ---- Suggestions: the known word nearest to what was written, by characters.

std::vector<unsigned> characters(const char* text) {
  std::vector<unsigned> out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
    // A two-byte character becomes one number, so that a wrong one costs a single edit instead of
    // two. A lead byte at the very end of the text has no partner and is taken as a byte of its
    // own.
    if (is_lead_byte(*p) && p[1] != 0) {
      out.push_back(static_cast<unsigned>(p[0]) << 8 | p[1]);
      p += 2;
    } else {
      out.push_back(*p++);
    }
  }
  return out;
}

// Edits (insert, delete, change, swap of neighbours) from a to b.
int distance(const char* a_text, const char* b_text) {
  std::vector<unsigned> a = characters(a_text), b = characters(b_text);
  size_t n = a.size(), m = b.size();
  // d[i][j] is the number of edits between the first i characters of a and the first j of b. The
  // extra row and column stand for the empty beginning, from which j inserts or i deletes are
  // needed.
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int best = std::min(d[i - 1][j] + 1, std::min(d[i][j - 1] + 1, d[i - 1][j - 1] + cost));
      // Two neighbours written in the wrong order count as one edit. For "GTOO" against "GOTO", at
      // i = 3 and j = 3 the pairs T,O and O,T cross, so the cell becomes d[1][1] + 1 = 1 where
      // changes alone would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        best = std::min(best, d[i - 2][j - 2] + 1);
      }
      d[i][j] = best;
    }
  }
  return d[n][m];
}

// The nearest word within reach (a third of its characters, at least one), or empty.
std::string nearest(const char* written, const std::vector<std::string>& known) {
  std::string best;
  int best_distance = 1 << 30;
  for (const std::string& word : known) {
    int d = distance(written, word.c_str());
    // The reach is measured on the known word, not on what was written: a word of 4 characters
    // allows 1 edit, one of 9 allows 3. A short word would otherwise be offered for almost
    // anything.
    int reach = std::max<int>(1, static_cast<int>(characters(word.c_str()).size()) / 3);
    // The comparison is strict, so among equally near words the one listed first is kept.
    if (d <= reach && d < best_distance) {
      best = word;
      best_distance = d;
    }
  }
  return best;
}

// The result is made to be appended to a report as it is: it brings its own leading blank, and it
// is empty when no word is near enough.
std::string suggestion(const char* written, const std::vector<std::string>& known) {
  std::string word = nearest(written, known);
  return word.empty() ? std::string() : " (did you mean " + quoted(word.c_str()) + "?)";
}

// The key part of a line: up to and including the first "=", else up to the first blank.
std::string key_part(const char* line, const char* stops = "") {
  std::string key;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(line); *p != 0;) {
    // A two-byte character is copied whole, so that its second byte is not tested against the
    // stops or "=".
    if (is_lead_byte(*p) && p[1] != 0) {
      key.append(reinterpret_cast<const char*>(p), 2);
      p += 2;
      continue;
    }
    // The loop has already excluded the zero byte, which strchr would otherwise find at the end of
    // stops. With the default empty stops, only blanks and "=" end the key.
    if (*p <= ' ' || std::strchr(stops, *p) != nullptr) break;
    key.push_back(static_cast<char>(*p));
    // The "=" is appended before the test and so belongs to the key: "ABC=12" gives "ABC=", while
    // "ABC 12" gives "ABC".
    if (*p++ == '=') break;
  }
  return key;
}

std::vector<std::string> page_keys() {
  std::vector<std::string> keys;
  for (const PageKeyInfo& k : kPageKeys) keys.emplace_back(k.key);
  // "/END" is no page key, but a mistyped one arrives here as an unknown key and should get its
  // suggestion too.
  keys.emplace_back("/END");
  return keys;
}

std::vector<std::string> code_keys() {
  std::vector<std::string> keys(kCodeKeyTexts, kCodeKeyTexts + kCodeKeys);
  keys.emplace_back("/END");
  return keys;
}

// The order matters to text_item, which takes the first kSizeWords entries as the sizes. It also
// writes the whole list into a report with a count of 7, which has to follow a change here.
const char* const kAttributeWords[] = {
    texts::kAttrReduced, texts::kAttrStandard,  texts::kAttrWide,    texts::kAttrQuad,
    texts::kAttrBold,    texts::kAttrUnderline, texts::kAttrGrouping};
constexpr int kSizeWords = 4;  // the first four attribute words set the size

std::vector<std::string> item_words() {
  std::vector<std::string> words(std::begin(kItemWords), std::end(kItemWords));
  words.emplace_back("/END");
  return words;
}

std::string word_list(const char* const* words, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += (i > 0 ? ", " : "") + std::string(words[i]);
  return list;
}

// ---- Where each page key was last set, for the reports on the sheet it makes.

bool has_digits(const char* value) {
  // Blanks and one sign may stand before the first digit, and what follows that digit is not
  // looked at: " -5" and "3x" pass, while "", "x3" and "- 5" do not.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(value);
  while (*p != 0 && *p <= ' ') ++p;
  if (*p == '+' || *p == '-') ++p;
  return *p >= '0' && *p <= '9';
}

void page_value(const char* file, int32_t line, const char* value, int key) {
  if (key < 0 || key >= kPageKeyCount) return;
  // The place is noted before any test of the value, so that check_print_data_start can later
  // point at this line. The last setting of a key wins, and its reported mark starts afresh.
  check_state.key_places[key] = KeyPlace{file, line, false};
  // Only the keys up to kTabWidth have their value checked as a number. For the later ones noting
  // the place is all that is done.
  if (key > kTabWidth) return;
  std::string setting = quoted((std::string(kPageKeys[key].key) + value).c_str());
  if (!has_digits(value)) {
    report(file, line, setting + ": the value is not a number: read as 0");
    return;
  }
  // The value is read in both widths. The readings agree as long as it fits 16 bits, so a
  // difference is the sign that it was too large or too small.
  int32_t full = decimal32(value);
  if (full != decimal16(value)) {
    report(file, line,
           setting + ": the value does not fit 16 bits: read as " + number(decimal16(value)));
  }
}

// ---- Label format lines.

bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The words of a 文字= line that are neither texts, groups nor attribute words.
std::string unknown_word(const char* line) {
  // The line must begin with the item word, which is skipped without a test.
  const char* p = line + std::strlen(texts::kItemText);
  // The scan stops at the first unknown run, so a line gets at most one report of this kind,
  // however many unknown words it has.
  while (*p != 0) {
    unsigned char b = static_cast<unsigned char>(*p);
    const char* close = nullptr;
    if (b <= ' ' || b == ',' || b == ')' || b == ']') {
      ++p;
      continue;
    }
    if (b == '"') close = std::strchr(p + 1, '"');
    if (b == '(') close = std::strchr(p + 1, ')');
    if (b == '[') close = std::strchr(p + 1, ']');
    if (b == '"' || b == '(' || b == '[') {
      // Without its closing sign the rest of the line cannot be told apart into words, so the
      // search ends with nothing to report.
      if (close == nullptr) return "";
      p = close + 1;
      continue;
    }
    bool attribute = false;
    for (const char* word : kAttributeWords) {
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
      // An attribute word written directly behind an unknown run ends that run, so that only the
      // unknown part is quoted in the report.
      bool at_word = false;
      for (const char* word : kAttributeWords) at_word = at_word || starts_with(p, word);
      if (at_word) break;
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
  if (!has_attribute) {
    report(file, at,
           std::string(texts::kItemText) + " without an attribute word (" +
               word_list(kAttributeWords, 7) +
               "): its texts and [field] are not read, it shows the next field");
    // Without an attribute word the sizes cannot clash, so the comparison below is left out.
    return;
  }
  // first and last follow the order of kAttributeWords, not the order on the line. With the
  // reduced and the wide word both present, the wide one is last wherever it stands.
  const char* first = nullptr;
  const char* last = nullptr;
  for (int i = 0; i < kSizeWords; ++i) {
    if (text_position(kAttributeWords[i], line) == 0) continue;
    if (first == nullptr) first = kAttributeWords[i];
    last = kAttributeWords[i];
  }
  // With no size word both are null, and with one they are the same pointer. They differ only when
  // at least two size words were found.
  if (first != last) {
    report(file, at,
           "size words " + quoted(first) + " and " + quoted(last) + " together: " + quoted(last) +
               " is used");
  }
}

// ---- The problems the engine's modules report.

void on_problem(const char* file, int32_t line, Problem problem, const char* detail,
                int32_t value) {
  // What detail and value hold depends on the kind of problem: detail may be the whole line, the
  // name of a part or the text from the faulty sign on, and value a key index, a flag, a count or
  // a label line.
  switch (problem) {
    case Problem::kEngineMessage: {
      // A file that cannot be opened is no problem when its name was given to a COM or EXE line.
      // Each remembered word is put into both open-failure texts, and a message equal to one of
      // them is dropped.
      for (const std::string& word : check_state.program_words) {
        for (const char* format : {texts::kDefOpenFailed, texts::kPrintFileOpenFailed}) {
          char expected[1024];
          std::snprintf(expected, sizeof expected, format, word.c_str());
          // Only the first 255 bytes are compared, so a difference further on in a long message
          // does not count.
          if (std::strncmp(expected, detail, 255) == 0) return;
        }
      }
      std::string text(detail);
      while (!text.empty() && static_cast<unsigned char>(text.back()) < ' ') text.pop_back();
      // npos means that the text is empty or all blanks. It is then taken from 0, since substr
      // throws on a start past the end.
      size_t start = text.find_first_not_of(' ');
      report(file, line,
             text.substr(start == std::string::npos ? 0 : start) +
                 " (a run stops here to ask: abort or continue)");
      return;
    }
    case Problem::kPageKeyUnknown: {
      std::string key = key_part(detail);
      report(file, line,
             "unknown page key " + quoted(key.c_str()) + ": the line is ignored" +
                 suggestion(key.c_str(), page_keys()));
      return;
    }
    case Problem::kPageValue:
      // Here value is the index of the page key and detail the text after its "=".
      page_value(file, line, detail, value);
      return;
    case Problem::kLabelNoItemWord: {
      // An item line may open a text or a group directly behind its first word, so these signs end
      // the word as a blank does.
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

// ---- After a compilation: the items of l_def against the field count and the label's size.

void check_layout() {
  // Runs when a label format section closes, on the finished l_def. The page format is read as it
  // stands at that moment.
  const int width = page_format_state.page_format[kLabelWidth];
  const int lines = page_format_state.page_format[kLabelLines];
  // Keeps one source line with several items below the label's last line from being reported once
  // per item. Line numbers of real items do not equal the starting -1.
  int reported_line = -1;
  for (int row = 0; row < kLayoutLines; ++row) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      const LayoutItem& item = l_def[row].item[slot];
      if (item.type == kItemEmpty) continue;
      const char* file = "";
      int32_t line = 0;
      // source_line counts from 1 and the stored positions from 0. An item whose line has no
      // stored position cannot be pointed at and is passed over.
      if (!stored_position(item.source_line - 1, &file, &line)) continue;
      if (item.type != kItemNewline && (item.field > kFieldCount || item.field < -1)) {
        report(file, line,
               "field " + number(item.field) + " is outside 1..30: the item shows no data");
      }
      // Columns count from 0: with a width of 40, column 39 still fits, and column 40 is reported
      // as column 41. A width of 0 or less is left to check_print_data_start.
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

// ---- Per-file script state: labels, jumps and open /IF blocks.

const char* section_name(int kind) {
  int count = 0;
  const char* const* words = directive_words(&count);
  // Section kinds index the directive words directly. Entry 0 names no section, so a kind of 0 or
  // one past the table gives an empty name.
  return kind > 0 && kind < count ? words[kind] : "";
}

// Brings a label into the one form used for comparing: its first word, in capitals, cut to the
// size of the engine's own label names. Definitions and jumps both pass through here, so two long
// names that differ only past that size count as the same label.
std::string label_name(const char* text) {
  char copy[kReadSize];
  cut_copy(copy, sizeof copy, text);
  char* words[1] = {nullptr};
  if (split_words(copy, words, 1) == 0) return "";
  upper_string(words[0]);
  char name[sizeof labels_state.lb[0].name];
  cut_copy(name, sizeof name, words[0]);
  return name;
}

// Only the first definition of a name is stored; a later one is reported with the line of the
// first.
void note_label(const char* trimmed) {
  if (check_state.current_state == nullptr) return;
  std::string name = label_name(trimmed);
  if (name.empty()) return;
  for (const auto& [known, line] : check_state.current_state->labels) {
    if (known == name) {
      report(check_state.current_file, check_state.current_line,
             "label " + quoted(name.c_str()) + " is defined again (first at line " + number(line) +
                 "): jumps go to the first");
      return;
    }
  }
  if (check_state.current_state->labels.size() < kFileMemory)
    check_state.current_state->labels.emplace_back(name, check_state.current_line);
}

void note_jump(const char* target, const char* alternate) {
  if (check_state.current_state == nullptr ||
      check_state.current_state->jumps.size() >= kFileMemory)
    return;
  // A label line keeps its leading colon, while a GOTO word is taken without one. The colon is put
  // in front here, so that "start" becomes ":START" and matches the stored label.
  auto as_label = [](const char* word) {
    if (word == nullptr || word[0] == 0) return std::string();
    char text[kReadSize];
    std::snprintf(text, sizeof text, ":%s", word);
    upper_string(text);
    return label_name(text);
  };
  check_state.current_state->jumps.push_back(
      Jump{as_label(target), as_label(alternate), check_state.current_line});
}

// A line that runs as a program: reported when its first word is near a command word.
void check_program_line(const char* line) {
  std::string word = key_part(line);
  // key_part keeps a closing "=", which the command words below do not have.
  if (!word.empty() && word.back() == '=') word.pop_back();
  int count = 0;
  const char* const* commands = script_command_words(&count);
  std::vector<std::string> known;
  for (int i = 0; i < count; ++i) {
    // Entries of the command table can end in a blank, as "GOTO " does. It is taken off so that
    // the bare words are compared.
    std::string c = commands[i];
    while (!c.empty() && c.back() == ' ') c.pop_back();
    if (c == word) {
      report(check_state.current_file, check_state.current_line,
             quoted(c.c_str()) + " needs a word after it: the line runs as a program");
      return;
    }
    known.push_back(c);
  }
  // A word that is near no command is an ordinary program name and gives no report.
  std::string near = nearest(word.c_str(), known);
  if (near.empty()) return;
  report(check_state.current_file, check_state.current_line,
         quoted(word.c_str()) + " is no command: the line runs as a program (did you mean " +
             quoted(near.c_str()) + "?)");
}

// Reached for a line that is neither a command nor run as a program. One that does not begin with
// "/" is passed over in silence.
void check_directive_like(const char* line) {
  if (line[0] != '/') return;
  if (script_command_word(line) != nullptr) return;
  std::string word = key_part(line);
  if (word == "/END" || word == "/end") {
    report(check_state.current_file, check_state.current_line,
           "/END with no section open: ignored");
    return;
  }
  int count = 0;
  const char* const* directives = directive_words(&count);
  // Entry 0 of the directive words is no directive, so the list of suggestions starts at 1.
  std::vector<std::string> known(directives + 1, directives + count);
  report(check_state.current_file, check_state.current_line,
         "unknown directive " + quoted(word.c_str()) + ": the line is ignored" +
             suggestion(word.c_str(), known));
}

// IF [NOT] condition command...: the jump it may make and the command it may run.
void check_if_line(char** words, int count) {
  for (int i = 0; i < count && i < 10; ++i) upper_first_word(words[i]);
  int i = 1;
  bool negated = i < count && std::strncmp(words[i], "NOT", 3) == 0;
  if (negated) ++i;
  if (i >= count) return;
  const char* condition = words[i];
  // NAME==VALUE is one word, so the command follows it at once. EXIST takes a file name first,
  // which moves the command one further: in "IF NOT EXIST A.DAT GOTO END" i is 2, command is 4,
  // and the jump noted is word 5, "END".
  int command = i + 1;
  if (std::strstr(condition, "==") == nullptr) {
    if (std::strncmp(condition, "EXIST", 5) == 0) {
      command = i + 2;
    } else {
      report(check_state.current_file, check_state.current_line,
             "condition " + quoted(condition) + " is neither NAME==VALUE nor EXIST: it " +
                 (negated ? "always holds" : "never holds"));
      // A condition that never holds never runs its command, so there is nothing more to check.
      // With NOT the command runs every time, and the check goes on to it.
      if (!negated) return;
    }
  }
  if (command >= count) return;
  std::string rest;
  // The words are joined again with single blanks, because script_command_word expects text, and
  // "GOTO " is matched with the blank behind it.
  for (int j = command; j < count; ++j) rest += (j > command ? " " : "") + std::string(words[j]);
  char text[kReadSize * 2];
  cut_copy(text, sizeof text, rest.c_str());
  const char* word = script_command_word(text);
  if (word != nullptr && std::strcmp(word, "GOTO ") == 0) {
    note_jump(command + 1 < count ? words[command + 1] : nullptr,
              command + 2 < count ? words[command + 2] : nullptr);
  } else if (word == nullptr && runs_as_program(text)) {
    check_program_line(text);
  }
}

// ---- Data records.

bool is_digits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// The first seven characters must be digits, which the caller has tested. The weights run 3, 1, 3
// and so on from the left: "1234567" sums to 3 + 2 + 9 + 4 + 15 + 6 + 21 = 60. The outer % 10
// turns the resulting 10 into 0, so the full code is 12345670.
char ean8_check_digit(const std::string& digits) {
  int sum = 0;
  for (int i = 0; i < 7; ++i) sum += (digits[static_cast<size_t>(i)] - '0') * (i % 2 == 0 ? 3 : 1);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// A JAN value as the bars take it: groups of bytes at or above "0", each 8 or 13 digits.
std::string jan_problem(int type, const char* field) {
  char value[kLineSize];
  cut_copy(value, sizeof value, field);
  if (type == kItemEan13) {
    size_t length = strnlen(value, 13);
    if (length >= 12) {
      char check = ean13_check_digit(value);
      // A wrong thirteenth digit is reported here, before it is overwritten below, and only when
      // all 13 bytes are digits. Other characters are left to the group test, which names them.
      if (length >= 13 && value[12] != check && is_digits(std::string(value, 13))) {
        return std::string("check digit ") + value[12] + " is wrong: printed with " + check;
      }
      // The value now carries the computed check digit. Twelve characters thereby grow to thirteen
      // and need a new end, while a longer value keeps what follows its thirteenth byte.
      value[12] = check;
      if (length == 12) value[13] = 0;
    }
  }
  std::string group;
  // The loop has no end condition because the zero byte must still pass through the body: it
  // closes the last group. Any byte below "0", such as a blank or "-", parts groups too, so
  // "4912-3456" is two groups of 4 and the first is reported.
  for (const char* p = value;; ++p) {
    if (*p != 0 && static_cast<unsigned char>(*p) >= '0') {
      group.push_back(*p);
      continue;
    }
    if (!group.empty()) {
      size_t n = group.size();
      if (n != 8 && n != 13) {
        return "a group of " + number(static_cast<long>(n)) + " characters (" +
               (type == kItemEan13 ? "12 or 13" : "8") +
               " digits make a symbol): printed as stripes";
      }
      // This must come before the check digit test, which does arithmetic on the characters.
      // Letters get this far because they lie above "0" and stay in the group.
      if (!is_digits(group)) return "characters other than digits: the bars mean nothing";
      if (n == 8 && ean8_check_digit(group) != group[7]) {
        return std::string("check digit ") + group[7] + " is wrong (it is " +
               ean8_check_digit(group) + "): scanners refuse the symbol";
      }
      group.clear();
    }
    if (*p == 0) break;
  }
  return "";
}

// Code 39 and Codabar: the characters the symbology has, as the value is framed and prepared.
std::string character_problem(int type, const char* field) {
  char value[kLineSize + 2];
  const char* frame = type == kItemCode39 ? "*" : "a";
  // The field is cut to kLineSize - 3 bytes, so that with two frame characters and the zero it
  // takes kLineSize bytes at most.
  std::snprintf(value, sizeof value, "%s%.*s%s", frame, kLineSize - 3, field, frame);
  if (type == kItemCode39) upper_first_word(value);
  const char* known = barcode_characters(type == kItemCode39 ? kBarcodeCode39 : kBarcodeCodabar);
  // Starts behind the first frame character and stops before the last, the one followed by the
  // zero, so that only the field itself is judged.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value) + 1; p[1] != 0; ++p) {
    if (type == kItemCodabar && *p <= ' ') continue;  // blanks part Codabar groups
    if (is_lead_byte(*p) && p[1] != 0) {
      return std::string("\"") + std::string(reinterpret_cast<const char*>(p), 2) +
             "\" is no character of the symbology: drawn as " + (type == kItemCode39 ? "9" : "0");
    }
    if (*p != 0 && char_index(known, static_cast<char>(*p)) == 0) {
      return std::string("\"") + static_cast<char>(*p) +
             "\" is no character of the symbology: drawn as " + (type == kItemCode39 ? "9" : "0");
    }
  }
  return "";
}

// Splits the record as the layout's fields and tests only what can go wrong with data: the copy
// count and the values shown as barcodes. Nothing is printed.
void check_data_line(const char* line) {
  split_fields(line, prn_data);
  // The selector is a field number counted from 1, while prn_data counts from 0. A value outside
  // the fields means that there is no copy count to test.
  if (label_format_state.copies_selector > 0 && label_format_state.copies_selector <= kFieldCount) {
    const char* count = prn_data[label_format_state.copies_selector - 1];
    if (!has_digits(count)) {
      report(check_state.current_file, check_state.current_line,
             "copy count " + quoted(count) + " (field " +
                 number(label_format_state.copies_selector) +
                 ") is not a number: read as 0, the record is not printed");
    }
  }
  for (int row = 0; row < kLayoutLines; ++row) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      const LayoutItem& item = l_def[row].item[slot];
      // The item types from kItemEan8 to kItemCode39 are the barcodes. Those up to kItemEan13 are
      // tested digit by digit in groups, the others by their character set.
      if (item.type < kItemEan8 || item.type > kItemCode39) continue;
      if (item.role == 1 || item.role == 3) continue;  // a copy on an upper line of the barcode
      if (item.field < 1 || item.field > kFieldCount) continue;
      const char* value = prn_data[item.field - 1];
      // An empty field is no problem: it is skipped instead of being judged as a faulty value.
      if (value[0] == 0) continue;
      std::string problem = item.type <= kItemEan13 ? jan_problem(item.type, value)
                                                    : character_problem(item.type, value);
      if (problem.empty()) continue;
      report(check_state.current_file, check_state.current_line,
             std::string(kItemWords[item.type - 1]) + " value " + quoted(value) + " (field " +
                 number(item.field) + "): " + problem);
    }
  }
}

}  // namespace

// ---- The reader's hooks.

void check_line_read(const char* file, const char* piece, int got, LineCount& count) {
  // Called with each piece read, before the line is handled. It works out the line number and
  // makes this file the current one for the reports that follow.
  if (count.slot < 0) {
    // A negative slot marks the first piece of this read. The read depth picks the slot and is
    // clamped to the bounds of files; the entry is emptied because an earlier file may have used
    // it.
    count.slot = reader_state.read_depth < 0                   ? 0
                 : reader_state.read_depth > kMaxReadDepth + 1 ? kMaxReadDepth + 1
                                                               : reader_state.read_depth;
    check_state.files[count.slot] = FileState{};
    check_state.files[count.slot].name = file;
  }
  bool continuation = count.continued;
  if (!continuation) {
    count.current = count.next;
    count.reported_long = false;
  }
  bool ends = got > 0 && piece[got - 1] == '\n';
  // A full piece of 255 bytes without a newline is continued by the next one. A line of 300 bytes
  // thus comes as 255 and then 45 with its newline: both carry the same number, and only the
  // newline moves count.next on. A short last line without a newline is not continued.
  count.continued = !ends && got >= kReadSize - 1;
  if (ends) count.next = count.current + 1;
  check_state.current_file = file;
  check_state.current_line = count.current;
  check_state.current_state = &check_state.files[count.slot];
  note_position(file, count.current);
  // Reported at the second piece, when it is certain that more follows, and once per line however
  // many pieces it has.
  if (continuation && !count.reported_long) {
    count.reported_long = true;
    report(file, count.current,
           reader_state.section == kSectionPrintData
               ? "record longer than 255 bytes: the bytes past 255 become another record"
               : "line longer than 255 bytes: the bytes past 255 are read as another line");
  }
}

void check_line_done(const char* file, const LineCount& count, const char* trimmed,
                     int section_before) {
  // Set again because the line just handled may have read another file, which moved these to its
  // own name, line and slot.
  check_state.current_file = file;
  check_state.current_line = count.current;
  check_state.current_state = count.slot >= 0 ? &check_state.files[count.slot] : nullptr;
  note_position(file, count.current);
  if (trimmed[0] == ':') note_label(trimmed);
  // Comparing the section before and after the line shows whether that line closed one, whatever
  // its exact text was.
  if (section_before != kSectionNone && reader_state.section == kSectionNone) {
    bool exact = std::strcmp(trimmed, "/END") == 0 || std::strcmp(trimmed, "/end") == 0;
    if (!exact && (starts_with(trimmed, "/END") || starts_with(trimmed, "/end"))) {
      report(file, count.current,
             section_before == kSectionPrintData
                 ? "record begins with /END: the section ends here and the lines after it run "
                   "as script lines"
                 : "line begins with /END: the section ends here");
    }
    // The layout can be tested only now, when all lines of the section have been seen.
    if (section_before == kSectionLabelFormat) check_layout();
  }
  if (section_before == kSectionNone && reader_state.section != kSectionNone) {
    check_state.open_section = SectionStart{reader_state.section, file, count.current};
  }
}

// Jumps are judged here and not where they stand, because a label may come after the GOTO that
// names it.
void check_file_done(const char* file, LineCount& count) {
  if (count.slot < 0) return;
  FileState& state = check_state.files[count.slot];
  auto defined = [&](const std::string& label) {
    if (label.empty()) return false;
    for (const auto& entry : state.labels) {
      if (entry.first == label) return true;
    }
    return false;
  };
  for (const Jump& jump : state.jumps) {
    // One of the two labels is enough, since the jump can go to the alternate. An empty name does
    // not count as defined.
    if (defined(jump.target) || defined(jump.alternate)) continue;
    std::string names = quoted(jump.target.c_str());
    if (!jump.alternate.empty()) names += " nor " + quoted(jump.alternate.c_str());
    report(file, jump.line, "GOTO: no label " + names + " in this file: a run stops to report it");
  }
  for (int32_t line : state.open_ifs) {
    report(file, line, "/IF without /ENDIF in this file: the block goes on past the file's end");
  }
  // Releases the slot for the next file read at this depth. With the slot at -1 a second call for
  // the same read does nothing.
  state = FileState{};
  count.slot = -1;
}

// Format sections go to the engine's own handler, so their problems come back through on_problem
// and the formats are ready when data lines need them. Data records are only tested.
int check_section_line(char* line) {
  switch (reader_state.section) {
    case kSectionPageFormat:
    case kSectionLabelFormat:
    case kSectionPrinterCode:
      return handle_section_line(line);
    case kSectionPrintData:
      check_data_line(line);
      return kGoOn;
    default:
      return kGoOn;  // message and echo lines go nowhere
  }
}

// Every path returns kGoOn, so no script line ends the check early. Apart from SET, commands are
// only inspected and not run, and no condition is evaluated here.
int check_script_line(char* line) {
  const char* command = script_command_word(line);
  if (command == nullptr) {
    if (runs_as_program(line)) {
      check_program_line(line);
    } else {
      check_directive_like(line);
    }
    return kGoOn;
  }
  if (std::strcmp(command, "SET ") == 0) {
    // Variables are kept, so that later lines read as the run reads them.
    static TextReader none;
    // The result does not matter: even when the SET line asks to end the run, the check goes on to
    // the next line.
    return run_script_line(line, none, false) == kEndRun ? kGoOn : kGoOn;
  }
  // Splitting and upper-casing change the text, so they work on a copy and leave the caller's line
  // alone.
  char copy[kReadSize * 2];
  cut_copy(copy, sizeof copy, line);
  char* words[kWordSlots];
  int count = split_words(copy, words, kWordSlots);
  if (count == 0 || check_state.current_state == nullptr) return kGoOn;
  std::vector<int32_t>& ifs = check_state.current_state->open_ifs;
  if (std::strcmp(command, "COM ") == 0 || std::strcmp(command, "EXE ") == 0) {
    // Word 0 is the command itself. Redirection signs are taken off so that ">OUT.DAT" is
    // remembered as "OUT.DAT", the name an open-failure message would carry.
    for (int i = 1; i < count && check_state.program_words.size() < kFileMemory; ++i) {
      const char* word = words[i];
      while (*word == '>' || *word == '<') ++word;
      if (*word != 0) check_state.program_words.emplace_back(word);
    }
  }
  if (std::strcmp(command, "GOTO ") == 0) {
    if (count > 1) upper_first_word(words[1]);
    note_jump(count > 1 ? words[1] : nullptr, count > 2 ? words[2] : nullptr);
  } else if (std::strcmp(command, "IF ") == 0) {
    check_if_line(words, count);
  } else if (std::strcmp(command, "/IF ") == 0) {
    // A block past kIfLevels is not pushed, so the count stays in step with the report: the next
    // /ENDIF takes off the deepest block that was stored.
    if (ifs.size() >= static_cast<size_t>(kIfLevels)) {
      report(check_state.current_file, check_state.current_line,
             "a 21st nested /IF: it opens no block, the next /ENDIF closes the 20th");
    } else {
      ifs.push_back(check_state.current_line);
    }
  } else if (std::strcmp(command, "/ELSE") == 0) {
    if (ifs.empty())
      report(check_state.current_file, check_state.current_line, "/ELSE without /IF: ignored");
  } else if (std::strcmp(command, "/ENDIF") == 0) {
    if (ifs.empty()) {
      report(check_state.current_file, check_state.current_line, "/ENDIF without /IF: ignored");
    } else {
      ifs.pop_back();
    }
  }
  return kGoOn;
}

// Judges the page format as a whole, since its values only make sense together and may have been
// set in any order.
int check_print_data_start() {
  // Points a report at the line that last set the key, once for each setting. A key never set in
  // this file has no such line, and the current one is used each time.
  auto at = [&](int key, const std::string& text) {
    KeyPlace& place = check_state.key_places[key];
    if (place.line > 0) {
      if (place.reported) return;
      place.reported = true;
      report(place.file.c_str(), place.line, text);
    } else {
      report(check_state.current_file, check_state.current_line, text);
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
  if (across > 0 && width > 0) {
    // The gap right of a label is counted for all but the last one. A left margin of 2 and 3
    // labels of width 30 with a gap of 2 need 2 + 3 * 32 - 2 = 96 columns.
    long need = page_format_state.page_format[kLeftMargin] +
                static_cast<long>(across) * (width + page_format_state.page_format[kLabelRight]) -
                page_format_state.page_format[kLabelRight];
    if (need > kSlotLimit) {
      at(kAcross, key(kAcross) + " labels of " + key(kLabelWidth) + " need " + number(need) +
                      " columns; a row's line holds " + number(kSlotLimit) +
                      ": what lies past it is not printed");
    }
  }
  return kGoOn;
}

// Three words are enough, so the option without a file name is recognised too; run_check answers
// an empty list with the usage.
bool is_check_command(int argc, char** argv) {
  return argc >= 3 && argv[1] != nullptr && argv[2] != nullptr &&
         std::strcmp(argv[1], kLaunchMarker) == 0 && std::strcmp(argv[2], kCheckOption) == 0;
}

// Returns 0 when no problem was found, 1 when there were some, and 2 when the arguments are wrong
// or the work buffers cannot be had.
int run_check(int count, char** names) {
  if (count <= 0) {
    std::fprintf(stderr, "mok: --check needs a definition file\nusage: mok --check FILE...\n");
    return 2;
  }
  for (int i = 0; i < count; ++i) {
    // All names are tested before the first file is read, so a wrong option gives no partial
    // report. A lone "-" is taken as a file name.
    if (names[i][0] == '-' && names[i][1] != 0) {
      std::fprintf(stderr, "mok: unknown option %s\nusage: mok --check FILE...\n", names[i]);
      return 2;
    }
  }
  if (reserve_work_buffers() == kEndRun) return 2;
  check_state.problems = 0;
  for (int i = 0; i < count; ++i) {
    // Each file starts from a fresh engine, so that formats and variables of one do not hide
    // problems in the next. The handler and messages_off are set after the reset, for each file
    // anew.
    reset_engine_state();
    set_problem_handler(on_problem);
    messages_state.messages_off = 1;  // no listing, no progress, no colours
    reset_check_state();
    check_state.current_file = names[i];
    note_position(names[i], 0);
    cut_copy(startup_state.pfl[0], kNameSize, names[i]);
    run_definition_files();
    // reader_state tells that a section is still open at the end, and open_section tells where it
    // began. Both are needed, as open_section also keeps a section that was closed.
    if (reader_state.section != kSectionNone && check_state.open_section.kind != kSectionNone) {
      report(check_state.open_section.file.c_str(), check_state.open_section.line,
             std::string(section_name(check_state.open_section.kind)) +
                 " without /END: the section goes on to the end of the run");
    }
    set_problem_handler(nullptr);
  }
  reset_engine_state();
  console_flush();
  return check_state.problems > 0 ? 1 : 0;
}
