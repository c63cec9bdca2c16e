#include "engine/driver/handoff.h"

int write_handoff(const char*) {
  return -1;
}
int load_label_table() {
  return -1;
}
int write_error_handoff() {
  return 0;
}
int replay_saved_variables() {
  return 0;
}
