#include "platform/port_file.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

bool open_port_file(const char* path, bool append, PortFile& port) {
  finish_port_file(port, false);
  std::string refused;
  WriteRefusal refusal = open_write_target(path, port.target, refused);
  if (refusal != WriteRefusal::kNone) {
    if (refusal == WriteRefusal::kForeign) errno = EPERM;
    return false;
  }
  const mode_t existing = port.target.existing;
  if (S_ISDIR(existing)) {
    close_write_target(port.target);
    errno = EISDIR;
    return false;
  }
  // A file emptied at its opening in a shared folder is made afresh: another user's file there
  // is never opened, and the old file stays whole until the new one is complete.
  const bool replace = !append && port.target.shared && (existing == 0 || S_ISREG(existing));
  port.fd = replace ? create_temp_beside(port.target, port.temp)
                    : open_target_in_place(port.target, !append, append);
  if (port.fd < 0) {
    int error = errno;
    close_write_target(port.target);
    errno = error;
    return false;
  }
  if (!replace) close_write_target(port.target);
  return true;
}

bool finish_port_file(PortFile& port, bool keep) {
  bool ok = true;
  if (!port.temp.empty()) {
    if (keep) ok = rename_temp_onto(port.target, port.temp);
    if (!keep || !ok) remove_temp(port.target, port.temp);
    port.temp.clear();
  }
  close_write_target(port.target);
  port.fd = -1;
  return ok;
}
