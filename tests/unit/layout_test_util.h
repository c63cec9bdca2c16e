// Shared pieces of the layout tests: Shift-JIS literals and a fixture owning the work buffers.
#pragma once
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

#include "engine/driver/messages.h"
#include "engine/driver/reader.h"
#include "engine/driver/startup.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"

// UTF-8 text as the Shift-JIS bytes the engine works with.
inline std::string sj(const std::string& utf8) {
  std::string in(utf8);
  std::string out(in.size() * 2 + 1, '\0');
  iconv_t cd = iconv_open("CP932", "UTF-8");
  char* src = in.data();
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  EXPECT_NE(r, static_cast<size_t>(-1)) << "not convertible";
  out.resize(out.size() - dst_left);
  return out;
}

class LayoutState : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {prn_data, l_def, label_def, p_code, pfl};
    reset();
  }
  // Every buffer cleared and the defaults installed, as at the start of a run.
  void reset() {
    std::memset(&buffers_, 0, sizeof buffers_);
    prn_data = buffers_.fields;
    l_def = buffers_.layout;
    label_def = buffers_.lines;
    p_code = buffers_.codes;
    pfl = buffers_.files;
    section = 0;
    ports_fixed = 0;
    install_defaults();
    reset_label_format();
  }
  void TearDown() override {
    prn_data = saved_.fields;
    l_def = saved_.layout;
    label_def = saved_.lines;
    p_code = saved_.codes;
    pfl = saved_.files;
    ports_fixed = 0;
    section = 0;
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
