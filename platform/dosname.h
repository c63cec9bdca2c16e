// DOS file names on Linux: a lone `\` separates folders (the second byte of a double-byte
// character never does), and a name that does not exist as given is
// matched against each folder without regard to letter case.
#pragma once
#include <string>

// The path to open for an existing file: the name with `\` read as `/` when that exists, else the
// case-insensitive match; in a UTF-8 locale, else the same for the name converted to UTF-8;
// else the name as given (with `/`), which then fails to open or is created.
std::string resolve_dos_name(const char* name);

// True when the DOS name names something that exists and is no folder.
bool dos_file_exists(const char* name);

// True when the DOS name names an existing regular file (or a device) that can be opened to read.
bool dos_file_readable(const char* name);

// Deletes the file; a missing file is no error.
void dos_remove(const char* name);
