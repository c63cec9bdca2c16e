// Printer codes as they go out on the print port: an entry's code bytes, then its parameter.
#pragma once
#include <cstdint>

#include "engine/layout/printer_codes.h"

// What page output changes as it prints graphics; the printer code table and the page format
// stay as the definition file left them.
struct GraphicsState {
  int16_t columns = 0;  // dot columns of the current graphics band (グラフモード='s parameter)
  int16_t line_feed = 16;  // feed in dots after a graphics band (the graphics line feed's)
  // The graphics line feed code: the line pitch entry as it was at the last band of a barcode,
  // while the printer code table has not been cleared or refilled since; before that, the
  // table's own entry.
  bool feed_copied = false;
  uint32_t feed_generation = 0;
  PrinterCode feed_code{};
};
extern GraphicsState graphics_state;
// Every member as a new run finds it: no band printed yet.
void reset_graphics_state();
// The code sent as the graphics line feed entry (see GraphicsState).
inline const PrinterCode& graphic_feed_code() {
  if (graphics_state.feed_copied && graphics_state.feed_generation == printer_codes_generation())
    return graphics_state.feed_code;
  return printer_codes_state.p_code[kCodeGraphicFeed];
}
// The graphics line feed code becomes a copy of the line pitch entry, as before every band of a
// barcode.
inline void copy_line_pitch_to_graphic_feed() {
  graphics_state.feed_code = printer_codes_state.p_code[kCodeLinePitch];
  graphics_state.feed_copied = true;
  graphics_state.feed_generation = printer_codes_generation();
}

// Sends the code bytes of p_code[entry] to the print port, then its parameter when it has one;
// the graphics line feed entry sends graphic_feed_code().
void send_printer_code(int entry);
// The parameter of the line pitch, character spacing or graphics entry (the graphics line feed
// uses the line pitch's form), as the entry's kind says. Other entries send nothing.
void send_code_parameter(int entry);
