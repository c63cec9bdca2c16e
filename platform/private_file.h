// Files that carry a run's state between the programs (the hand-off files). In a folder that
// other users can write, such a file may have been planted: it is trusted only when it is this
// user's own regular file that no one else can change, and it is always made afresh.
#pragma once

// Opens the file (its name exactly, `\` read as `/`) for reading. Returns a descriptor (blocking,
// close-on-exec), or -1 when it is missing, a symbolic link, not a regular file, owned by another
// user or writable by group or others.
int open_private_file(const char* name);

// Removes any old file of that name (a planted link included) and creates the file exclusively,
// never through a symbolic link, with mode 0600. Returns a descriptor for writing, or -1.
int create_private_file(const char* name);

// Deletes the file of exactly that name; a missing file is no error.
void remove_private_file(const char* name);
