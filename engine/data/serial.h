// Serial numbers: the settings of a /SERIAL section, the counter and its printed form.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/common.h"

// Whether the counter steps at every printed label (each copy of a record too) or once a record.
enum class SerialUnit { kLabel, kRecord };

// The widest zero padding that 桁数= takes.
constexpr int kMaxSerialWidth = 20;
// Room for the printed counter at any width, and its zero.
constexpr size_t kSerialTextSize = kMaxSerialWidth + 2;

struct SerialSettings {
  int32_t start = 1;                     // 開始=, the first number
  int32_t step = 1;                      // 増分=, may be negative or 0
  int width = 0;                         // 桁数=, zero-padded width; 0 pads nothing
  SerialUnit unit = SerialUnit::kLabel;  // 単位=ラベル or 単位=レコード
  char save_name[kNameSize] = {};        // 保存=, the counter file; empty: none
};

enum class SerialLine {
  kTaken,       // a key and a good value, or a line of blanks only
  kUnknownKey,  // no key of the section
  kBadNumber,   // 開始= or 増分= not a decimal number of 32 bits (an optional sign and digits)
  kBadWidth,    // 桁数= not a number from 0 to kMaxSerialWidth
  kBadUnit,     // 単位= neither ラベル nor レコード
  kBadName,     // 保存= empty, or longer than kNameLimit bytes
};

// Reads one content line of a /SERIAL section (Shift-JIS) into the settings. Blanks at both ends
// of the line and around the value do not count; a key is one of 開始= 増分= 桁数= 単位= 保存=.
// On anything but kTaken the settings are left as they were.
SerialLine serial_key_line(const char* line, SerialSettings& settings);

// Writes the number as printf's "%0*lld" writes it, the width counting a sign: 7 in 3 digits is
// 007, -7 is -07, and a number wider than the width is written whole (1234 in 3 digits). Returns
// the length.
size_t format_serial(int64_t value, int width, char* out, size_t size);

// The counter of one run.
struct SerialCounter {
  int64_t next = 1;  // the number that the next label (or record) takes
  int64_t step = 1;
  SerialUnit unit = SerialUnit::kLabel;
  int64_t current = 1;  // the number of the label being composed
  int64_t kept = 1;     // the next number after everything that went out: what is saved
};

// Starts the counter at `first` (the settings' start, or the number a counter file kept).
void start_serial(SerialCounter& counter, const SerialSettings& settings, int64_t first);
// At the start of each record: per record, the record takes its number and the counter steps.
void serial_record(SerialCounter& counter);
// At each label composed, every copy included: per label, the label takes its number and the
// counter steps. Returns the number the label shows.
int64_t serial_label(SerialCounter& counter);
// After a row of labels went out to the printer: every number handed out so far was used, so the
// number to save moves on. Labels composed but never printed (a failed run) do not move it.
void serial_printed(SerialCounter& counter);
