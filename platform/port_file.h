// Opening a port that is a plain file, or the printer file of MOK_PRINTER. The path is walked as
// safe_path.h says, so no link, folder or file that another user planted in a folder others may
// write is followed or written. In such a shared folder a new port file is written to a temporary
// file beside it and renamed onto its name when the port closes; elsewhere, and for devices and
// pipes, it is written in place as before.
#pragma once
#include <string>

#include "platform/safe_path.h"

// A port file while it is open.
struct PortFile {
  int fd = -1;
  WriteTarget target;  // its folder, kept open while a temporary file waits for its rename
  std::string temp;    // the temporary file, "" when written in place
};

// Opens the file for writing: emptied (`append` false: a /P port) or appended to (`append` true:
// the printer file), created when missing. Returns false (errno set; EPERM for another user's
// link, folder or file in a shared folder) with nothing opened, created or emptied.
bool open_port_file(const char* path, bool append, PortFile& port);

// After the descriptor was closed: renames the temporary file onto the name when `keep`, else
// removes it, and closes the folder. False when the rename failed.
bool finish_port_file(PortFile& port, bool keep);
