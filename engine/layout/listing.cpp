#include "engine/layout/listing.h"

int show_definitions(int) { return 0; }
int prepare_definitions() { return 0; }
void install_default_layout() {}
