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
#include "text/textops.h"
#include "texts.h"

namespace check {

namespace {

constexpr size_t kFileMemory = 4096;  // labels, jumps and program words remembered per file
constexpr int kFileSlots = kMaxReadDepth + 2;

struct Jump {
  std::string target, alternate;
  int32_t line;
};
// The per-file script state: labels, jumps and open /IF blocks.
struct FileState {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> labels;
  std::vector<Jump> jumps;
  std::vector<int32_t> open_ifs;
};

struct ScriptCheckState {
  FileState files[kFileSlots];
  FileState* current = nullptr;  // the file whose line is handled
  // Words of the programs the script runs (COM, EXE): a file they name may well be made by them,
  // so that it is missing before the run is no problem.
  std::vector<std::string> program_words;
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

void note_jump(const char* target, const char* alternate) {
  if (state.current == nullptr || state.current->jumps.size() >= kFileMemory) return;
  auto as_label = [](const char* word) {
    if (word == nullptr || word[0] == 0) return std::string();
    char text[kReadSize];
    std::snprintf(text, sizeof text, ":%s", word);
    upper_string(text);
    return label_name(text);
  };
  state.current->jumps.push_back(Jump{as_label(target), as_label(alternate), check_place.line});
}

// A line that runs as a program: reported when its first word is near a command word.
void check_program_line(const char* line) {
  std::string word = key_part(line);
  if (!word.empty() && word.back() == '=') word.pop_back();
  int count = 0;
  const char* const* commands = script_command_words(&count);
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
  if (near.empty()) return;
  report_here(quoted(word.c_str()) + " is no command: the line runs as a program (did you mean " +
              quoted(near.c_str()) + "?)");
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
    case kCommandGoto:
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
    report(name, jump.line, "GOTO: no label " + names + " in this file: a run stops to report it");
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
}

}  // namespace check
