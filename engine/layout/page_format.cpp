// Page format settings: the page keys and their defaults.
#include "engine/layout/page_format.h"

#include <cstring>

#include "engine/common.h"
#include "engine/io/diagnostics.h"
#include "engine/io/messages.h"
#include "platform/file_names.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

// Keeps the page settings as an array indexed by key number plus a header name, filled from fixed
// defaults or from section lines. page_key_line matches a line against kPageKeys and, by the
// number of the key, sends the value to page_format, header_name or the port names in
// messages_state. The port names live outside this state, so neither the reset nor the defaults
// here touch them.
PageFormatState page_format_state;

// A row's index is its PageKey number and, up to kTabWidth, its place in page_format, so rows and
// enum must change together.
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

// Places 13 to 15 belong to the name keys and hold 0; the last two, 0 and 16, have no key.
constexpr int16_t kPageDefaults[kPageFormatSize] = {20, 0, 0, 0, 4, 6, 33, 8, 2,
                                                    3,  1, 1, 8, 0, 0, 0,  0, 16};

void set_name(char* name, const char* value) {
  store_name(name, kNameLimit + 1, value);
}

}  // namespace

int page_key_line(char* line) {
  trim_line(line, kTrimLimit, false);
  bool known = false;
  for (int key = 0; key < kPageKeyCount; ++key) {
    size_t length = std::strlen(kPageKeys[key].key);
    if (std::strncmp(line, kPageKeys[key].key, length) != 0) continue;
    const char* value = line + length;
    // Set before the value is stored, so that a port line dropped under ports_fixed is not
    // reported as unknown.
    known = true;
    diagnose(Problem::kPageValue, value, key);
    if (key <= kTabWidth) {
      page_format_state.page_format[key] = decimal16(value);
    } else if (key == kHeaderKey) {
      set_name(page_format_state.header_name, value);
    } else if (!messages_state.ports_fixed) {
      set_name(key == kPortKey ? messages_state.print_port_name : messages_state.error_port_name,
               value);
    }
  }
  if (!known && line[0] != 0) diagnose(Problem::kPageKeyUnknown, line);
  return kGoOn;
}

void reset_page_format_state() {
  page_format_state = PageFormatState{};
}

void install_page_format_defaults() {
  std::memcpy(page_format_state.page_format, kPageDefaults, sizeof page_format_state.page_format);
  std::strcpy(page_format_state.header_name, "NON");
}
