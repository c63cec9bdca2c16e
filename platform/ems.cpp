#include "platform/ems.h"

bool ems_installed() { return false; }
int ems_get_status() { return 0x80; }
unsigned char* ems_page_frame() { return nullptr; }
int ems_allocate(int, int*) { return 0x80; }
int ems_map(int, int, int) { return 0x80; }
int ems_deallocate(int) { return 0x80; }
int ems_mappable_pages(int*) { return 0x84; }
int ems_allocated_handles() { return 0; }
void ems_reset() {}
