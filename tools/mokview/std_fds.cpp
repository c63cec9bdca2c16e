#include "tools/mokview/std_fds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "tools/mokview/output_file.h"

namespace mokview {

void reopen_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, since those below it are open.
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
    if (fd == 1) set_standard_output_lost();
  }
}

}  // namespace mokview
