// The variable store.
#include "engine/script/variables.h"

char (*eb)[kVariableSize] = nullptr;

int set_variable(const char*) {
  return -1;
}
int get_variable(char*, const char*, char* value) {
  if (value) value[0] = 0;
  return -1;
}
