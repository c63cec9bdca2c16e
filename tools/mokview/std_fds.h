// Standard descriptors that were closed when the program started.
#pragma once

namespace mokview {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file opened later
// takes its place; a closed standard output is marked lost (writing "-" then fails). Call first.
void reopen_closed_standard_descriptors();

}  // namespace mokview
