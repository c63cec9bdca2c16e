// Conditions, block conditions, jumps and label checking.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/textstream.h"

constexpr int kIfLevels = 20;

// What an open block level does with its lines.
enum IfLevel : int16_t {
  kLevelClosed = 0,
  kLevelTaking = 1,
  kLevelSkipping = 2,
};

struct IfStack {
  int16_t depth;
  IfLevel level[kIfLevels + 1];  // levels 1 to depth
};

struct ConditionsState {
  IfStack if_stack;
};
extern ConditionsState conditions_state;

// True while any open block level is skipping its lines.
bool if_skipping();
// The words of an IF line (the first kUpperWords upper-cased in place). When its condition holds
// and words follow it, joins those words with blanks into `line` (size bytes; words that do not
// fit are left off) as the script line to run, and returns true.
bool if_line_to_run(int count, char** words, char* line, size_t size);
// The words of a /IF line (upper-cased as for IF): opens a level that takes or skips its lines as
// the condition holds or not; nothing beyond kIfLevels. Result 0.
int open_if_block(int count, char** words);
// ELSE: the innermost open level turns from taking to skipping or back. Result 0.
int else_block();
// ENDIF: closes the innermost open level, if any. Result 0.
int endif_block();
// GOTO :label [:alternate]: sets start_label (and alternate_label, cleared when none is given),
// remembers the line to come back to and rewinds `file` for the search. Result 0.
int goto_label(int count, char** words, TextReader& file);
// Fills the label table lb afresh with every label line of `file` and the position after it,
// then puts `file` back at line_position. A duplicate label is reported. Result 0 or -1.
int check_labels(TextReader& file);

// Puts every member back as a new run finds it: no open block level.
void reset_conditions_state();
