// Conditions, block conditions, jumps and label checking.
#pragma once
#include <cstdint>

#include "platform/textstream.h"

constexpr int kIfLevels = 20;
struct IfStack {
  int16_t depth;
  int16_t level[kIfLevels + 1];  // levels 1 to depth: 1 taking lines, 2 skipping, 0 closed
};
extern IfStack if_stack;

bool if_skipping();
int eval_condition(int count, char** words, TextReader& file, bool block);
int else_block();
int endif_block();
int goto_label(int count, char** words, TextReader& file);
int check_labels(TextReader& file);

void reset_if_stack();
