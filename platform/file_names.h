// Which file a name means. Names come as DOS wrote them: a lone `\` separates folders (the second
// byte of a double-byte character never does), letter case does not matter, and a file saved on a
// UTF-8 system carries the UTF-8 form of its Shift-JIS name. A name too long for the field that
// holds it is kept cut (so that messages can show it) and remembered, so that no file or port is
// ever opened under the cut name.
#pragma once
#include <cstddef>
#include <string>

// ---- names cut to fit ----

// Copies `name` into `field` of `size` bytes. When it does not fit, the field takes the longest
// start of it that does, never half of a double-byte character, and that text (also with its
// blanks trimmed) is remembered as cut. Returns false when the name was cut.
bool store_name(char* field, size_t size, const char* name);

// True when `name` is a text that store_name had to cut: it names no file.
bool is_cut_name(const char* name);

// ---- DOS names ----

// The path to open for a file: the name with `\` read as `/` when that exists, else the
// case-insensitive match; in a UTF-8 locale, else the same for the name converted to UTF-8;
// else the name as given (with `/`), which then fails to open or is created.
std::string resolve_dos_name(const char* name);

// True when the DOS name names something that exists and is no folder (never a cut name).
bool dos_file_exists(const char* name);

// True when the DOS name names an existing regular file (or a device) that can be opened to read
// (never a cut name).
bool dos_file_readable(const char* name);

// Deletes the file; a missing file is no error.
void dos_remove(const char* name);
