// Standard input, output and error that the program was started without.
#pragma once

// Opens /dev/null in place of each of descriptors 0, 1 and 2 that is closed, so that no file
// opened later becomes the keyboard or the console. Called first thing in each program.
void reopen_closed_std_descriptors();

// True when descriptor `fd` (0, 1 or 2) was closed at start and now reads /dev/null: input there
// is at its end, output there is lost.
bool std_descriptor_was_closed(int fd);
