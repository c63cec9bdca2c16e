// The printer code table.
#pragma once
#include <cstdint>

enum CodeEntry {
  kCodeStart = 0,         // 始め=
  kCodeLinePitch = 1,     // １行=
  kCodeCharSpacing = 2,   // 文字間=
  kCodeWideOn = 3,        // 拡大始=
  kCodeWideOff = 4,       // 拡大終=
  kCodeBoldOn = 5,        // 強調始=
  kCodeBoldOff = 6,       // 強調終=
  kCodeUnderlineOn = 7,   // 下線始=
  kCodeUnderlineOff = 8,  // 下線終=
  kCodeQuadOn = 9,        // ４倍始=
  kCodeQuadOff = 10,      // ４倍終=
  kCodeReducedOn = 11,    // 縮小始=
  kCodeReducedOff = 12,   // 縮小終=
  kCodeGraphics = 13,     // グラフモード=
  kCodeEnd = 14,          // 終り=
  kCodeGraphicFeed = 15,  // no key
};
constexpr int kCodeEntries = 20;
constexpr int kCodeKeys = 15;
constexpr int kCodeBytes = 20;

// The parameter that follows a code's bytes: the value of its setting, written as
enum CodeKind : int16_t {
  kCodePlain = 0,     // no parameter
  kCodeDecimal = 1,   // [n]: decimal digits
  kCodeTwoBytes = 2,  // [i]: two bytes, low byte first
  kCodeOneByte = 3,   // [c]: one byte
};

struct PrinterCode {
  unsigned char bytes[kCodeBytes];
  int16_t count;
  CodeKind kind;
  int16_t digits;
};
static_assert(sizeof(PrinterCode) == 26);

struct PrinterCodesState {
  PrinterCode* p_code;  // kCodeEntries entries, reserved once at start-up
  uint32_t renewals;    // times the table was cleared or refilled as a whole
};
extern PrinterCodesState printer_codes_state;
// Clears every entry of p_code when it is reserved (the reservation stays), as a new run finds it.
void reset_printer_codes_state();
// Clears every entry of p_code when it is reserved, as a /PRINTER_CODE section starts.
void clear_printer_codes();
// A count that changes whenever the table is cleared or refilled as a whole (by the functions
// here), so that a copy made of an entry can tell whether the table was renewed since.
inline uint32_t printer_codes_generation() {
  return printer_codes_state.renewals;
}

extern const char* const kCodeKeyTexts[kCodeKeys];  // Shift-JIS

// Clears p_code and fills the entries that have a default code.
void install_printer_code_defaults();
// A line of a /PRINTER_CODE section: trimmed (the line changes); a line that starts with a key
// sets that entry from the text after it, any other line is ignored. Result 0.
int printer_code_line(char* line);
// value: the text after the key.
void parse_printer_code(int entry, const char* value);
