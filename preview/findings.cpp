// The check's output read line by line.
#include "preview/findings.h"

namespace preview {

namespace {

// The number of the first ":digits: " in the line, or 0.
long line_number(const std::string& line) {
  for (size_t colon = line.find(':'); colon != std::string::npos;
       colon = line.find(':', colon + 1)) {
    size_t i = colon + 1;
    long n = 0;
    // At most nine digits are taken, so n cannot overflow a 32-bit long; a tenth digit fails the
    // ':' test below.
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - colon <= 9) {
      n = n * 10 + (line[i] - '0');
      ++i;
    }
    // In "a:3:14: x" the 3 is passed over, as its colon is followed by '1' and not a space; the
    // next colon gives 14.
    if (i > colon + 1 && i < line.size() && line[i] == ':' &&
        (i + 1 == line.size() || line[i + 1] == ' '))
      return n;
  }
  return 0;
}

}  // namespace

std::vector<Finding> parse_findings(const std::string& check_output) {
  std::vector<Finding> findings;
  size_t start = 0;
  while (start < check_output.size()) {
    size_t end = check_output.find('\n', start);
    if (end == std::string::npos) end = check_output.size();
    std::string line = check_output.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) findings.push_back(Finding{line_number(line), line});
    // Without a final newline, end is the size, so start passes it and the loop ends.
    start = end + 1;
  }
  return findings;
}

}  // namespace preview
