// The definition listing and the start prompt of a /PRINT_DATA section.
#pragma once

int show_definitions(int file_index);  // 0 start printing, -1 stop the run
int prepare_definitions();
void install_default_layout();
