#include "engine/layout/printer_codes.h"

#include "texts.h"

PrinterCode* p_code;
const char* const kCodeKeyTexts[kCodeKeys] = {
    texts::kCodeStart,       texts::kCodeLinePitch,   texts::kCodeCharSpacing,
    texts::kCodeWideOn,      texts::kCodeWideOff,     texts::kCodeBoldOn,
    texts::kCodeBoldOff,     texts::kCodeUnderlineOn, texts::kCodeUnderlineOff,
    texts::kCodeQuadOn,      texts::kCodeQuadOff,     texts::kCodeReducedOn,
    texts::kCodeReducedOff,  texts::kCodeGraphics,    texts::kCodeEnd,
};

void install_printer_code_defaults() {}
int printer_code_line(char*) { return 0; }
void parse_printer_code(int, const char*) {}
