// The /SERIAL settings and the counter.
#include "engine/data/serial.h"

#include <cstdio>
#include <cstring>

#include "text/sjis.h"
#include "texts.h"

namespace {

// The text between `begin` and `end` without blanks at either end.
void trim(const char*& begin, const char*& end) {
  while (begin < end && is_blank_byte(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && is_blank_byte(static_cast<unsigned char>(end[-1]))) --end;
}

// Compares the whole range, so a unit word with anything after it is no match; the range needs no
// zero at its end.
bool equals(const char* begin, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  return static_cast<size_t>(end - begin) == n && std::memcmp(begin, word, n) == 0;
}

// An optional sign and 1 to 10 digits, within 32 bits.
bool read_number(const char* begin, const char* end, int64_t low, int64_t high, int64_t& value) {
  bool negative = false;
  if (begin < end && (*begin == '+' || *begin == '-')) negative = *begin++ == '-';
  // A sign alone leaves nothing to read and is refused here. Ten digits hold 2147483648 and keep
  // the sum far inside 64 bits, so the loop cannot overflow. Leading zeros count towards the ten.
  if (begin == end || end - begin > 10) return false;
  int64_t v = 0;
  for (const char* p = begin; p < end; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
  }
  // The sign goes on before the range test, so -2147483648 passes while 2147483648 is refused.
  if (negative) v = -v;
  if (v < low || v > high) return false;
  value = v;
  return true;
}

constexpr int64_t kLowest32 = -2147483648LL;
constexpr int64_t kHighest32 = 2147483647LL;

}  // namespace

SerialLine serial_key_line(const char* line, SerialSettings& settings) {
  const char* begin = line;
  const char* end = line + std::strlen(line);
  trim(begin, end);
  if (begin == end) return SerialLine::kTaken;
  enum class Which { kStart, kStep, kWidth, kUnit, kSave };
  struct Key {
    const char* word;
    Which which;
  };
  const Key keys[] = {{texts::kSerialStart, Which::kStart},
                      {texts::kSerialStep, Which::kStep},
                      {texts::kSerialWidth, Which::kWidth},
                      {texts::kSerialUnit, Which::kUnit},
                      {texts::kSerialSave, Which::kSave}};
  for (const Key& key : keys) {
    const size_t n = std::strlen(key.word);
    // The key must match byte for byte at the start of the trimmed line, so a blank inside it
    // makes the line an unknown key.
    if (static_cast<size_t>(end - begin) < n || std::memcmp(begin, key.word, n) != 0) continue;
    const char* value = begin + n;
    const char* value_end = end;
    trim(value, value_end);
    int64_t number = 0;
    switch (key.which) {
      case Which::kStart:
      case Which::kStep:
        if (!read_number(value, value_end, kLowest32, kHighest32, number))
          return SerialLine::kBadNumber;
        (key.which == Which::kStart ? settings.start : settings.step) =
            static_cast<int32_t>(number);
        return SerialLine::kTaken;
      case Which::kWidth:
        // A sign is refused before read_number sees it, since that would accept +5 or -0 as a
        // width.
        if (value < value_end && (*value == '+' || *value == '-')) return SerialLine::kBadWidth;
        if (!read_number(value, value_end, 0, kMaxSerialWidth, number))
          return SerialLine::kBadWidth;
        settings.width = static_cast<int>(number);
        return SerialLine::kTaken;
      case Which::kUnit:
        if (equals(value, value_end, texts::kSerialPerLabel)) {
          settings.unit = SerialUnit::kLabel;
        } else if (equals(value, value_end, texts::kSerialPerRecord)) {
          settings.unit = SerialUnit::kRecord;
        } else {
          return SerialLine::kBadUnit;
        }
        return SerialLine::kTaken;
      case Which::kSave: {
        const size_t length = static_cast<size_t>(value_end - value);
        // Tested before the copy, so a bad name leaves the old one in place. The zero written
        // after the name needs kNameLimit to be less than the size of save_name.
        if (length == 0 || length > static_cast<size_t>(kNameLimit)) return SerialLine::kBadName;
        std::memcpy(settings.save_name, value, length);
        settings.save_name[length] = 0;
        return SerialLine::kTaken;
      }
    }
  }
  return SerialLine::kUnknownKey;
}

size_t format_serial(int64_t value, int width, char* out, size_t size) {
  // A negative width passed through the * of printf would mean left alignment, so it becomes 0,
  // which pads nothing.
  if (width < 0) width = 0;
  if (width > kMaxSerialWidth) width = kMaxSerialWidth;
  const int n = std::snprintf(out, size, "%0*lld", width, static_cast<long long>(value));
  if (n < 0) return 0;
  // snprintf returns the length of the whole number even when it was cut. The result is what out
  // really holds: 12345 in a size of 4 leaves 123 and returns 3.
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : (size == 0 ? 0 : size - 1);
}

// Setting kept to the first number too means that a run that prints nothing saves the number it
// began with.
void start_serial(SerialCounter& counter, const SerialSettings& settings, int64_t first) {
  counter.next = first;
  counter.step = settings.step;
  counter.unit = settings.unit;
  counter.current = first;
  counter.kept = first;
}

// Must run before the labels of the record are composed: with first 1 and step 1, the first record
// sets current to 1 and next to 2, and each of its copies then shows 1.
void serial_record(SerialCounter& counter) {
  if (counter.unit != SerialUnit::kRecord) return;
  counter.current = counter.next;
  counter.next += counter.step;
}

// Per label, first 10 and step 5 give 10, 15, 20 on successive calls. Per record, the call changes
// nothing and repeats the number that serial_record set.
int64_t serial_label(SerialCounter& counter) {
  if (counter.unit == SerialUnit::kLabel) {
    counter.current = counter.next;
    counter.next += counter.step;
  }
  return counter.current;
}

// Takes next, not current: after labels 1 to 3 with step 1, kept becomes 4, where a later run can
// go on. Call it before composing a label of the next row, or that label would count as printed
// too.
void serial_printed(SerialCounter& counter) {
  counter.kept = counter.next;
}
