// A simulated LIM expanded memory manager, installed when MOK_EMS_PAGES=N gives it N free 16 KB
// pages. It has one 64 KB page frame of four physical pages; mapping a logical page really copies
// it into the frame (and the page it replaces back to its own storage), so a buffer touched while
// another page set is mapped shows the fault.
#pragma once

constexpr int kEmsPageSize = 16384;

bool ems_installed();                      // the device name check
int ems_get_status();                      // function 40h: 0 when it works
unsigned char* ems_page_frame();           // function 41h
int ems_allocate(int pages, int* handle);  // function 43h: 0 and a handle, or not 0
int ems_map(int physical_page, int logical_page, int handle);  // function 44h: 0 on success
int ems_deallocate(int handle);                                // function 45h: 0 on success
int ems_mappable_pages(int* count);                            // function 5801h: 0 and the count
int ems_allocated_handles();  // for tests: handles not yet given back

// For tests: drop every handle and read MOK_EMS_PAGES again.
void ems_reset();
