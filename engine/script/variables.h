// The variable store and the preprocessing of every line read.
#pragma once

constexpr int kVariableCount = 256;
constexpr int kVariableSize = 80;
struct VariablesState {
  char (*eb)[kVariableSize];  // kVariableCount entries NAME=VALUE, reserved at start-up
};
extern VariablesState variables_state;
// Empties every entry of eb when it is reserved (the reservation stays), as a new run finds it.
void reset_variables_state();

int set_variable(const char* text);  // NAME=VALUE; 0 stored, -1 not
// name is upper-cased in place; compare may be null; value has 80 bytes. 0 found (and equal).
int get_variable(char* name, const char* compare, char* value);
// line: a buffer of at least 256 bytes holding a line as read.
void substitute_variables(char* line);
