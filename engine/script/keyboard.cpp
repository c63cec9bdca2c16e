// Keyboard commands and the display of text files.
#include "engine/script/keyboard.h"

int keyboard_command(KeyboardCommand, int, char**, char*) {
  return 0;
}
int read_line(char* buffer, int) {
  buffer[0] = 0;
  return -1;
}
int type_file(int, char**) {
  return 0;
}
