// The values of mokview's options as text: numbers, pairs, format names.
#pragma once
#include <string>

#include "tools/mokview/option_types.h"

namespace mokview {

// "AxB" (or "AXB") as two finite numbers, or, when single_allowed, "A" for both. False when the
// text is not one; *a may then be set already.
bool read_pair(const std::string& text, bool single_allowed, double* a, double* b);

// A finite decimal number, such as "3" or "2.5".
bool read_decimal(const std::string& text, double* value);

// A format's name: pdf, png, pbm or pnm (the same as pbm), in lower case only.
bool read_format(const std::string& text, Format* format);

// A whole decimal number (a sign allowed) that fits a long.
bool read_integer(const std::string& text, long* value);

// The text with A to Z in lower case; every other byte unchanged.
std::string lower_ascii(std::string text);

}  // namespace mokview
