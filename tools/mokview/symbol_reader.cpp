/*
 * Reads the symbols in one region of ink with up to three decoders, a later one running only while
 * the result is still empty. The region is first redrawn as a grey image with square pixels and a
 * white margin, which zbar and libdmtx scan; the customer barcode reader measures bars on the
 * sheet's own dots instead. All of them append to one vector, and the text from zbar and libdmtx
 * is brought to UTF-8 on the way.
 */
#include "tools/mokview/symbol_reader.h"

#include <dmtx.h>
#include <iconv.h>
#include <zbar.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tools/mokview/customer_reader.h"

namespace mokview {

namespace {

using namespace zbar;  // zbar.h keeps its C interface in this namespace under C++

constexpr int kMargin = 24;       // white dots around the region: the decoders need a quiet zone
constexpr int kScaleAcross = 2;   // pixels per dot column
constexpr int kScaleDownNum = 8;  // pixels per dot row: 8/3 (120 rows an inch against 160)
constexpr int kScaleDownDen = 3;
constexpr int kDmtxMilliseconds = 3000;
constexpr char kEciShiftJis = 20;

// The region with its margin as a grey image of square pixels: 0 ink, 255 paper.
struct Grey {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

Grey square_image(const render::PageImage& sheet, const InkRegion& r) {
  Grey g;
  const int x0 = r.x0 - kMargin;
  const int y0 = r.y0 - kMargin;
  const int w = r.x1 - r.x0 + 2 * kMargin;
  const int h = r.y1 - r.y0 + 2 * kMargin;
  g.width = w * kScaleAcross;
  // A region 30 dots high is 78 with both margins and becomes 78 * 8 / 3 = 208 pixel rows.
  g.height = h * kScaleDownNum / kScaleDownDen;
  g.pixels.assign(static_cast<size_t>(g.width) * g.height, 255);
  for (int py = 0; py < g.height; ++py) {
    // Finds the dot row under a pixel row: 8 pixel rows cover 3 dot rows, so py 0 to 2 show the
    // first, 3 to 5 the second, 6 and 7 the third.
    const int y = y0 + py * kScaleDownDen / kScaleDownNum;
    unsigned char* out = g.pixels.data() + static_cast<size_t>(py) * g.width;
    if (y < r.y0 || y >= r.y1) continue;  // the margin stays white: no part of a neighbour
    // Only the region's own columns are copied, which keeps the side margins white as well.
    for (int x = kMargin; x < w - kMargin; ++x) {
      if (!sheet.get(x0 + x, y)) continue;
      for (int k = 0; k < kScaleAcross; ++k) out[x * kScaleAcross + k] = 0;
    }
  }
  return g;
}

bool valid_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte calls for: 0xE3 calls for 2.
    const size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    // Refuses lead bytes from 0xF8 up, a continuation byte where a character should start, and a
    // character cut off by the end of the string.
    if ((c >= 0x80 && (c & 0xF8) == 0xF8) || (c & 0xC0) == 0x80 || i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n + 1;
  }
  return true;
}

// Bytes that are not UTF-8 are read as Shift-JIS (CP932), the character set of the system.
std::string as_utf8(const std::string& bytes) {
  if (valid_utf8(bytes)) return bytes;
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;
  // Three bytes out for each byte in are enough: a one-byte half-width katakana takes three in
  // UTF-8, and so does a two-byte kanji.
  std::string out(bytes.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* to = out.data();
  size_t out_left = out.size();
  while (in_left > 0) {
    // iconv() advances both pointers past what it has converted. Any result but -1 means the input
    // is used up; after an error, the byte it stopped at becomes a question mark and conversion
    // resumes at the next one.
    if (iconv(cd, &in, &in_left, &to, &out_left) != static_cast<size_t>(-1)) break;
    if (out_left == 0) break;
    *to++ = '?';  // a byte of no character
    --out_left;
    ++in;
    --in_left;
  }
  iconv_close(cd);
  // Cuts off the part of the buffer that was not written.
  out.resize(out.size() - out_left);
  return out;
}

std::string shown_gs(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == 0x1D) {
      out += "<GS>";
    } else {
      out += c;
    }
  }
  return out;
}

std::string zbar_name(zbar_symbol_t* symbol) {
  switch (zbar_symbol_get_type(symbol)) {
    case ZBAR_EAN13:
      return "EAN-13";
    case ZBAR_EAN8:
      return "EAN-8";
    case ZBAR_CODABAR:
      return "Codabar";
    case ZBAR_CODE39:
      return "Code39";
    case ZBAR_CODE128:
      // zbar gives both kinds the type Code 128; only the GS1 modifier bit tells them apart.
      return (zbar_symbol_get_modifiers(symbol) & (1 << ZBAR_MOD_GS1)) != 0 ? "GS1-128" : "Code128";
    case ZBAR_I25:
      return "ITF";
    case ZBAR_QRCODE:
      return "QR";
    default:
      return zbar_get_symbol_name(zbar_symbol_get_type(symbol));
  }
}

void read_zbar(const Grey& g, std::vector<SymbolRead>* out) {
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
  // The system prints Interleaved 2 of 5 as ITF-14 only: shorter readings are stray ones inside
  // a 2-D symbol. Short Codabar values are read.
  zbar_image_scanner_set_config(scanner, ZBAR_I25, ZBAR_CFG_MIN_LEN, 14);
  zbar_image_scanner_set_config(scanner, ZBAR_CODABAR, ZBAR_CFG_MIN_LEN, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(g.width), static_cast<unsigned>(g.height));
  // The image borrows the pixels: without a cleanup handler zbar does not free them, and g must
  // outlive the image.
  zbar_image_set_data(image, g.pixels.data(), g.pixels.size(), nullptr);
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr;
         s = zbar_symbol_next(s)) {
      zbar_symbol_t* symbol = const_cast<zbar_symbol_t*>(s);
      // Built with the length, so that a zero byte inside the data does not end the text.
      const std::string data(zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
      out->push_back({zbar_name(symbol), shown_gs(as_utf8(data))});
    }
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
}

void read_dmtx(const Grey& g, std::vector<SymbolRead>* out) {
  // libdmtx wants a pointer to writable pixels and g is const. The copy must live until the image
  // is destroyed.
  std::vector<unsigned char> pixels = g.pixels;
  DmtxImage* image = dmtxImageCreate(pixels.data(), g.width, g.height, DmtxPack8bppK);
  if (image == nullptr) return;
  dmtxImageSetProp(image, DmtxPropImageFlip, DmtxFlipNone);
  DmtxDecode* decode = dmtxDecodeCreate(image, 1);
  if (decode != nullptr) {
    // One deadline for the whole region, shared by all the searches below, not a fresh allowance
    // for each symbol.
    DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), kDmtxMilliseconds);
    for (;;) {
      DmtxRegion* region = dmtxRegionFindNext(decode, &timeout);
      if (region == nullptr) break;
      DmtxMessage* message = dmtxDecodeMatrixRegion(decode, region, DmtxUndefined);
      // A region that looks like a symbol but does not decode gives no message; the search goes on
      // to the next.
      if (message != nullptr) {
        std::string data(reinterpret_cast<const char*>(message->output),
                         static_cast<size_t>(message->outputIdx));
        // libdmtx gives an ECI as its number in one byte: 20 (Shift-JIS) before the value.
        if (data.size() > 1 && data[0] == kEciShiftJis) data.erase(0, 1);
        out->push_back({"DataMatrix", as_utf8(data)});
        dmtxMessageDestroy(&message);
      }
      dmtxRegionDestroy(&region);
    }
    dmtxDecodeDestroy(&decode);
  }
  dmtxImageDestroy(&image);
}

// The bars of a four-state symbol: runs of inked dot columns, each classed by the thirds of the
// region's height it reaches.
void read_customer(const render::PageImage& sheet, const InkRegion& r,
                   std::vector<SymbolRead>* out) {
  const int h = r.y1 - r.y0;
  // Below three rows a third of the height is 0, and no bar could count as high.
  if (h < 3) return;
  std::vector<BarState> bars;
  int x = r.x0;
  // Stops once there is one bar too many, which is enough for the count check after the loop to
  // refuse the region.
  while (x < r.x1 && bars.size() <= kCustomerBars) {
    auto column_ink = [&](int cx, int* top, int* bottom) {
      bool any = false;
      for (int y = r.y0; y < r.y1; ++y) {
        if (!sheet.get(cx, y)) continue;
        if (!any) *top = y;
        *bottom = y;
        any = true;
      }
      return any;
    };
    int top = 0, bottom = 0;
    if (!column_ink(x, &top, &bottom)) {
      ++x;
      continue;
    }
    int t = 0, b = 0;
    // Joins neighbouring inked columns into one bar and keeps its highest and lowest dot over all
    // of them.
    while (x < r.x1 && column_ink(x, &t, &b)) {
      top = std::min(top, t);
      bottom = std::max(bottom, b);
      ++x;
    }
    // With y0 100 and h 24, a bar is high if it starts above row 108 and low if it reaches row
    // 116: one from 100 to 115 is an ascender, one from 108 to 115 a tracker.
    const bool high = top < r.y0 + h / 3;
    const bool low = bottom >= r.y0 + 2 * h / 3;
    bars.push_back(high && low ? BarState::kFull
                   : high      ? BarState::kAscender
                   : low       ? BarState::kDescender
                               : BarState::kTracker);
  }
  // Any other number of bars means that this is not a customer barcode, and nothing is added.
  if (static_cast<int>(bars.size()) != kCustomerBars) return;
  CustomerReading reading{};
  const char* why = nullptr;
  if (read_customer_bars(bars.data(), static_cast<int>(bars.size()), &reading, &why))
    out->push_back({"Customer", std::string(reading.text, static_cast<size_t>(reading.length))});
}

}  // namespace

std::vector<SymbolRead> read_region(const render::PageImage& sheet, const InkRegion& region) {
  std::vector<SymbolRead> found;
  const Grey g = square_image(sheet, region);
  read_zbar(g, &found);
  if (found.empty()) read_customer(sheet, region, &found);
  // This search can use its full three seconds on a region that holds no symbol, a wait that an
  // earlier find saves.
  if (found.empty()) read_dmtx(g, &found);
  return found;
}

}  // namespace mokview
