// The file that keeps the next serial number between runs (保存=). It holds the number in
// decimal and a line end. While a run has it open, the file is locked (an advisory lock), so a
// second run at the same time is refused instead of handing out the same numbers again.
#pragma once
#include <cstdint>

#include "engine/common.h"

enum class CounterStatus {
  kRead,        // the file held a number
  kNoNumber,    // the file was missing (it is made now, empty) or is empty: use the start value
  kBusy,        // another run holds the file
  kRefused,     // a symbolic link, not a regular file, or owned by another user
  kBadContent,  // something other than one decimal number (an optional sign, digits, blanks)
  kFailed,      // the file or its temporary could not be made, read, written or renamed
};

// An open, locked counter file.
struct CounterFile {
  int fd = -1;                    // holds the lock on the file that now bears the name
  char name[kNameSize + 8] = {};  // the name as given, room for the temporary's suffix
};

// Opens the file of exactly that name, never through a symbolic link, and locks it without
// waiting; a missing file is made empty with mode 0600. On kRead `next` takes the number kept;
// on kRead and kNoNumber the file stays open and locked until close_counter_file. On any other
// status nothing stays open.
CounterStatus open_counter_file(const char* name, CounterFile& file, int64_t& next);

// Replaces the file with one that holds `next`: a temporary file in the same folder (mode 0600,
// made exclusively), written, synced and renamed onto the name, so a reader sees the old number
// or the new, never a part. The lock moves with it to the new file. kRead on success.
CounterStatus write_counter_file(CounterFile& file, int64_t next);

// Releases the lock and closes the file (no effect when it is not open).
void close_counter_file(CounterFile& file);
