// Reaching a file to write in folders that other users may write. The path is walked one name at
// a time from a folder opened without following links; in a folder that group or others may
// write, a symbolic link, folder or file that belongs to another user (neither this user nor the
// folder's owner, the kernel's sticky-folder rule) is refused, whether or not the kernel's own
// guard (fs.protected_symlinks, fs.protected_regular) is on. Links that pass are followed by this
// walk itself, so that a link further on is judged too.
#pragma once
#include <sys/types.h>

#include <string>

// The folder that a file is to be written in, and its name there.
struct WriteTarget {
  int folder_fd = -1;      // the folder, opened O_PATH; closed by close_write_target
  std::string leaf;        // the last name, with every trusted link on the way resolved
  bool shared = false;     // the folder may be written by group or others
  uid_t folder_owner = 0;  // the folder's owner
  // What the leaf is now: 0 missing, else its st_mode (never a link: links are resolved).
  mode_t existing = 0;
};

enum class WriteRefusal {
  kNone,
  kForeign,  // a link, folder or file of another user in a shared folder
  kSystem,   // the path cannot be walked: errno tells why
};

// Walks `path` (absolute, or relative to the current folder) to the folder of its last name,
// following the last name too when it is a trusted link. Returns kNone with `target` filled;
// otherwise `target` holds nothing open and `refused` the path as far as the name refused
// (kForeign) or the whole path (kSystem, errno set).
WriteRefusal open_write_target(const char* path, WriteTarget& target, std::string& refused);

// Closes the folder of the target.
void close_write_target(WriteTarget& target);

// Opens the leaf of the target for writing in place: created (mode 0666 less the umask) when
// missing, never through a link. With `truncate` a regular file is emptied, but only after the
// descriptor is seen to be this user's or trusted; with `append` every write goes to its end. A
// file or FIFO that turns out to belong to another user in a shared folder is refused (errno
// EPERM). Opening does not block on a FIFO without a reader. Returns a descriptor (close-on-exec,
// blocking), or -1.
int open_target_in_place(const WriteTarget& target, bool truncate, bool append);

// Creates a temporary file beside the leaf (".LEAF.XXXXXX", exclusively, never through a link),
// with the mode a new file gets under the umask. Returns a descriptor with its name in `temp`,
// or -1.
int create_temp_beside(const WriteTarget& target, std::string& temp);

// Renames the temporary file onto the leaf; false (errno set) when that fails, and when the leaf
// has meanwhile become a link, folder or file of another user in a shared folder.
bool rename_temp_onto(const WriteTarget& target, const std::string& temp);

// Removes a temporary file made by create_temp_beside.
void remove_temp(const WriteTarget& target, const std::string& temp);

// True when an entry of that owner may be used in a folder of that sharing and owner: the folder
// is not shared, or the entry is this user's or the folder owner's.
bool trusted_entry(uid_t entry_owner, bool folder_shared, uid_t folder_owner);
