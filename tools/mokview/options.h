// The command line of mokview.
#pragma once
#include <string>
#include <vector>

#include "tools/mokview/option_types.h"

namespace mokview {

enum class Action { kRun, kHelp, kVersion, kUsageError };

// Reads the arguments after the program name (getopt_long, GNU style: options and the file in
// any order, "--" ends the options, long names whole, never abbreviated); on a usage error
// *message tells why. Not for two threads at once (getopt's state is global).
Action parse_options(const std::vector<std::string>& args, Options* options, std::string* message);

// The sheet size in dots.
int page_width_dots(const Options& options);
int page_height_dots(const Options& options);

// The text of --help and of --version, each ending with a line end.
extern const char kUsage[];
extern const char kVersion[];

}  // namespace mokview
