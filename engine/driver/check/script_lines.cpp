// The check of script lines.
#include "engine/driver/check/script_lines.h"

#include <cassert>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common.h"
#include "engine/driver/check/findings.h"
#include "engine/driver/reader_state.h"
#include "engine/driver/sections.h"
#include "engine/script/commands.h"
#include "engine/script/conditions.h"
#include "engine/script/labels.h"
#include "platform/file_names.h"
#include "platform/textstream.h"
#include "shared/launch.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

namespace check {

namespace {

constexpr size_t kFileMemory = 4096;  // labels, jumps and program words remembered per file
constexpr int kFileSlots = kMaxReadDepth + 2;

// Where the label table sends a jump whose label the file lacks: the label's position in the file
// it came from, taken as a position in the jumping file.
struct TableEntry {
  std::string label;
  off_t offset = -1;  // -1: the table lacks both labels
  std::string from;   // where the label was met: "FILE line N", or the saved table's name
};

struct Jump {
  std::string target, alternate;
  int32_t line;
  TableEntry table;
};
// The per-file script state: labels, jumps and open /IF blocks.
struct FileState {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> labels;
  std::vector<Jump> jumps;
  std::vector<int32_t> open_ifs;
  std::vector<std::pair<int32_t, off_t>> line_ends;  // each line and where it ends in the file
};

constexpr size_t kLineEndMemory = 1 << 20;

struct ScriptCheckState {
  FileState files[kFileSlots];
  FileState* current = nullptr;  // the file whose line is handled
  // Words of the programs the script runs (COM, EXE): a file they name may well be made by them,
  // so that it is missing before the run is no problem.
  std::vector<std::string> program_words;
  // Every label met in this check, with the file and line it came first from.
  std::vector<std::pair<std::string, std::string>> labels_met;
  // The label table a run loads at its first start-up when the folder holds one.
  std::vector<std::pair<std::string, off_t>> saved_labels;
};
ScriptCheckState state;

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

// Where a label came from in this check: "FILE line N", or empty.
std::string label_origin(const std::string& label) {
  for (const auto& [name, from] : state.labels_met) {
    if (name == label) return from;
  }
  return "";
}

// The entry the label table of the run holds for the target, else for the alternate, at the time
// of the jump; else the one of a saved table.
TableEntry table_entry(const std::string& target, const std::string& alternate) {
  for (const std::string* label : {&target, &alternate}) {
    if (label->empty() || labels_state.lb == nullptr) continue;
    for (int i = 0; i < kLabelCount && labels_state.lb[i].name[0] != 0; ++i) {
      if (*label == labels_state.lb[i].name)
        return TableEntry{*label, labels_state.lb[i].offset, label_origin(*label)};
    }
  }
  for (const std::string* label : {&target, &alternate}) {
    for (const auto& [name, offset] : state.saved_labels) {
      if (!label->empty() && *label == name)
        return TableEntry{*label, offset, std::string("the saved label table ") + kHandoffLabels};
    }
  }
  return TableEntry{};
}

void note_jump(const char* target, const char* alternate) {
  if (state.current == nullptr || state.current->jumps.size() >= kFileMemory) return;
  auto as_label = [](const char* word) {
    if (word == nullptr || word[0] == 0) return std::string();
    char text[kReadSize];
    std::snprintf(text, sizeof text, ":%s", word);
    upper_string(text);
    return label_name(text);
  };
  Jump jump{as_label(target), as_label(alternate), check_place.line, {}};
  jump.table = table_entry(jump.target, jump.alternate);
  state.current->jumps.push_back(jump);
}

// The first word of the line as the file holds it, when it is the line being handled.
std::string raw_first_word() {
  const char* p = check_place.raw.c_str();
  while (*p != 0 && static_cast<unsigned char>(*p) <= ' ') ++p;
  return key_part(p);
}

bool has_lower_case(const std::string& word) {
  for (char c : word) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

// A command word written with a full-width blank after it: the line is one word that names no
// command. True when reported.
bool full_width_blank(const char* line, const char* const* commands, int count) {
  for (int i = 0; i < count; ++i) {
    std::string word = commands[i];
    if (word.empty() || word.back() != ' ') continue;
    word.pop_back();
    if (std::strncmp(line, word.c_str(), word.size()) != 0) continue;
    if (std::strncmp(line + word.size(), texts::kFullWidthSpace,
                     std::strlen(texts::kFullWidthSpace)) != 0)
      continue;
    report_here("a full-width blank \"" + std::string(texts::kFullWidthSpace) + "\" after " +
                quoted(word.c_str()) +
                ": the line is no command and runs as a program (write a half-width blank)");
    return true;
  }
  return false;
}

// GOTO LABEL ALTERNATE and more words (words[0] is GOTO): the words past the alternate are a
// comment's tail that lacks its ";".
void goto_tail(char** words, int count) {
  if (count <= 3) return;
  std::string tail;
  for (int i = 3; i < count; ++i) tail += std::string(i > 3 ? " " : "") + words[i];
  report_here("GOTO takes a label and one alternate: " + quoted(words[2]) +
              " is read as the alternate label and " + quoted(tail.c_str()) +
              " is ignored (start a comment with \";\")");
}

// A line that runs as a program: reported when its first word is near a command word, when a
// full-width blank follows a command word, or when the file writes its first word in lower case,
// which the run upper-cases.
void check_program_line(const char* line) {
  int count = 0;
  const char* const* commands = script_command_words(&count);
  if (full_width_blank(line, commands, count)) return;
  std::string word = key_part(line);
  if (!word.empty() && word.back() == '=') word.pop_back();
  std::vector<std::string> known;
  for (int i = 0; i < count; ++i) {
    std::string c = commands[i];
    while (!c.empty() && c.back() == ' ') c.pop_back();
    if (c == word) {
      report_here(quoted(c.c_str()) + " needs a word after it: the line runs as a program");
      return;
    }
    known.push_back(c);
  }
  std::string near = nearest(word.c_str(), known);
  if (!near.empty()) {
    report_here(quoted(word.c_str()) + " is no command: the line runs as a program (did you mean " +
                quoted(near.c_str()) + "?)");
    return;
  }
  std::string written = raw_first_word();
  if (!written.empty() && written.back() == '=') written.pop_back();
  if (has_lower_case(written) && std::strncmp(line, word.c_str(), word.size()) == 0) {
    std::string upper = written;
    for (char& c : upper) c = upper_ascii(c);
    if (upper != word) return;  // a variable gave the word
    report_here(quoted(written.c_str()) + " runs as the program " + quoted(word.c_str()) +
                ": a run upper-cases the first word of a program line, and Linux tells the cases "
                "apart (write \"COM " +
                written + " ...\" to run it as written)");
  }
}

// A line starting with "/" that is no command: an /END outside a section or an unknown directive.
void check_directive_like(const char* line, const char* const* directives, int count) {
  if (line[0] != '/') return;
  std::string word = key_part(line);
  if (word == "/END" || word == "/end") {
    report_here("/END with no section open: ignored");
    return;
  }
  std::vector<std::string> known(directives + 1, directives + count);
  report_here("unknown directive " + quoted(word.c_str()) + ": the line is ignored" +
              suggestion(word.c_str(), known));
}

// IF [NOT] condition command...: the jump it may make and the command it may run.
void check_if_line(char** words, int count) {
  for (int i = 0; i < count && i < 10; ++i) upper_first_word(words[i]);
  int i = 1;
  bool negated = i < count && std::strncmp(words[i], "NOT", 3) == 0;
  if (negated && std::strcmp(words[i], "NOT") != 0) {
    // A word such as NOTE==1 negates, and the next word is the condition.
    std::string meant, run;
    for (int j = 2; j < count; ++j) {
      if (j > 2) meant += ' ';
      meant += words[j];
      if (j > 3) run += ' ';
      if (j > 2) run += words[j];
    }
    report_here(
        quoted(words[i]) + " begins with NOT and is read as a negation: the condition is " +
        (i + 1 < count ? quoted(words[i + 1]) : std::string("missing")) +
        (meant.empty() ? std::string() : ", not the command meant, " + quoted(meant.c_str())) +
        (run.empty() ? std::string() : "; a run may run " + quoted(run.c_str())) +
        " (write \"NOT\" as a word of its own; a name that begins with NOT cannot be "
        "tested)");
    return;
  }
  if (negated) ++i;
  if (i >= count) return;
  const char* condition = words[i];
  int command = i + 1;
  if (std::strstr(condition, "==") == nullptr) {
    if (std::strncmp(condition, "EXIST", 5) == 0) {
      command = i + 2;
    } else {
      report_here("condition " + quoted(condition) + " is neither NAME==VALUE nor EXIST: it " +
                  (negated ? "always holds" : "never holds"));
      if (!negated) return;
    }
  }
  if (command >= count) return;
  // The command words joined again by single blanks, as the run joins them.
  std::string rest;
  for (int j = command; j < count; ++j) {
    if (j > command) rest += ' ';
    rest += words[j];
  }
  char text[kReadSize * 2];
  cut_copy(text, sizeof text, rest.c_str());
  const Command run = script_command(text);
  if (run == kCommandGoto) {
    goto_tail(words + command, count - command);
    note_jump(command + 1 < count ? words[command + 1] : nullptr,
              command + 2 < count ? words[command + 2] : nullptr);
  } else if (run == kNoCommand && runs_as_program(text)) {
    check_program_line(text);
  }
}

void note_program_words(char** words, int count) {
  for (int i = 1; i < count && state.program_words.size() < kFileMemory; ++i) {
    const char* word = words[i];
    while (*word == '>' || *word == '<') ++word;
    if (*word != 0) state.program_words.emplace_back(word);
  }
}

// TYPE FILE ...: the file it shows exists, unless a program of the script may make it.
void check_type(char** words, int count) {
  if (count < 2) return;
  upper_first_word(words[1]);
  for (const std::string& word : state.program_words) {
    std::string upper = word;
    for (char& c : upper) c = upper_ascii(c);
    if (upper == words[1]) return;
  }
  if (dos_file_readable(words[1])) return;
  char text[kReadSize * 2];
  std::snprintf(text, sizeof text, texts::kTypeOpenFailed, words[1]);
  std::string message(text);
  while (!message.empty() && static_cast<unsigned char>(message.back()) < ' ') message.pop_back();
  report_here(message +
              " (a run stops here to ask: abort or continue, and shows nothing; check the name, or "
              "make the file first)");
}

// The block commands /IF, /ELSE and /ENDIF against the blocks open in this file.
void check_block(Command command, std::vector<int32_t>& ifs) {
  switch (command) {
    case kCommandBlockIf:
      if (ifs.size() >= static_cast<size_t>(kIfLevels)) {
        report_here("a 21st nested /IF: it opens no block, the next /ENDIF closes the 20th");
      } else {
        ifs.push_back(check_place.line);
      }
      return;
    case kCommandBlockElse:
      if (ifs.empty()) report_here("/ELSE without /IF: ignored");
      return;
    case kCommandBlockEndif:
      if (ifs.empty()) {
        report_here("/ENDIF without /IF: ignored");
      } else {
        ifs.pop_back();
      }
      return;
    default:
      return;
  }
}

// The line of the file at `offset`: the line that starts there (1 at 0, else the line after the
// one ending there), or with *inside set the line the offset falls in; -1 past the lines read.
int32_t line_at(const FileState& file, off_t offset, bool* inside) {
  *inside = false;
  if (offset == 0) return 1;
  for (const auto& [line, end] : file.line_ends) {
    if (end == offset) return line + 1;
    if (end > offset) {
      *inside = true;
      return line;
    }
  }
  return -1;
}

}  // namespace

void begin_file(int slot, const char* name) {
  assert(slot >= 0 && slot < kFileSlots);
  state.files[slot] = FileState{};
  state.files[slot].name = name;
}

void select_file(int slot) {
  assert(slot < kFileSlots);
  state.current = slot >= 0 ? &state.files[slot] : nullptr;
}

void note_label(const char* trimmed) {
  if (state.current == nullptr) return;
  std::string name = label_name(trimmed);
  if (name.empty()) return;
  for (const auto& [known, line] : state.current->labels) {
    if (known == name) {
      report_here("label " + quoted(name.c_str()) + " is defined again (first at line " +
                  number(line) + "): jumps go to the first");
      return;
    }
  }
  if (state.current->labels.size() < kFileMemory)
    state.current->labels.emplace_back(name, check_place.line);
  if (label_origin(name).empty() && state.labels_met.size() < kFileMemory) {
    state.labels_met.emplace_back(
        name, std::string(state.current->name) + " line " + number(check_place.line));
  }
}

int check_script_line(char* line) {
  const Command command = script_command(line);
  if (command == kNoCommand) {
    if (runs_as_program(line)) {
      check_program_line(line);
    } else {
      int count = 0;
      const char* const* directives = directive_words(&count);
      check_directive_like(line, directives, count);
    }
    return kGoOn;
  }
  if (command == kCommandSet) {
    // Variables are kept, so that later lines read as the run reads them. A problem of the line
    // is a finding already, so its result does not stop the check.
    static TextReader none;
    run_script_line(line, none, false);
    return kGoOn;
  }
  char copy[kReadSize * 2];
  cut_copy(copy, sizeof copy, line);
  char* words[kWordSlots];
  int count = split_words(copy, words, kWordSlots);
  if (count == 0 || state.current == nullptr) return kGoOn;
  switch (command) {
    case kCommandCom:
    case kCommandExe:
      note_program_words(words, count);
      return kGoOn;
    case kCommandType:
      check_type(words, count);
      return kGoOn;
    case kCommandGoto:
      goto_tail(words, count);
      if (count > 1) upper_first_word(words[1]);
      note_jump(count > 1 ? words[1] : nullptr, count > 2 ? words[2] : nullptr);
      return kGoOn;
    case kCommandIf:
      check_if_line(words, count);
      return kGoOn;
    default:
      check_block(command, state.current->open_ifs);
      return kGoOn;
  }
}

void note_line_end(int32_t line, off_t end) {
  if (state.current == nullptr) return;
  auto& ends = state.current->line_ends;
  if (!ends.empty() && ends.back().first == line) {
    ends.back().second = end;
  } else if (ends.size() < kLineEndMemory) {
    ends.emplace_back(line, end);
  }
}

void end_file(int slot, const char* name) {
  assert(slot >= 0 && slot < kFileSlots);
  FileState& file = state.files[slot];
  auto defined = [&](const std::string& label) {
    if (label.empty()) return false;
    for (const auto& entry : file.labels) {
      if (entry.first == label) return true;
    }
    return false;
  };
  for (const Jump& jump : file.jumps) {
    if (defined(jump.target) || defined(jump.alternate)) continue;
    std::string names = quoted(jump.target.c_str());
    if (!jump.alternate.empty()) names += " nor " + quoted(jump.alternate.c_str());
    std::string text = "GOTO: no label " + names + " in this file: ";
    if (jump.table.offset < 0) {
      report(name, jump.line, text + "a run stops to report it");
      continue;
    }
    text += "the label table holds " + quoted(jump.table.label.c_str());
    if (!jump.table.from.empty()) text += " (from " + jump.table.from + ")";
    text += ", so a run goes on at byte " + std::to_string(jump.table.offset) + " of this file, ";
    bool inside = false;
    int32_t at = line_at(file, jump.table.offset, &inside);
    if (at <= 0) {
      text += "past its end";
    } else {
      text += (inside ? "inside line " : "line ") + number(at);
    }
    report(name, jump.line, text + " (define the label in this file)");
  }
  for (int32_t line : file.open_ifs) {
    report(name, line, "/IF without /ENDIF in this file: the block goes on past the file's end");
  }
  file = FileState{};
}

bool made_by_program(const char* message) {
  for (const std::string& word : state.program_words) {
    for (const char* format : {texts::kDefOpenFailed, texts::kPrintFileOpenFailed}) {
      char expected[1024];
      std::snprintf(expected, sizeof expected, format, word.c_str());
      if (std::strncmp(expected, message, 255) == 0) return true;
    }
  }
  return false;
}

void reset_script_checks() {
  for (FileState& file : state.files) file = FileState{};
  state.current = nullptr;
  state.program_words.clear();
  state.labels_met.clear();
  state.saved_labels.clear();
  // The saved table is read as a first start-up reads it (its name and offset lines), and left in
  // place.
  TextReader saved;
  if (!saved.open_owned(kHandoffLabels)) return;
  char line[kReadSize];
  for (int i = 0; i < kLabelCount; ++i) {
    int length = saved.read_line(line, sizeof line);
    if (length == 0) break;
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
    std::string label(line);
    length = saved.read_line(line, sizeof line);
    state.saved_labels.emplace_back(label.substr(0, kLabelNameSize - 1),
                                    length > 0 ? static_cast<off_t>(decimal64(line)) : 0);
  }
}

}  // namespace check
