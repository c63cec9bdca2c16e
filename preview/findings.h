// The findings of a check as the page lists them.
#pragma once
#include <string>
#include <vector>

namespace preview {

struct Finding {
  long line = 0;     // the line number the check named; 0 when the text names none
  std::string text;  // the line the check printed, exactly, without its line end
};

// Splits what mok --check printed into its lines; each "FILE:LINE: text" gives LINE, where FILE
// is the first part that is followed by ":digits: ".
std::vector<Finding> parse_findings(const std::string& check_output);

}  // namespace preview
