#include "platform/dosname.h"

std::string resolve_dos_name(const char* name) { return name; }
bool dos_file_readable(const char*) { return false; }
void dos_remove(const char*) {}
