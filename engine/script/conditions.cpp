// Conditions, block conditions, jumps and label checking.
#include "engine/script/conditions.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/messages.h"
#include "engine/script/labels.h"
#include "engine/script/report.h"
#include "engine/script/script_line.h"
#include "engine/script/variables.h"
#include "text/textops.h"
#include "texts.h"

// Decides which script lines run and where reading goes on. The one-line IF and the block /IF
// share evaluate, which upper-cases words before condition_holds reads them; IF then builds the
// line to run, while /IF opens a level that if_skipping consults for later lines. A jump is only
// recorded here: goto_label stores the label names in labels_state and rewinds the file.
// check_labels refills the label table by reading the script from its start.
ConditionsState conditions_state;

namespace {

constexpr size_t kLabelLength = kLabelNameSize - 1;  // a label with its colon, as lb holds it

// label = ":" + word, cut to kLabelLength bytes without splitting a double-byte character.
void make_label(char* label, size_t size, const char* word) {
  char text[kReadSize + 2];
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
      char name[kReadSize];
      // position counts from 1: "A==5" gives 2, so the name is 1 byte long and the text to compare
      // starts at offset 3.
      size_t name_length = static_cast<size_t>(position - 1);
      if (name_length >= sizeof name) name_length = sizeof name - 1;
      std::memcpy(name, condition, name_length);
      name[name_length] = 0;
      char value[kVariableSize];
      base = get_variable(name, condition + position + 1, value) == 0;
    } else if (std::strncmp(condition, "EXIST", 5) == 0) {
      // EXIST uses up one more word, the file name. In "IF NOT EXIST A.TXT GOTO X" word is 2 and
      // *next becomes 4, the index of GOTO.
      if (word + 1 < count) {
        TextReader probe;
        base = probe.open(words[word + 1]);
        *next = word + 2;
      }
    }
  }
  // NOT inverts the result. A condition of neither form counts as false, so NOT makes it true.
  return base != negate;
}

}  // namespace

bool if_skipping() {
  int depth =
      conditions_state.if_stack.depth > kIfLevels ? kIfLevels : conditions_state.if_stack.depth;
  // One skipping level is enough, however deep it lies: a taking block inside a skipped one stays
  // skipped.
  for (int k = 1; k <= depth; ++k) {
    if (conditions_state.if_stack.level[k] == kLevelSkipping) return true;
  }
  return false;
}

namespace {

// Upper-cases the first word of each of the first kUpperWords words; the result of the condition.
bool evaluate(int count, char** words, int* next) {
  for (int i = 0; i < count && i < kUpperWords; ++i) upper_first_word(words[i]);
  return condition_holds(count, words, next);
}

}  // namespace

bool if_line_to_run(int count, char** words, char* line, size_t size) {
  assert(size > 0);
  int next = 0;
  if (!evaluate(count, words, &next) || next >= count) return false;
  size_t length = 0;
  for (int i = next; i < count; ++i) {
    const char* w = words[i];
    size_t n = std::strlen(w);
    // Counts the joining blank; the >= below keeps a byte for the final zero. The first word that
    // does not fit ends the joining, even if a later one would fit.
    size_t need = n + (i > next ? 1 : 0);
    if (length + need >= size) break;
    if (i > next) line[length++] = ' ';
    std::memcpy(line + length, w, n);
    length += n;
  }
  line[length] = 0;
  return true;
}

int open_if_block(int count, char** words) {
  int next = 0;
  const bool holds = evaluate(count, words, &next);
  if (conditions_state.if_stack.depth < kIfLevels) {
    ++conditions_state.if_stack.depth;
    conditions_state.if_stack.level[conditions_state.if_stack.depth] =
        holds ? kLevelTaking : kLevelSkipping;
  }
  return kGoOn;
}

int else_block() {
  assert(conditions_state.if_stack.depth >= 0 && conditions_state.if_stack.depth <= kIfLevels);
  if (conditions_state.if_stack.depth > 0) {
    IfLevel& top = conditions_state.if_stack.level[conditions_state.if_stack.depth];
    // Flips the innermost level alone; while an outer level skips, the lines stay skipped either
    // way.
    top = top == kLevelSkipping ? kLevelTaking : kLevelSkipping;
  }
  return kGoOn;
}

int endif_block() {
  assert(conditions_state.if_stack.depth >= 0 && conditions_state.if_stack.depth <= kIfLevels);
  if (conditions_state.if_stack.depth > 0) {
    conditions_state.if_stack.level[conditions_state.if_stack.depth] = kLevelClosed;
    --conditions_state.if_stack.depth;
  }
  return kGoOn;
}

int goto_label(int count, char** words, TextReader& file) {
  if (count < 2) return kGoOn;
  labels_state.return_position = labels_state.line_position;
  upper_first_word(words[1]);
  make_label(labels_state.start_label, sizeof labels_state.start_label, words[1]);
  // The search starts from the top of the file, so that labels above the GOTO can be found too.
  file.rewind();
  // An alternate of an earlier jump must not redirect this one.
  if (count > 2) {
    make_label(labels_state.alternate_label, sizeof labels_state.alternate_label, words[2]);
  } else {
    labels_state.alternate_label[0] = 0;
  }
  return kGoOn;
}

int check_labels(TextReader& file) {
  if (labels_state.lb == nullptr) return kGoOn;
  // An empty name marks the end of the used entries, so the table must be cleared before it is
  // filled again.
  std::memset(labels_state.lb, 0, sizeof(LabelEntry) * kLabelCount);
  file.rewind();
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text,
                texts::kLabelChecking, kEsc);
  show_message(messages_state.message_text);

  char line[kReadSize];
  while (file.read_line(line, sizeof line) > 0) {
    // Taken once the label line has been read, so that a jump goes on with the line below the
    // label.
    off_t after = file.tell();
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
    // One loop looks for the name and for room: the first empty entry takes the label, while an
    // equal name is reported and keeps its first position. With the table full, the label is left
    // out.
    for (int i = 0; i < kLabelCount; ++i) {
      if (labels_state.lb[i].name[0] == 0) {
        std::memcpy(labels_state.lb[i].name, label, std::strlen(label) + 1);
        labels_state.lb[i].offset = after;
        break;
      }
      if (std::strcmp(labels_state.lb[i].name, label) == 0) {
        if (report_with_text(texts::kDuplicateLabel, label) == kEndRun) return kEndRun;
        break;
      }
    }
  }
  file.seek(labels_state.line_position);
  return kGoOn;
}

void reset_conditions_state() {
  conditions_state = ConditionsState{};
}
