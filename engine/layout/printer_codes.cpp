// The printer code table: defaults, /PRINTER_CODE lines and the code value parser.
#include "engine/layout/printer_codes.h"

#include <cstring>

#include "engine/common.h"
#include "engine/io/diagnostics.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

// Maintains the printer code table, filled whole from kDefaults or entry by entry from section
// lines. For a line, printer_code_line finds the key and parse_printer_code turns the text after
// it into bytes and a parameter through a CodeBuilder. p_code must be reserved before defaults are
// installed or a value is parsed; only clearing copes with a null table. Clearing and installing
// defaults raise renewals, while parsing one entry does not.
PrinterCodesState printer_codes_state;

const char* const kCodeKeyTexts[kCodeKeys] = {
    texts::kCodeStart,      texts::kCodeLinePitch,   texts::kCodeCharSpacing,
    texts::kCodeWideOn,     texts::kCodeWideOff,     texts::kCodeBoldOn,
    texts::kCodeBoldOff,    texts::kCodeUnderlineOn, texts::kCodeUnderlineOff,
    texts::kCodeQuadOn,     texts::kCodeQuadOff,     texts::kCodeReducedOn,
    texts::kCodeReducedOff, texts::kCodeGraphics,    texts::kCodeEnd,
};

namespace {

struct CodeDefault {
  int entry;
  unsigned char bytes[2];
  int16_t count;
  CodeKind kind;
  int16_t digits;
};

// Entries not listed, such as kCodeCharSpacing, end up with count 0 and no parameter. A count
// above 2 would read past bytes.
constexpr CodeDefault kDefaults[] = {
    {kCodeStart, {17, 0}, 1, kCodePlain, 0},
    {kCodeLinePitch, {27, 84}, 2, kCodeDecimal, 2},
    {kCodeWideOn, {14, 0}, 1, kCodePlain, 0},
    {kCodeWideOff, {15, 0}, 1, kCodePlain, 0},
    {kCodeBoldOn, {27, 33}, 2, kCodePlain, 0},
    {kCodeBoldOff, {27, 34}, 2, kCodePlain, 0},
    {kCodeUnderlineOn, {27, 88}, 2, kCodePlain, 0},
    {kCodeUnderlineOff, {27, 89}, 2, kCodePlain, 0},
    {kCodeGraphics, {27, 73}, 2, kCodeDecimal, 4},
    {kCodeEnd, {27, 65}, 2, kCodePlain, 0},
    {kCodeGraphicFeed, {27, 84}, 2, kCodeDecimal, 2},
};

struct CodeBuilder {
  unsigned char bytes[kCodeBytes];
  int count = 0;
  CodeKind kind = kCodePlain;
  int16_t digits = 0;
  int wanted = 0;  // bytes the value gives, those dropped included

  // Bytes past the twentieth are dropped.
  void add(unsigned char b) {
    ++wanted;
    if (count < kCodeBytes) bytes[count++] = b;
  }
};

// A bracket group: a name, a parameter, or a byte by its decimal value.
void apply_group(CodeBuilder& out, const char* group, size_t length) {
  // The group ends at a bracket, not at a zero byte, so the lengths must agree before the bytes
  // are compared.
  auto is = [&](const char* name) {
    return length == std::strlen(name) && std::memcmp(group, name, length) == 0;
  };
  if (is("ESC")) {
    out.add(27);
  } else if (is("CR")) {
    out.add(13);
  } else if (is("LF")) {
    out.add(10);
  } else if (is("FF")) {
    out.add(12);
  } else if (is("i")) {
    // A parameter group adds no byte: it only sets kind and digits, so its place among the bytes
    // is not kept and the last one wins.
    out.kind = kCodeTwoBytes;
    out.digits = 2;
  } else if (is("c")) {
    out.kind = kCodeOneByte;
    out.digits = 1;
  } else if (length > 0 && group[0] == 'n') {
    out.kind = kCodeDecimal;
    out.digits = decimal16(group + 1);
  } else {
    // The digits end at the closing bracket at the latest.
    out.add(static_cast<unsigned char>(decimal32(group) & 0xFF));
  }
}

}  // namespace

void clear_printer_codes() {
  ++printer_codes_state.renewals;
  if (printer_codes_state.p_code != nullptr)
    std::memset(printer_codes_state.p_code, 0, sizeof(PrinterCode) * kCodeEntries);
}

void reset_printer_codes_state() {
  // renewals goes on counting instead of returning to 0, so a copy made in an earlier run does not
  // pass for current.
  clear_printer_codes();
}

void install_printer_code_defaults() {
  ++printer_codes_state.renewals;
  std::memset(printer_codes_state.p_code, 0, sizeof(PrinterCode) * kCodeEntries);
  for (const CodeDefault& d : kDefaults) {
    PrinterCode& code = printer_codes_state.p_code[d.entry];
    std::memcpy(code.bytes, d.bytes, static_cast<size_t>(d.count));
    code.count = d.count;
    code.kind = d.kind;
    code.digits = d.digits;
  }
}

int printer_code_line(char* line) {
  trim_line(line, kTrimLimit, false);
  bool known = false;
  for (int entry = 0; entry < kCodeKeys; ++entry) {
    size_t length = std::strlen(kCodeKeyTexts[entry]);
    if (std::strncmp(line, kCodeKeyTexts[entry], length) == 0) {
      known = true;
      parse_printer_code(entry, line + length);
    }
  }
  if (!known && line[0] != 0) diagnose(Problem::kCodeKeyUnknown, line);
  return kGoOn;
}

// Bytes join the code in the order in which quotes and brackets close; characters outside both add
// nothing. For [ESC]"T"[n2] the first group adds 27, the closing quote adds 84 and [n2] sets
// kCodeDecimal with 2 digits, the same as the default of kCodeLinePitch. An empty value leaves the
// entry with count 0 and no parameter.
void parse_printer_code(int entry, const char* value) {
  if (entry < 0 || entry >= kCodeEntries) return;
  CodeBuilder out;
  const char* text_start = nullptr;
  const char* group_start = nullptr;
  bool after_backslash = false;
  const char* p = value;
  while (*p != 0) {
    unsigned char b = static_cast<unsigned char>(*p);
    // A lead byte right before the terminator is taken as a single byte, since a step of two would
    // jump over the end.
    if (is_lead_byte(b) && p[1] != 0) {
      // A double-byte character is never a quote, a bracket or a backslash.
      p += 2;
      after_backslash = false;
      continue;
    }
    if (!after_backslash) {
      if (b == '"') {
        if (text_start == nullptr) {
          text_start = p + 1;
        } else {
          for (const char* t = text_start; t < p; ++t) out.add(static_cast<unsigned char>(*t));
          text_start = nullptr;
        }
      } else if (b == '[' && group_start == nullptr) {
        group_start = p + 1;
      } else if (b == ']' && group_start != nullptr) {
        apply_group(out, group_start, static_cast<size_t>(p - group_start));
        group_start = nullptr;
      }
    }
    after_backslash = b == '\\';
    ++p;
  }
  // An unclosed text or group has added nothing; what was closed before it is still stored.
  if (text_start != nullptr) diagnose(Problem::kCodeUnclosed, "\"");
  if (group_start != nullptr) diagnose(Problem::kCodeUnclosed, "[");
  if (out.wanted > kCodeBytes) diagnose(Problem::kCodeTooLong, "", out.wanted);
  PrinterCode& code = printer_codes_state.p_code[entry];
  // Removes what an earlier, longer code left behind, as only out.count bytes are copied.
  std::memset(code.bytes, 0, sizeof code.bytes);
  std::memcpy(code.bytes, out.bytes, static_cast<size_t>(out.count));
  code.count = static_cast<int16_t>(out.count);
  code.kind = out.kind;
  code.digits = out.digits;
}
