#include "engine/driver/startup.h"

char (*pfl)[kNameSize];
int16_t messages_off;
int16_t ports_fixed;
int16_t start_line;
int32_t resume_position;
char start_label[kNameSize];
int16_t current_file_index;

int engine_main(int, char**) {
  return 0;
}
int reserve_work_buffers() {
  return 0;
}
void reset_engine_state() {}
int parse_arguments(int, char**, int, int) {
  return 0;
}
int run_definition_files() {
  return 0;
}
void show_usage() {}
