// The check of data records.
#include "engine/driver/check/records.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common.h"
#include "engine/driver/check/findings.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/print/barcode/barcode.h"
#include "engine/print/barcode/ean.h"
#include "engine/print/barcode/modules.h"
#include "text/textops.h"

namespace check {

namespace {

// Tests the fields of one record against the layout in use. check_record splits a line into
// prn_data, and check_record_fields then reads prn_data together with label_format_state and
// l_def, so all three must be filled before it runs. Each barcode item with a value goes to
// jan_problem or character_problem, which work on a copy and return the first problem as text, or
// an empty string. An item thus gives one finding at most.
bool is_digits(const std::string& text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// A JAN value as the bars take it: groups of bytes at or above "0", each 8 or 13 digits.
std::string jan_problem(int type, const char* field) {
  char value[kLineSize];
  cut_copy(value, sizeof value, field);
  if (type == kItemEan13) {
    // The length is capped at 13, so 13 here means 13 or more.
    size_t length = strnlen(value, 13);
    if (length >= 12) {
      char check = ean13_check_digit(value);
      // Reported only if all 13 are digits; other characters are left to the group loop below.
      if (length >= 13 && value[12] != check && is_digits(std::string(value, 13))) {
        return std::string("check digit ") + value[12] + " is wrong: printed with " + check;
      }
      // Twelve digits are completed: 490123456789 gets a 4 as its 13th. Only then is a terminator
      // needed; a longer value keeps its tail for the group loop.
      value[12] = check;
      if (length == 12) value[13] = 0;
    }
  }
  std::string group;
  for (const char* p = value;; ++p) {
    // Letters also lie at or above "0" and join a group, which is why is_digits is asked later. A
    // blank or hyphen ends it.
    if (*p != 0 && static_cast<unsigned char>(*p) >= '0') {
      group.push_back(*p);
      continue;
    }
    if (!group.empty()) {
      size_t n = group.size();
      if (n != 8 && n != 13) {
        return "a group of " + number(static_cast<long>(n)) + " characters (" +
               (type == kItemEan13 ? "12 or 13" : "8") +
               " digits make a symbol): printed as stripes";
      }
      if (!is_digits(group)) return "characters other than digits: the bars mean nothing";
      if (n == 8) {
        // For 49123450 the first seven digits give 6, so the final 0 is reported.
        const char check = ean8_check_digit(group.c_str());
        if (check != group[7]) {
          return std::string("check digit ") + group[7] + " is wrong (it is " + check +
                 "): scanners refuse the symbol";
        }
      }
      group.clear();
    }
    // Tested after the group is judged, because the terminator also ends the last group.
    if (*p == 0) break;
  }
  return "";
}

// Code 39 and Codabar: the characters the symbology has, as the value is framed and prepared.
std::string character_problem(int type, const char* field) {
  char value[kLineSize + 2];
  const char* frame = type == kItemCode39 ? "*" : "a";
  // The precision leaves room for both frame characters and the terminator, so a long field is cut
  // and the closing frame always fits.
  std::snprintf(value, sizeof value, "%s%.*s%s", frame, kLineSize - 3, field, frame);
  if (type == kItemCode39) upper_first_word(value);
  const char* known = barcode_characters(type == kItemCode39 ? kBarcodeCode39 : kBarcodeCodabar);
  const char* drawn_as = type == kItemCode39 ? "9" : "0";
  // Starts behind the opening frame and stops at the closing one: of "*AB*" only A and B are
  // looked up.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value) + 1; p[1] != 0; ++p) {
    if (type == kItemCodabar && *p <= ' ') continue;  // blanks part Codabar groups
    if (is_lead_byte(*p) && p[1] != 0) {
      return std::string("\"") + std::string(reinterpret_cast<const char*>(p), 2) +
             "\" is no character of the symbology: drawn as " + drawn_as;
    }
    // An index of 0 means the character is not in the set.
    if (*p != 0 && char_index(known, static_cast<char>(*p)) == 0) {
      return std::string("\"") + static_cast<char>(*p) +
             "\" is no character of the symbology: drawn as " + drawn_as;
    }
  }
  return "";
}

}  // namespace

void check_record(const char* line) {
  split_fields(line, prn_data);
  check_record_fields();
}

void check_record_fields() {
  // Selectors count from 1; 0 or one past the last field means there is no count field to test.
  if (label_format_state.copies_selector > 0 && label_format_state.copies_selector <= kFieldCount) {
    const char* count = prn_data[label_format_state.copies_selector - 1];
    if (!has_digits(count)) {
      report_here("copy count " + quoted(count) + " (field " +
                  number(label_format_state.copies_selector) +
                  ") is not a number: read as 0, the record is not printed");
    }
  }
  for (int row = 0; row < kLayoutLines; ++row) {
    for (int slot = 0; slot < kLayoutSlots; ++slot) {
      const LayoutItem& item = l_def[row].item[slot];
      // Relies on the order of the item types: EAN types up to kItemEan13 go to jan_problem, those
      // after it up to kItemCode39 to character_problem, which treats all but Code 39 as Codabar.
      // A type added in between would be checked that way too.
      if (item.type < kItemEan8 || item.type > kItemCode39) continue;
      if (item.role == 1 || item.role == 3) continue;  // a copy on an upper line of the barcode
      if (item.field < 1 || item.field > kFieldCount) continue;
      const char* value = prn_data[item.field - 1];
      // An empty field is passed over without a finding.
      if (value[0] == 0) continue;
      std::string problem = item.type <= kItemEan13 ? jan_problem(item.type, value)
                                                    : character_problem(item.type, value);
      if (problem.empty()) continue;
      report_here(std::string(kItemWords[item.type - 1]) + " value " + quoted(value) + " (field " +
                  number(item.field) + "): " + problem);
    }
  }
}

}  // namespace check
