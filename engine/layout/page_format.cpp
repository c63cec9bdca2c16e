// Page format settings, the dispatch of section lines and the installation of the defaults.
#include "engine/layout/page_format.h"

#include <cstring>

#include "engine/common.h"
#include "engine/diagnostics.h"
#include "engine/driver/messages.h"
#include "engine/driver/reader.h"
#include "engine/driver/sections.h"
#include "engine/driver/startup.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/script/textops.h"
#include "texts.h"

int16_t page_format[kPageFormatSize];
char header_name[81];

const PageKeyInfo kPageKeys[kPageKeyCount] = {
    {texts::kKeyLinePitch, texts::kUnitDot},
    {texts::kKeyCharSpacing, texts::kUnitDot},
    {texts::kKeyHeadFeed, texts::kUnitLine},
    {texts::kKeyLeftMargin, texts::kUnitChar},
    {texts::kKeyAcross, texts::kUnitSheet},
    {texts::kKeyDown, texts::kUnitSheet},
    {texts::kKeyLabelWidth, texts::kUnitChar},
    {texts::kKeyLabelLines, texts::kUnitLine},
    {texts::kKeyLabelRight, texts::kUnitChar},
    {texts::kKeyLabelBelow, texts::kUnitLine},
    {texts::kKeyPageFeed, texts::kUnitFlag},
    {texts::kKeyQuoteCut, texts::kUnitFlag},
    {texts::kKeyTab, texts::kUnitChar},
    {texts::kKeyHeader, ""},
    {texts::kKeyPort, ""},
    {texts::kKeyErrorPort, ""},
};

namespace {

constexpr int kLineLimit = 408;
constexpr int kNameLimit = 80;

constexpr int16_t kPageDefaults[kPageFormatSize] = {20, 0, 0, 0, 4, 6, 33, 8, 2,
                                                    3,  1, 1, 8, 0, 0, 0,  0, 16};

void set_name(char* name, const char* value) {
  cut_copy(name, kNameLimit + 1, value);
}

}  // namespace

int page_key_line(char* line) {
  trim_line(line, kLineLimit, false);
  bool known = false;
  for (int key = 0; key < kPageKeyCount; ++key) {
    size_t length = std::strlen(kPageKeys[key].key);
    if (std::strncmp(line, kPageKeys[key].key, length) != 0) continue;
    const char* value = line + length;
    known = true;
    diagnose(Problem::kPageValue, value, key);
    if (key <= kTabWidth) {
      page_format[key] = decimal16(value);
    } else if (key == kHeaderKey) {
      set_name(header_name, value);
    } else if (!ports_fixed) {
      set_name(key == kPortKey ? print_port_name : error_port_name, value);
    }
  }
  if (!known && line[0] != 0) diagnose(Problem::kPageKeyUnknown, line);
  return kGoOn;
}

int handle_section_line(char* line) {
  switch (section) {
    case kSectionPageFormat:
      return page_key_line(line);
    case kSectionLabelFormat:
      return store_label_line(line);
    case kSectionPrinterCode:
      return printer_code_line(line);
    case kSectionPrintData:
      return data_line(line);
    case kSectionPrintMsg:
      return print_msg_line(line);
    case kSectionEcho:
      return echo_line(line);
    default:
      return kGoOn;
  }
}

void install_defaults() {
  std::memcpy(page_format, kPageDefaults, sizeof page_format);
  std::strcpy(header_name, "NON");
  std::strcpy(print_port_name, "PRN");
  std::strcpy(error_port_name, "CON");
  std::strcpy(echo_port_name, "CON");
  if (pfl != nullptr) pfl[0][0] = 0;
  start_label[0] = 0;
  print_file_name[0] = 0;
  install_printer_code_defaults();
}
