// Label composition: records into the page image of the current row.
#include "engine/print/compose.h"

char (*prn_chr)[kLayoutSlots][kLineSize] = nullptr;
char (*prn_line)[kLayoutSlots][kLineSize] = nullptr;
int16_t across_count = 0;
int16_t down_count = 0;

void compose_labels() {}

int group_digits(char* text, int size) {
  (void)size;
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}
