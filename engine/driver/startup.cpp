// Engine start-up: the work buffers, the wiring, the defaults and every module's reset.
#include "engine/driver/startup.h"

#include <cstdlib>
#include <cstring>

#include "engine/common.h"
#include "engine/driver/arguments.h"
#include "engine/driver/handoff.h"
#include "engine/driver/print_sink.h"
#include "engine/driver/reader.h"
#include "engine/driver/reader_state.h"
#include "engine/driver/serial_section.h"
#include "engine/io/diagnostics.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/item_words.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/layout/used_items.h"
#include "engine/memory/page_sets.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_dots.h"
#include "engine/print/page/symbol_faults.h"
#include "engine/print/page/symbol_row.h"
#include "engine/script/commands.h"
#include "engine/script/conditions.h"
#include "engine/script/variables.h"
#include "text/decimal.h"
#include "texts.h"

namespace {

constexpr size_t kPflBytes = kFileListSize * kNameSize;
constexpr size_t kPrnDataBytes = kFieldCount * kFieldSize;
constexpr size_t kPageImageBytes = kLayoutLines * kLayoutSlots * kLineSize;
constexpr size_t kLDefBytes = kLayoutLines * sizeof(LayoutLine);
constexpr size_t kPCodeBytes = kCodeEntries * sizeof(PrinterCode);
constexpr size_t kEbBytes = kVariableCount * kVariableSize;
constexpr size_t kLbBytes = kLabelCount * sizeof(LabelEntry);
constexpr size_t kLabelDefBytes = kLabelDefLines * kLineSize;

static_assert(kPflBytes == 810 && kPrnDataBytes == 12270 && kPageImageBytes == 61350);
static_assert(kLDefBytes == 9360 && kPCodeBytes == 520 && kEbBytes == 20480);
static_assert(kLbBytes == 22528 && kLabelDefBytes == 61350);  // 64-bit label offsets

// A page set holds prn_line or label_def: that memory is not known clear.
bool buffers_in_page_sets = false;

// One reservation in the order of the nine; false when it is the one made to fail.
bool may_reserve() {
  ++startup_state.reservation_count;
  return startup_state.reservation_count != startup_state.failing_reservation;
}

// Room for the nine buffers, each from a cache line: static zeros whose pages stay untouched until
// a run writes them, so a short run neither clears nor faults in memory it never uses.
constexpr size_t kRoomBytes = 9 * 64 + kPflBytes + kPrnDataBytes + 2 * kPageImageBytes +
                              kLDefBytes + kPCodeBytes + kEbBytes + kLbBytes + kLabelDefBytes;
alignas(64) unsigned char room[kRoomBytes];
size_t room_used = 0;

void* take_room(size_t bytes) {
  void* block = room + room_used;
  room_used += (bytes + 63) / 64 * 64;
  return block;
}

void* reserve_plain(size_t bytes) {
  return may_reserve() ? take_room(bytes) : nullptr;
}

int out_of_memory(const char* name) {
  report_errorf(texts::kLessMemory, name);
  return kEndRun;
}

// prn_line in page set 0, label_def in page set 1, or plain memory when the set cannot be had.
void* reserve_in_page_set(int set, size_t bytes) {
  if (!may_reserve()) return nullptr;
  if (open_page_set(set) == 0 && page_sets_state.page_frame != nullptr) {
    buffers_in_page_sets = true;
    return page_sets_state.page_frame;
  }
  return take_room(bytes);
}

void clear_buffers() {
  std::memset(startup_state.pfl, 0, kPflBytes);
  std::memset(prn_data, 0, kPrnDataBytes);
  std::memset(prn_chr, 0, kPageImageBytes);
  std::memset(l_def, 0, kLDefBytes);
  layout_changed();
  std::memset(printer_codes_state.p_code, 0, kPCodeBytes);
  std::memset(variables_state.eb, 0, kEbBytes);
  std::memset(labels_state.lb, 0, kLbBytes);
  select_page_set(0);
  std::memset(prn_line, 0, kPageImageBytes);
  select_page_set(1);
  std::memset(label_format_state.label_def, 0, kLabelDefBytes);
  label_lines_cleared();
  select_page_set(0);
}

}  // namespace

void reset_run_state() {
  reset_conditions_state();
  reset_compose_state();
  reset_label_format_state();
}

namespace {

// OPTION reads its words as arguments, filling the file list after the file being read.
int option_arguments(int count, char** words) {
  return parse_arguments(count, words, 1, startup_state.current_file_index + 1);
}

}  // namespace

int reserve_work_buffers() {
  if (startup_state.reserved) return kGoOn;
  const char* fail = std::getenv("MOK_TEST_FAIL_RESERVE");
  startup_state.failing_reservation = fail != nullptr ? decimal32(fail) : 0;
  startup_state.reservation_count = 0;
  room_used = 0;
  struct Plain {
    const char* name;
    size_t bytes;
  };
  const Plain plain[] = {
      {"pfl", kPflBytes},    {"prn_data", kPrnDataBytes}, {"prn_chr", kPageImageBytes},
      {"l_def", kLDefBytes}, {"p_code", kPCodeBytes},     {"eb", kEbBytes},
      {"lb", kLbBytes}};
  void* memory[7];
  for (int i = 0; i < 7; ++i) {
    memory[i] = reserve_plain(plain[i].bytes);
    if (memory[i] == nullptr) return out_of_memory(plain[i].name);
  }
  startup_state.pfl = static_cast<char(*)[kNameSize]>(memory[0]);
  fields_state.prn_data = static_cast<char(*)[kFieldSize]>(memory[1]);
  compose_state.prn_chr = static_cast<char(*)[kLayoutSlots][kLineSize]>(memory[2]);
  label_format_state.l_def = static_cast<LayoutLine*>(memory[3]);
  printer_codes_state.p_code = static_cast<PrinterCode*>(memory[4]);
  variables_state.eb = static_cast<char(*)[kVariableSize]>(memory[5]);
  labels_state.lb = static_cast<LabelEntry*>(memory[6]);
  void* image = reserve_in_page_set(0, kPageImageBytes);
  if (image == nullptr) return out_of_memory("prn_line");
  compose_state.prn_line = static_cast<char(*)[kLayoutSlots][kLineSize]>(image);
  void* lines = reserve_in_page_set(1, kLabelDefBytes);
  if (lines == nullptr) return out_of_memory("label_def");
  label_format_state.label_def = static_cast<char(*)[kLineSize]>(lines);
  startup_state.reserved = true;
  // The room is zeros until a run writes it; clearing it again would only touch every page.
  if (buffers_in_page_sets) {
    clear_buffers();
  } else {
    label_lines_cleared();  // so the first reset clears none of the stored lines
  }
  return kGoOn;
}

void wire_engine() {
  reader_state.read_nested = read_definition_file;
  fields_state.record_ready = compose_labels;
  compose_hooks.row_full = print_label_row;
  commands_state.script_hooks.option = option_arguments;
  commands_state.script_hooks.hand_off = write_handoff;
}

void reset_engine_state() {
  wire_engine();
  install_read_sink(print_sink());
  reset_messages_state();
  reserve_work_buffers();
  if (startup_state.reserved) clear_buffers();
  reset_startup_state();
  reset_fields_state();
  reset_page_format_state();
  reset_printer_codes_state();
  reset_variables_state();
  reset_reader_state();
  reset_commands_state();
  reset_symbol_row_state();
  reset_symbol_dots_state();
  reset_symbol_fault_state();
  reset_graphics_state();
  reset_item_words_state();
  reset_serial_section_state();
  reset_run_state();
  install_defaults();
}

void install_defaults() {
  install_page_format_defaults();
  install_port_defaults();
  if (startup_state.pfl != nullptr) startup_state.pfl[0][0] = 0;
  labels_state.start_label[0] = 0;
  reader_state.print_file_name[0] = 0;
  install_printer_code_defaults();
}
