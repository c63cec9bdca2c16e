/*
 * Encodes values through libzint, whose entry points are looked up at run time on first use. A
 * request's fields are set on a fresh zint symbol, the library encodes into it, and its modules
 * are copied one by one, shifted by the quiet zone, into the caller's SymbolModules. A failure
 * gives a result code and a static text instead. The zint symbol is destroyed on both paths.
 */
#include "engine/print/barcode/zint_symbol.h"

#include <dlfcn.h>
#include <zint.h>

#include <cstring>

namespace {

// libzint is loaded when the first symbol of its families is encoded, not at start-up: a job
// without such an item (the usual one-record job among them) does not pay for loading it and
// the libraries it needs (libpng, zlib).
struct ZintCalls {
  zint_symbol* (*create)();
  int (*encode)(zint_symbol*, const unsigned char*, int);
  void (*destroy)(zint_symbol*);
};

ZintCalls load_zint() {
  ZintCalls calls{};
  void* library = dlopen(MOK_ZINT_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return calls;
  calls.create = reinterpret_cast<zint_symbol* (*)()>(dlsym(library, "ZBarcode_Create"));
  calls.encode = reinterpret_cast<int (*)(zint_symbol*, const unsigned char*, int)>(
      dlsym(library, "ZBarcode_Encode"));
  calls.destroy = reinterpret_cast<void (*)(zint_symbol*)>(dlsym(library, "ZBarcode_Delete"));
  // All three or none: a single missing entry point clears the others, so zint_calls need test
  // only create.
  if (calls.create == nullptr || calls.encode == nullptr || calls.destroy == nullptr) calls = {};
  return calls;
}

// The calls of libzint, or nullptr when it cannot be loaded; loaded once, safe from any thread.
const ZintCalls* zint_calls() {
  // A failed load is kept as well, so later calls return nullptr without trying again.
  static const ZintCalls calls = load_zint();
  return calls.create != nullptr ? &calls : nullptr;
}

// Ignores zint's message, which lives in the symbol that zint_encode destroys before returning;
// the literals outlive it.
const char* general_reason(int code, const char*) {
  switch (code) {
    case ZINT_ERROR_TOO_LONG:
      return "value too long for the symbology";
    case ZINT_ERROR_INVALID_DATA:
      return "character the symbology cannot encode";
    case ZINT_ERROR_INVALID_CHECK:
      return "wrong check digit";
    case ZINT_ERROR_NONCOMPLIANT:
      return "value not valid for the symbology";
    case ZINT_ERROR_MEMORY:
      return "out of memory";
    default:
      return "symbol encoder failed";
  }
}

// zint keeps a row's modules 8 a byte, the leftmost in the least significant bit.
bool zint_module(const zint_symbol* symbol, int row, int column) {
  return (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

void set_module(SymbolModules* out, int row, int column) {
  // The bit order is mirrored: column 10 is bit 2 of byte 1 in zint's row, but mask 0x20 of byte 1
  // here.
  out->bits[row][column >> 3] |= static_cast<unsigned char>(0x80 >> (column & 7));
}

}  // namespace

SymbolResult zint_encode(const ZintRequest& request, const char* value, int length,
                         SymbolModules* out, const char** why) {
  const ZintCalls* zint = zint_calls();
  if (zint == nullptr) {
    *why = "libzint (" MOK_ZINT_SONAME ") cannot be loaded";
    return SymbolResult::kRefused;
  }
  zint_symbol* symbol = zint->create();
  if (symbol == nullptr) {
    *why = "out of memory";
    return SymbolResult::kRefused;
  }
  symbol->symbology = request.symbology;
  symbol->input_mode = request.input_mode;
  symbol->eci = request.eci;
  symbol->option_1 = request.option_1;
  symbol->option_3 = request.option_3;
  if (request.fail_on_warning) symbol->warn_level = WARN_FAIL_ALL;

  // zint reads a length of 0 or less as "up to the terminator", so an empty value is turned down
  // before the call.
  int code = length > 0
                 ? zint->encode(symbol, reinterpret_cast<const unsigned char*>(value), length)
                 : ZINT_ERROR_INVALID_DATA;
  SymbolResult result = SymbolResult::kDrawn;
  // Codes below ZINT_ERROR are warnings that still leave a symbol to draw, unless warn_level made
  // them errors.
  if (code >= ZINT_ERROR) {
    ZintExplain explain = request.explain != nullptr ? request.explain : general_reason;
    *why = length > 0 ? explain(code, symbol->errtxt) : "empty value";
    result = code == ZINT_ERROR_TOO_LONG ? SymbolResult::kTooBig : SymbolResult::kRefused;
  } else {
    const int margin_rows = request.shape == SymbolShape::kMatrix ? request.quiet : 0;
    const int columns = symbol->width + 2 * request.quiet;
    const int rows = symbol->rows + 2 * margin_rows;
    // Tested before anything is written, as bits has a fixed size. A 177-module matrix with a
    // quiet zone of 4 gives 185 rows, within the 200.
    if (columns > kSymbolMaxColumns || rows > kSymbolMaxRows) {
      *why = "symbol too big";
      result = SymbolResult::kTooBig;
    } else {
      out->shape = request.shape;
      out->columns = columns;
      out->rows = rows;
      // set_module only turns bits on, so the rows in use, margins included, must start at 0; rows
      // below them keep their old bytes.
      std::memset(out->bits, 0, sizeof out->bits[0] * rows);
      for (int r = 0; r < symbol->rows; ++r) {
        for (int c = 0; c < symbol->width; ++c) {
          if (zint_module(symbol, r, c)) set_module(out, r + margin_rows, c + request.quiet);
        }
      }
    }
  }
  zint->destroy(symbol);
  return result;
}
