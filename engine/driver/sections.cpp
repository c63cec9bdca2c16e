#include "engine/driver/sections.h"

int start_section(char*, int) { return 0; }
int end_section(char*, const char*, const char*, int) { return 0; }
int set_echo_header(char*) { return 0; }
int start_print_data(int) { return 0; }
int copy_print_file(const char*) { return 0; }
int print_msg_line(const char*) { return 0; }
int echo_line(const char*) { return 0; }
