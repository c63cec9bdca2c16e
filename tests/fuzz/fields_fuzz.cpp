// split_fields on any record text.
#include <vector>

#include "engine/layout/fields.h"
#include "tests/fuzz/fuzz_setup.h"

// Splits the input bytes into prn_data, then aborts if any field lacks its terminator.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  reset_engine_state();
  std::vector<char> text(data, data + size);
  // The input need not end in a NUL.
  text.push_back(0);
  split_fields(text.data(), prn_data);
  fuzz::check_terminated(prn_data[0], kFieldCount, kFieldSize);
  return 0;
}
