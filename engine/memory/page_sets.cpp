#include "engine/memory/page_sets.h"

int16_t page_set_handles[kPageSetCount];
unsigned char* page_frame = nullptr;
int16_t mappable_page_count = 0;

int open_page_set(int) { return -1; }
int select_page_set(int) { return 0; }
void release_page_sets() {}
void reset_page_sets() {}
