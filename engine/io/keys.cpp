// One key from the keyboard, without echo.
#include "engine/io/keys.h"

#include "platform/console.h"

int read_key() {
  return keyboard_read_key();
}
