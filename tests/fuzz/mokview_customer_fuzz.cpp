// The customer barcode reader on any sequence of bars: a reading is at most 20 characters of
// digits, '-' and A to Z with 7 digits first, or a refusal with its reason.
// Input: one bar a byte (its value modulo 4 is the bar's state).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tools/mokview/customer_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<mokview::BarState> bars;
  for (size_t i = 0; i < size; ++i) bars.push_back(static_cast<mokview::BarState>(data[i] % 4));
  mokview::CustomerReading reading;
  const char* why = nullptr;
  if (!mokview::read_customer_bars(bars.data(), static_cast<int>(bars.size()), &reading, &why)) {
    if (why == nullptr) std::abort();
    return 0;
  }
  if (reading.length < 7 || reading.length > mokview::kCustomerTextMax) std::abort();
  if (reading.check < 0 || reading.check > 18 || reading.text[reading.length] != 0) std::abort();
  for (int i = 0; i < reading.length; ++i) {
    const char c = reading.text[i];
    const bool digit = c >= '0' && c <= '9';
    if (i < 7 ? !digit : !(digit || c == '-' || (c >= 'A' && c <= 'Z'))) std::abort();
  }
  return 0;
}
