// Conditions, block conditions, jumps and label checking.
#include "engine/script/conditions.h"

IfStack if_stack;

bool if_skipping() {
  return false;
}
int eval_condition(int, char**, TextReader&, bool) {
  return 0;
}
int else_block() {
  return 0;
}
int endif_block() {
  return 0;
}
int goto_label(int, char**, TextReader&) {
  return 0;
}
int check_labels(TextReader&) {
  return 0;
}
void reset_if_stack() {}
