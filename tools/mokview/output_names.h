// The names of mokview's output files and streams.
#pragma once
#include <string>

#include "tools/mokview/option_types.h"

namespace mokview {

// The format an output name's extension names (.pdf, .png, .pbm or .pnm, any letter case);
// false when it names none.
bool format_of_name(const std::string& name, Format* format);

// The file extension of a format, without the dot.
const char* format_extension(Format format);

// The output name when none is given: the input's file name, its extension replaced.
std::string default_output(const std::string& input, Format format);

// The file of sheet `page` (from 1) of PNG or PBM output: "-N" before the extension, which is
// added when missing ("sheet.png" -> "sheet-2.png", "sheet" -> "sheet-2.png").
std::string page_file_name(const std::string& output, Format format, long page);

// Whether every sheet goes into the one output, one after another: standard output, or a
// device or pipe named by the output (only PDF and PBM can be written so).
bool sheets_in_one_stream(const Options& options);

}  // namespace mokview
