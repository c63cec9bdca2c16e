// The dot-matrix printer: interprets a print stream of the default printer codes and lays its
// text and graphics bands on sheets of paper, handing each finished sheet to a page sink.
//
// Geometry: a text cell is 16 dot columns wide (a double-byte character two cells, double width
// twice as wide), glyphs are 16 dot rows high, a graphics band is 16 dot rows high, ESC T counts
// dot rows. The start code (DC1) and the end code (ESC A) bring back the first state: a line
// spacing of 20 rows, no double width, bold or underline.
#pragma once
#include <vector>

#include "render/byte_source.h"
#include "render/glyph_map.h"
#include "render/page_image.h"
#include "render/page_sink.h"

namespace render {

// The paper the stream is printed on and whether text leaves ink.
struct PrinterSettings {
  int page_width = 2176;   // dots
  int page_height = 1320;  // dots
  bool draw_text = true;   // false: text moves the head but leaves no ink
  long max_pages = 1000;   // the rendering stops after this many sheets
};

// What went wrong in the stream; nothing here stops the rendering.
struct PrinterReport {
  long pages = 0;
  long unknown_escapes = 0;   // escape sequences not in the command set, skipped
  long unknown_controls = 0;  // control bytes not in the command set, skipped
  long bad_parameters = 0;    // ESC T or ESC I whose digits are not a number, skipped
  bool truncated = false;     // the input ended inside an escape sequence or graphics data
  long missing_columns = 0;   // graphics columns announced but not in the input
  bool clipped = false;       // ink beyond the right edge of the sheet was dropped
  bool page_limit = false;    // input was left unread after max_pages sheets
};

class Printer {
 public:
  static constexpr int kCellDots = 16;
  static constexpr int kDefaultLineSpacing = 20;

  // glyphs may be null: every character is then drawn as a box. glyphs and sink must outlive
  // the printer. One printer renders one stream; it is not shared between threads.
  Printer(const PrinterSettings& settings, GlyphMap* glyphs, PageSink* sink);

  // Prints the whole stream; false when the sink failed (the report tells the rest).
  bool run(ByteSource& in);
  const PrinterReport& report() const { return report_; }

 private:
  void reset_modes();
  void escape(ByteSource& in);
  void graphics(ByteSource& in);
  void character(unsigned code, int cells);
  void draw_glyph(const Glyph& g, int x, int cell_width);
  void draw_box(int x, int cell_width);
  void advance(int dots);
  void line_feed();
  bool emit_page();

  PrinterSettings settings_;
  GlyphMap* glyphs_;
  PageSink* sink_;
  PageImage page_;
  PrinterReport report_;
  std::vector<uint16_t> columns_;  // the graphics band being read
  long x_ = 0;                     // head position in dot columns
  int y_ = 0;                      // paper position in dot rows from the top of the sheet
  int line_spacing_ = kDefaultLineSpacing;
  bool double_width_ = false;
  bool bold_ = false;
  bool underline_ = false;
  bool used_ = false;  // something was printed on the current sheet, or the paper moved
  bool stop_ = false;  // the sink failed or the page limit was reached
  bool sink_failed_ = false;
};

}  // namespace render
