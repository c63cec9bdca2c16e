#include "platform/std_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

bool was_closed[3] = {false, false, false};

}  // namespace

void reopen_closed_std_descriptors() {
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) continue;
    // The lowest free descriptor is this one, since the lower ones are open by now.
    int null_fd = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null_fd < 0) continue;
    if (null_fd != fd) {
      dup2(null_fd, fd);
      ::close(null_fd);
    }
    was_closed[fd] = true;
  }
}

bool std_descriptor_was_closed(int fd) {
  return fd >= 0 && fd < 3 && was_closed[fd];
}
