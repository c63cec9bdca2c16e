#include "platform/shell.h"

int run_command_line(const char*) { return -1; }
