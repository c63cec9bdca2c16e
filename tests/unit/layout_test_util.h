// Shared pieces of the layout tests: Shift-JIS literals and a fixture owning the work buffers.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/driver/reader.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "tests/unit/sjis_literal.h"

// UTF-8 text as the Shift-JIS bytes the engine works with.
inline std::string sj(const std::string& utf8) {
  return utf8_to_sjis(utf8);
}

class LayoutState : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {prn_data, l_def, label_format_state.label_def, printer_codes_state.p_code,
              startup_state.pfl};
    reset();
  }
  // Every buffer cleared and the defaults installed, as at the start of a run.
  void reset() {
    std::memset(&buffers_, 0, sizeof buffers_);
    fields_state.prn_data = buffers_.fields;
    label_format_state.l_def = buffers_.layout;
    label_format_state.label_def = buffers_.lines;
    printer_codes_state.p_code = buffers_.codes;
    startup_state.pfl = buffers_.files;
    reset_reader_state();
    messages_state.ports_fixed = 0;
    install_defaults();
    reset_label_format_state();
  }
  void TearDown() override {
    fields_state.prn_data = saved_.fields;
    label_format_state.l_def = saved_.layout;
    label_format_state.label_def = saved_.lines;
    printer_codes_state.p_code = saved_.codes;
    startup_state.pfl = saved_.files;
    messages_state.ports_fixed = 0;
    reset_reader_state();
  }

  struct Buffers {
    char fields[kFieldCount][kFieldSize];
    LayoutLine layout[kLayoutLines];
    char lines[kLabelDefLines][kLineSize];
    PrinterCode codes[kCodeEntries];
    char files[kFileListSize][kNameSize];
  };
  struct Saved {
    char (*fields)[kFieldSize];
    LayoutLine* layout;
    char (*lines)[kLineSize];
    PrinterCode* codes;
    char (*files)[kNameSize];
  };
  static inline Buffers buffers_;
  Saved saved_{};
};
