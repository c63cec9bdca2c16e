#include "render/printer.h"

#include <algorithm>
#include <cstdint>

#include "render/sjis.h"

namespace render {

namespace {

constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr int kFf = 12;
constexpr int kDoubleOn = 14;   // SO
constexpr int kDoubleOff = 15;  // SI
constexpr int kStart = 17;      // DC1, the start code of a job
constexpr int kEsc = 27;
constexpr int kUnderlineRow = 16;     // the row just below the 16-row glyphs
constexpr long kFarRight = 1L << 30;  // the head never goes further

// Reads a graphics data byte: the stream carries each byte 10 as 13, 10.
int data_byte(ByteSource& in) {
  const int b = in.get();
  if (b == kCr && in.peek() == kLf) return in.get();
  return b;
}

// Reads `count` parameter bytes as a decimal number; false when they are not all digits (a
// leading minus is taken: the caller rejects negative values). *end is set at the input's end.
bool read_number(ByteSource& in, int count, long* value, bool* end) {
  long v = 0;
  bool ok = true;
  bool negative = false;
  for (int i = 0; i < count; ++i) {
    const int c = in.get();
    if (c < 0) {
      *end = true;
      return false;
    }
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
    } else if (c == '-' && i == 0) {
      negative = true;
    } else {
      ok = false;
    }
  }
  *value = negative ? -v : v;
  return ok;
}

// The 8 dots of a byte, each made `scale` (1, 2 or 4) dots wide, in the low 8 x scale bits.
struct SpreadTables {
  uint16_t two[256];
  uint32_t four[256];
  constexpr SpreadTables() : two(), four() {
    for (unsigned b = 0; b < 256; ++b) {
      for (unsigned i = 0; i < 8; ++i) {
        if (b & (1u << i)) {
          two[b] = static_cast<uint16_t>(two[b] | 3u << (2 * i));
          four[b] |= 0xFu << (4 * i);
        }
      }
    }
  }
};
constexpr SpreadTables kSpread;

uint64_t spread(unsigned byte, int scale) {
  return scale == 1 ? byte : scale == 2 ? kSpread.two[byte] : kSpread.four[byte];
}

}  // namespace

Printer::Printer(const PrinterSettings& settings, GlyphMap* glyphs, PageSink* sink)
    : settings_(settings), glyphs_(glyphs), sink_(sink) {
  page_.reset(settings_.page_width, std::max(settings_.page_height, PageImage::kSpillRows));
}

void Printer::reset_modes() {
  line_spacing_ = kDefaultLineSpacing;
  double_width_ = false;
  bold_ = false;
  underline_ = false;
}

bool Printer::run(ByteSource& in) {
  while (!stop_) {
    const int b = in.get();
    if (b < 0) break;
    switch (b) {
      case kCr:
        x_ = 0;
        break;
      case kLf:
        line_feed();
        break;
      case kFf:
        emit_page();
        break;
      case kDoubleOn:
        double_width_ = true;
        break;
      case kDoubleOff:
        double_width_ = false;
        break;
      case kStart:
        reset_modes();
        break;
      case kEsc:
        escape(in);
        break;
      default:
        if (b < 0x20 || b == 0x7F) {
          ++report_.unknown_controls;
        } else if (is_lead_byte(static_cast<unsigned char>(b))) {
          const int t = in.peek();
          if (t >= 0 && is_trail_byte(static_cast<unsigned char>(t))) {
            in.get();
            character(static_cast<unsigned>(b) << 8 | static_cast<unsigned>(t), 2);
          } else {
            character(static_cast<unsigned>(b), 1);  // a lone lead byte: a box
          }
        } else {
          character(static_cast<unsigned>(b), 1);
        }
        break;
    }
  }
  if (stop_ && !sink_failed_ && in.peek() >= 0) report_.page_limit = true;
  if (!stop_ && (used_ || page_.has_ink() || page_.strip_used())) emit_page();
  // Ink that ran over the bottom edge of the last sheet.
  if (!stop_ && page_.has_ink()) emit_page();
  return !sink_failed_;
}

void Printer::escape(ByteSource& in) {
  const int c = in.peek();
  if (c < 0) {
    report_.truncated = true;
    return;
  }
  if (c < 0x20) {
    // Not a command: the control byte after ESC keeps its own meaning.
    ++report_.unknown_escapes;
    return;
  }
  in.get();
  bool end = false;
  long value = 0;
  switch (c) {
    case 'T':
      if (read_number(in, 2, &value, &end) && value >= 0) {
        line_spacing_ = static_cast<int>(value);
      } else if (end) {
        report_.truncated = true;
      } else {
        ++report_.bad_parameters;
      }
      break;
    case 'I':
      graphics(in);
      break;
    case '!':
      bold_ = true;
      break;
    case '"':
      bold_ = false;
      break;
    case 'X':
      underline_ = true;
      break;
    case 'Y':
      underline_ = false;
      break;
    case 'A':
      reset_modes();
      break;
    default:
      ++report_.unknown_escapes;
      break;
  }
}

void Printer::graphics(ByteSource& in) {
  long columns = 0;
  bool end = false;
  if (!read_number(in, 4, &columns, &end)) {
    if (end) {
      report_.truncated = true;
    } else {
      ++report_.bad_parameters;
    }
    return;
  }
  if (columns < 0) {
    ++report_.bad_parameters;
    return;
  }
  used_ = true;
  // The band is read whole, then drawn eight columns at a time.
  columns_.clear();
  bool cut_short = false;
  for (long i = 0; i < columns; ++i) {
    const int lo = data_byte(in);
    const int hi = lo < 0 ? -1 : data_byte(in);
    if (hi < 0) {
      report_.truncated = true;
      report_.missing_columns += columns - i;
      cut_short = true;
      break;
    }
    columns_.push_back(static_cast<uint16_t>(lo | hi << 8));
  }
  const long inside = std::clamp(page_.width() - x_, 0L, static_cast<long>(columns_.size()));
  for (size_t i = static_cast<size_t>(inside); i < columns_.size(); ++i) {
    if (columns_[i] != 0) report_.clipped = true;
  }
  page_.set_columns(x_, y_, columns_.data(), static_cast<size_t>(inside));
  if (cut_short) return;
  advance(static_cast<int>(std::min(columns, kFarRight)));
}

void Printer::advance(int dots) {
  x_ = std::min(x_ + dots, kFarRight);
}

void Printer::character(unsigned code, int cells) {
  const int cell_width = kCellDots * cells * (double_width_ ? 2 : 1);
  const long x = x_;
  advance(cell_width);
  used_ = true;
  if (!settings_.draw_text) return;
  const bool blank = code == 0x20 || code == 0x8140;
  if (blank && !underline_) return;
  if (x >= page_.width()) {
    report_.clipped = true;
    return;
  }
  if (x + cell_width > page_.width()) report_.clipped = true;
  const int xi = static_cast<int>(x);
  if (!blank) {
    const Glyph* g = glyphs_ != nullptr ? glyphs_->find(code) : nullptr;
    if (g != nullptr) {
      draw_glyph(*g, xi, cell_width);
    } else {
      draw_box(xi, cell_width);
    }
  }
  if (underline_) page_.set_span(xi, xi + cell_width, y_ + kUnderlineRow);
}

void Printer::draw_glyph(const Glyph& g, int x, int cell_width) {
  // A glyph dot is two dots across (four in double width), as 8x16 glyphs fill 16-dot cells; a
  // glyph narrower than its cell is centred in it, one too wide for that is squeezed.
  const int scale = std::min(double_width_ ? 4 : 2, std::max(1, cell_width / g.width));
  const int left = x + std::max(0, (cell_width - g.width * scale) / 2);
  for (int r = 0; r < 16; ++r) {
    const unsigned bits = g.rows[r];
    if (bits == 0) continue;
    // The row's dots, the leftmost in the top bit: at most 16 x 4 = 64 of them.
    uint64_t hi = spread(bits >> 8, scale) << (64 - 8 * scale);
    hi |= spread(bits & 0xFF, scale) << (64 - 16 * scale);
    // Bold: struck again one dot to the right; the 65th dot goes into the low word.
    const uint64_t lo = bold_ ? (hi & 1) << 63 : 0;
    if (bold_) hi |= hi >> 1;
    page_.set_pattern(left, y_ + r, hi, lo);
  }
}

void Printer::draw_box(int x, int cell_width) {
  // The outline of a box inside the cell: rows 1 to 14, two dots in from each side.
  const int x0 = x + 2;
  const int x1 = x + cell_width - 2;
  page_.set_span(x0, x1, y_ + 1);
  page_.set_span(x0, x1, y_ + 14);
  for (int r = 2; r < 14; ++r) {
    page_.set(x0, y_ + r);
    page_.set(x1 - 1, y_ + r);
  }
}

void Printer::line_feed() {
  y_ += line_spacing_;
  used_ = true;
  // Continuous paper: print that passes the bottom edge goes on on the next sheet.
  while (y_ >= page_.height() && !stop_) {
    const int y = y_ - page_.height();
    const long x = x_;
    emit_page();
    y_ = y;
    x_ = x;
    used_ = y_ > 0;
  }
}

bool Printer::emit_page() {
  if (stop_) return false;
  page_.set_advanced(std::min(y_, page_.height()));
  if (!sink_->put_page(page_)) {
    sink_failed_ = true;
    stop_ = true;
    return false;
  }
  ++report_.pages;
  page_.next_sheet();
  x_ = 0;
  y_ = 0;
  used_ = false;
  if (settings_.max_pages > 0 && report_.pages >= settings_.max_pages) stop_ = true;
  return true;
}

}  // namespace render
