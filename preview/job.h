// One run of a definition file for the preview: the engine in preview mode prints the job into a
// pipe, and the engine in check mode lists the findings, side by side, each in a child process
// that may run for a bounded time only.
#pragma once
#include <string>
#include <vector>

namespace preview {

struct JobLimits {
  int seconds = 5;                          // wall-clock time of each child
  size_t stream_bytes = 64u * 1024 * 1024;  // print stream kept; more stops the run
};

enum class JobEnd {
  kDone,         // the preview read the file to its end
  kEndedEarly,   // the run ended early (a file could not be read, an error ended it)
  kErrorMet,     // read to its end past an error at which a run stops to ask the operator
  kLineBudget,   // the preview read more lines than a job can need: a loop with no end
  kTimeLimit,    // a child ran out of time and was killed
  kStreamLimit,  // the print stream grew past its limit
  kNotStarted,   // the engine could not be started
};

struct JobOutput {
  JobEnd end = JobEnd::kNotStarted;
  std::string stream;              // the bytes the job printed
  std::vector<std::string> files;  // the definition, include and header files read
  std::string check_text;          // what mok --check FILE printed (UTF-8)
  bool check_finished = false;     // the check ran to its end
};

// Runs `engine` (mok_ovl) on `file` in preview mode and in check mode at once, in the current
// folder, with standard input, output and error of the children on /dev/null (the check's output
// excepted); a child still running after limits.seconds is killed.
JobOutput run_job(const std::string& engine, const std::string& file, const JobLimits& limits);

}  // namespace preview
