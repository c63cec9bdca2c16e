// Preprocessing of every line read.
#include "engine/script/variables.h"

void substitute_variables(char*) {}
