// The check of the values of the libzint symbol items.
#include "engine/driver/check/symbols.h"

#include <cstring>
#include <string>

#include "engine/driver/check/findings.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/print/barcode/families.h"
#include "engine/print/page/symbol_fit.h"

namespace check {

namespace {

SymbolModules modules;  // the symbol being checked

// Why the value's symbol is left out of a label, or nullptr: the rightmost label of a row is
// placed too, since a symbol that fits the first label may still pass the paper's edge there.
const char* symbol_problem(const LayoutItem& item, const char* value) {
  const SymbolFamily& family = *symbol_family(item.type);
  const int length = static_cast<int>(strnlen(value, kFieldSize - 1));
  const char* why = nullptr;
  if (family.encode(value, length, &modules, &why) != SymbolResult::kDrawn)
    return why != nullptr ? why : "symbol encoder failed";
  SymbolPlace place{};
  const int across = page_format_state.page_format[kAcross];
  const int last = across > 1 ? (across < kFieldCount ? across : kFieldCount) - 1 : 0;
  for (int label : {0, last}) {
    why = place_symbol(item, modules, label, &place);
    if (why != nullptr) return why;
  }
  return nullptr;
}

}  // namespace

void check_record_symbols(const char* line) {
  bool split = false;
  for (int row = 0; row < kLayoutLines; ++row) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      const LayoutItem& item = l_def[row].item[slot];
      const SymbolFamily* family = symbol_family(item.type);
      if (family == nullptr || !family->whole_value) continue;
      if (item.role == kRoleBars || item.role == kRoleBarsOverText) continue;  // an upper line
      if (item.field < 1 || item.field > kFieldCount) continue;
      if (!split) {
        split_fields(line, prn_data);
        split = true;
      }
      const char* value = prn_data[item.field - 1];
      if (value[0] == 0) continue;
      const char* why = symbol_problem(item, value);
      if (why == nullptr) continue;
      report_here(std::string(item_word(item.type)) + " value " + quoted(value) + " (field " +
                  number(item.field) + "): " + why + ": the label is printed without it");
    }
  }
}

}  // namespace check
