// The engine program mok_ovl.
#include <signal.h>

#include "engine/driver/engine_run.h"
#include "platform/std_descriptors.h"

int main(int argc, char** argv) {
  reopen_closed_std_descriptors();
  signal(SIGPIPE, SIG_IGN);  // a console pipe that closed is lost output, reported as such
  return engine_main(argc, argv);
}
