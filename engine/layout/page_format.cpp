#include "engine/layout/page_format.h"

#include "texts.h"

int16_t page_format[kPageFormatSize];
char header_name[81];

const PageKeyInfo kPageKeys[kPageKeyCount] = {
    {texts::kKeyLinePitch, texts::kUnitDot},   {texts::kKeyCharSpacing, texts::kUnitDot},
    {texts::kKeyHeadFeed, texts::kUnitLine},   {texts::kKeyLeftMargin, texts::kUnitChar},
    {texts::kKeyAcross, texts::kUnitSheet},    {texts::kKeyDown, texts::kUnitSheet},
    {texts::kKeyLabelWidth, texts::kUnitChar}, {texts::kKeyLabelLines, texts::kUnitLine},
    {texts::kKeyLabelRight, texts::kUnitChar}, {texts::kKeyLabelBelow, texts::kUnitLine},
    {texts::kKeyPageFeed, texts::kUnitFlag},   {texts::kKeyQuoteCut, texts::kUnitFlag},
    {texts::kKeyTab, texts::kUnitChar},        {texts::kKeyHeader, ""},
    {texts::kKeyPort, ""},                     {texts::kKeyErrorPort, ""},
};

int page_key_line(char*) { return 0; }
int handle_section_line(char*) { return 0; }
void install_defaults() {}
