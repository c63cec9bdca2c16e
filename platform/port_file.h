// Opening a port that is a plain file. In a folder that others may write, a symbolic link placed
// there by another user could point the output at any file of the person printing; such a link
// is not followed.
#pragma once

// Opens the file for writing, created (mode 0666 less the umask) or emptied. When the name is a
// symbolic link owned by another user in a folder that group or others may write, nothing is
// opened or emptied. Returns a descriptor (close-on-exec), or -1.
int open_port_file(const char* path);

// True when `path` is a symbolic link owned by another user and its folder may be written by
// group or others.
bool is_foreign_link_in_shared_folder(const char* path);
