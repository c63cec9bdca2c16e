// Conditions, block conditions, jumps and label checking.
#pragma once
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
// The words of an IF line (upper-cased in place). A block IF opens a level that takes or skips
// its lines (nothing beyond kIfLevels); a plain IF runs the words after its condition as a script
// line of `file` when it holds. Result 0, or that line's result.
int eval_condition(int count, char** words, TextReader& file, bool block);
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
