#include "engine/driver/messages.h"

char print_port_name[81] = "PRN";
char error_port_name[81] = "CON";
char echo_port_name[81] = "CON";
char message_text[256];
TextWriter print_port;
TextWriter echo_port;

void show_message(const char*) {}
int write_port_message(const char*, const char*) {
  return 0;
}
int report_error(const char*) {
  return -1;
}
int report_errorf(const char*, ...) {
  return -1;
}
int open_print_port() {
  return 0;
}
int open_echo_port() {
  return 0;
}
void close_echo_port() {}
int close_print_port() {
  return 0;
}
int close_echo_port_checked() {
  return 0;
}
void reset_messages() {}
