/*
 * Tests descriptor 1 afresh on each call, keeping no result.
 */
#include "platform/screen.h"

#include <unistd.h>

bool stdout_is_terminal() {
  return isatty(1) == 1;
}
