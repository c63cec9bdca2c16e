// Shared pieces of the composition and page output tests: the work buffers, the defaults, a
// print port caught in a file, Shift-JIS literals and layout items set by hand.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/layout/used_items.h"
#include "engine/memory/page_sets.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_row.h"
#include "tests/unit/sjis_literal.h"

namespace print_test {

// UTF-8 text as the Shift-JIS bytes the engine works with.
inline std::string sjis(const char8_t* utf8) {
  // char8_t is a type of its own in C++20, so the u8 literal needs a cast before it can pass as
  // const char*. Reading any object's bytes through char is allowed.
  return utf8_to_sjis(reinterpret_cast<const char*>(utf8));
}

// A slot line of 409 bytes: spaces with `text` placed at `at`.
inline std::string slot_with(int at, const std::string& text) {
  // The result stays kLineSize long only while at + text.size() fits in the line; longer text
  // would make the string grow past it.
  std::string line(kLineSize, ' ');
  line.replace(static_cast<size_t>(at), text.size(), text);
  return line;
}

// Gives each test its own fields, layout, codes and page image by pointing the engine's global
// pointers at heap buffers, and puts the old pointers back afterwards. Tests describe a layout
// with item(), field() and code(), run the engine, then look at slot_line() for the image or at
// printed() for the bytes sent to the port.
class PrintState : public ::testing::Test {
 protected:
  void SetUp() override {
    // The values go in by position, so their order has to match the members of Saved.
    saved_ = {prn_data, l_def, printer_codes_state.p_code, prn_chr, prn_line};
    buffers_ = std::make_unique<Buffers>();
    std::memset(buffers_.get(), 0, sizeof(Buffers));
    // The pointers move before the resets and install_defaults() run, so whatever those write
    // through them lands in this fixture's buffers.
    fields_state.prn_data = buffers_->fields;
    label_format_state.l_def = buffers_->layout;
    printer_codes_state.p_code = buffers_->codes;
    compose_state.prn_chr = buffers_->chr;
    compose_state.prn_line = buffers_->image;
    reset_label_format_state();
    reset_page_sets_state();
    reset_compose_state();
    reset_symbol_row_state();
    reset_graphics_state();
    compose_hooks.row_full = print_label_row;
    install_defaults();
    layout_changed();
    std::memset(prn_line, ' ', sizeof buffers_->image);
    std::string pattern = (std::filesystem::temp_directory_path() / "mok_print_XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place. On failure dir_ stays empty, which TearDown takes as
    // nothing to remove.
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  void TearDown() override {
    messages_state.print_port.close();
    // buffers_ dies with the fixture, so the globals must stop pointing into it here.
    fields_state.prn_data = saved_.fields;
    label_format_state.l_def = saved_.layout;
    printer_codes_state.p_code = saved_.codes;
    compose_state.prn_chr = saved_.chr;
    compose_state.prn_line = saved_.image;
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  // The print port goes to a file of the scratch folder; printed() closes it and reads it back.
  void open_port() { ASSERT_TRUE(messages_state.print_port.open((dir_ + "/prn.out").c_str())); }
  std::string printed() {
    // Closing comes before reading, so the file is complete; a test that prints more afterwards
    // has to call open_port() again.
    messages_state.print_port.close();
    std::ifstream in(dir_ + "/prn.out", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  LayoutItem& item(int line, int slot, int type, int field, int column) {
    LayoutItem& it = l_def[line].item[slot];
    it.type = static_cast<int16_t>(type);
    it.field = static_cast<int16_t>(field);
    it.column = static_cast<int16_t>(column);
    // The count only grows: slot 3 on an empty line makes it 4, so slots 0 to 2 count as well.
    // Changes made later through the returned reference come after layout_changed().
    if (l_def[line].count <= slot) l_def[line].count = static_cast<int16_t>(slot + 1);
    layout_changed();
    return it;
  }
  // A page format key and the copies selector, as the definition file would set them.
  void page_key(int key, int value) {
    page_format_state.page_format[key] = static_cast<int16_t>(value);
  }
  void copies(int selector) { label_format_state.copies_selector = static_cast<int16_t>(selector); }
  void field(int n, const std::string& text) {
    // Fields are numbered from 1: field(1, "AB") fills prn_data[0] with two letters and zeros.
    // Text must be shorter than kFieldSize to keep a terminator.
    std::memset(prn_data[n - 1], 0, kFieldSize);
    std::memcpy(prn_data[n - 1], text.data(), text.size());
  }
  void code(int entry, const std::string& bytes, int kind = 0, int digits = 0) {
    PrinterCode& c = printer_codes_state.p_code[entry];
    std::memset(c.bytes, 0, sizeof c.bytes);
    std::memcpy(c.bytes, bytes.data(), bytes.size());
    // The length is stored apart from the bytes, so a code may contain zero bytes. It must fit in
    // c.bytes.
    c.count = static_cast<int16_t>(bytes.size());
    c.kind = static_cast<CodeKind>(kind);
    c.digits = static_cast<int16_t>(digits);
  }
  std::string slot_line(int line, int slot) const {
    return std::string(prn_line[line][slot], kLineSize);
  }

  struct Buffers {
    char fields[kFieldCount][kFieldSize];
    LayoutLine layout[kLayoutLines];
    PrinterCode codes[kCodeEntries];
    char chr[kLayoutLines][kLayoutSlots][kLineSize];
    char image[kLayoutLines][kLayoutSlots][kLineSize];
  };
  struct Saved {
    char (*fields)[kFieldSize];
    LayoutLine* layout;
    PrinterCode* codes;
    char (*chr)[kLayoutSlots][kLineSize];
    char (*image)[kLayoutSlots][kLineSize];
  };
  std::unique_ptr<Buffers> buffers_;
  Saved saved_{};
  std::string dir_;
};

}  // namespace print_test
