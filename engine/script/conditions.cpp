// Conditions, block conditions, jumps and label checking.
#include "engine/script/conditions.h"

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/messages.h"
#include "engine/script/commands.h"
#include "engine/script/labels.h"
#include "engine/script/report.h"
#include "engine/script/variables.h"
#include "text/textops.h"
#include "texts.h"

IfStack if_stack;

namespace {

constexpr int kUpperWords = 10;
constexpr int kLineSize = 256;
constexpr size_t kLabelLength = 79;  // a label with its colon, as the label table holds it

// label = ":" + word, cut to kLabelLength bytes without splitting a double-byte character.
void make_label(char* label, size_t size, const char* word) {
  char text[kLineSize + 2];
  std::snprintf(text, sizeof text, ":%s", word);
  cut_copy(label, size < kLabelLength + 1 ? size : kLabelLength + 1, text);
}

// Evaluates the condition of words[1...]; *next receives the index of the first command word.
bool condition_holds(int count, char** words, int* next) {
  int word = 1;
  bool negate = false;
  if (count > 1 && std::strncmp(words[1], "NOT", 3) == 0) {
    negate = true;
    word = 2;
  }
  bool base = false;
  *next = word + 1;
  if (word < count) {
    char* condition = words[word];
    int position = text_position("==", condition);
    if (position > 0) {
      char name[kLineSize];
      size_t name_length = static_cast<size_t>(position - 1);
      if (name_length >= sizeof name) name_length = sizeof name - 1;
      std::memcpy(name, condition, name_length);
      name[name_length] = 0;
      char value[kVariableSize];
      base = get_variable(name, condition + position + 1, value) == 0;
    } else if (std::strncmp(condition, "EXIST", 5) == 0) {
      if (word + 1 < count) {
        TextReader probe;
        base = probe.open(words[word + 1]);
        *next = word + 2;
      }
    }
  }
  return base != negate;
}

}  // namespace

bool if_skipping() {
  int depth = if_stack.depth > kIfLevels ? kIfLevels : if_stack.depth;
  for (int k = 1; k <= depth; ++k) {
    if (if_stack.level[k] == 2) return true;
  }
  return false;
}

int eval_condition(int count, char** words, TextReader& file, bool block) {
  for (int i = 0; i < count && i < kUpperWords; ++i) upper_first_word(words[i]);
  int next = 0;
  bool holds = condition_holds(count, words, &next);
  if (block) {
    if (if_stack.depth < kIfLevels) {
      ++if_stack.depth;
      if_stack.level[if_stack.depth] = holds ? 1 : 2;
    }
    return kGoOn;
  }
  if (!holds || next >= count) return kGoOn;
  char line[kLineSize * 2];
  size_t length = 0;
  for (int i = next; i < count; ++i) {
    const char* w = words[i];
    size_t n = std::strlen(w);
    size_t need = n + (i > next ? 1 : 0);
    if (length + need >= sizeof line) break;
    if (i > next) line[length++] = ' ';
    std::memcpy(line + length, w, n);
    length += n;
  }
  line[length] = 0;
  return run_script_line(line, file, false);
}

int else_block() {
  if (if_stack.depth > 0) {
    int16_t& top = if_stack.level[if_stack.depth];
    top = (top == 2) ? 1 : 2;
  }
  return kGoOn;
}

int endif_block() {
  if (if_stack.depth > 0) {
    if_stack.level[if_stack.depth] = 0;
    --if_stack.depth;
  }
  return kGoOn;
}

int goto_label(int count, char** words, TextReader& file) {
  if (count < 2) return kGoOn;
  return_position = line_position;
  upper_first_word(words[1]);
  make_label(start_label, sizeof start_label, words[1]);
  file.rewind();
  // An alternate of an earlier jump must not redirect this one.
  if (count > 2) {
    make_label(alternate_label, sizeof alternate_label, words[2]);
  } else {
    alternate_label[0] = 0;
  }
  return kGoOn;
}

int check_labels(TextReader& file) {
  if (lb == nullptr) return kGoOn;
  std::memset(lb, 0, sizeof(LabelEntry) * kLabelCount);
  file.rewind();
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text,
                texts::kLabelChecking, kEsc);
  show_message(messages_state.message_text);

  char line[kLineSize];
  while (file.read_line(line, sizeof line) > 0) {
    int32_t after = file.tell();
    int first = 0;
    while (line[first] != 0 && static_cast<unsigned char>(line[first]) <= 0x20) ++first;
    if (line[first] != ':') continue;
    trim_line(line, kTrimLimit, false);
    char* words[kWordSlots];
    if (split_words(line, words, kWordSlots) == 0) continue;
    char* label = words[0];
    upper_string(label);
    if (is_lead_byte(static_cast<unsigned char>(label[1]))) continue;
    cut_text(label, kLabelLength);
    for (int i = 0; i < kLabelCount; ++i) {
      if (lb[i].name[0] == 0) {
        std::memcpy(lb[i].name, label, std::strlen(label) + 1);
        lb[i].offset = after;
        break;
      }
      if (std::strcmp(lb[i].name, label) == 0) {
        if (report_with_text(texts::kDuplicateLabel, label) == kEndRun) return kEndRun;
        break;
      }
    }
  }
  file.seek(line_position);
  return kGoOn;
}

void reset_if_stack() {
  std::memset(&if_stack, 0, sizeof if_stack);
}
