// mokview's option parser: the input split at NUL bytes into the arguments after the program
// name. A command line that parses must give a sheet within the limits and usable output names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/mokview/options.h"
#include "tools/mokview/output_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  mokview::Options options;
  std::string message;
  const mokview::Action action = mokview::parse_options(args, &options, &message);
  if (action == mokview::Action::kUsageError && message.empty()) std::abort();
  if (action != mokview::Action::kRun) return 0;
  const int w = mokview::page_width_dots(options);
  const int h = mokview::page_height_dots(options);
  if (w < 32 || h < 32 || w > 30000 || h > 30000) std::abort();
  const std::string out = options.output.empty()
                              ? mokview::default_output(options.input, options.format)
                              : options.output;
  if (out.empty()) std::abort();
  const std::string sheet = mokview::page_file_name(out, options.format, 2);
  if (sheet.find("-2.") == std::string::npos) std::abort();
  return 0;
}
