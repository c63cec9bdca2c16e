// Page format settings: the page keys and their defaults.
#pragma once
#include <cstdint>

#include "engine/common.h"

enum PageKey {
  kLinePitch = 0,      // １行=
  kCharSpacing = 1,    // 文字間=
  kHeadFeed = 2,       // 頭送り=
  kLeftMargin = 3,     // 左空き=
  kAcross = 4,         // 横枚数=
  kDown = 5,           // 縦枚数=
  kLabelWidth = 6,     // ラベル横幅=
  kLabelLines = 7,     // ラベル行数=
  kLabelRight = 8,     // ラベル右=
  kLabelBelow = 9,     // ラベル下=
  kPageFeed = 10,      // ページ送り=
  kQuoteCut = 11,      // 括弧カット=
  kTabWidth = 12,      // ＴＡＢ=
  kHeaderKey = 13,     // ヘッダ=
  kPortKey = 14,       // ポート=
  kErrorPortKey = 15,  // エラーポート=
  // The start values of the graphics parameters; page output keeps the parameters themselves.
  kGraphicColumns = 16,
  kGraphicLineFeed = 17,
};
constexpr int kPageKeyCount = 16;
constexpr int kPageFormatSize = 18;

struct PageFormatState {
  int16_t page_format[kPageFormatSize];  // the page keys, in the order of PageKey
  char header_name[kNameSize];
};
extern PageFormatState page_format_state;
// Puts every member back as a new run finds it: zeros (install_page_format_defaults then gives the
// keys their defaults).
void reset_page_format_state();

struct PageKeyInfo {
  const char* key;   // Shift-JIS
  const char* unit;  // Shift-JIS, empty for the name keys
};
extern const PageKeyInfo kPageKeys[kPageKeyCount];

// A line of a /PAGE_FORMAT section: trims it and sets the setting of the key it starts with (the
// port names only when no /P or /E fixed them). Result 0.
int page_key_line(char* line);
// page_format and header_name back to their defaults.
void install_page_format_defaults();
