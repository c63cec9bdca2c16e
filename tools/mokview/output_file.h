// One output file written so that a failure never costs the user a file: a regular file is
// written to a temporary file in the same folder and renamed over the name when complete; a
// device, a pipe or standard output ("-") is written in place and never removed. The name is
// reached as platform/safe_path.h walks it: a link, folder or file of another user in a folder
// that others may write is refused, with a message naming it.
#pragma once
#include <cstdio>
#include <string>

#include "platform/safe_path.h"

namespace mokview {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // abandons an output that was not committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `name` for writing ("-" is standard output). False with error() set when it cannot be
  // written: a folder, a file the user may not write, a folder that does not exist.
  bool open(const std::string& name);
  // The stream to write to; valid between open() and commit() or abandon().
  std::FILE* stream() const { return stream_; }
  // Flushes and closes the stream and, for a regular file, renames the temporary file over the
  // name. False with error() set when anything failed (the temporary file is then removed).
  bool commit();
  // Closes the stream; removes the temporary file, never the named file.
  void abandon();

  // "cannot write NAME: reason" after a failure; the first failure is kept.
  const std::string& error() const { return error_; }
  // Records a failure of a write to stream() (errno tells why).
  void fail();

 private:
  void fail_with(int errnum);

  std::string name_;    // as given, for messages
  WriteTarget target_;  // the folder and name of the file that is replaced (links resolved)
  std::string temp_;    // the temporary file in that folder, "" when written in place
  std::FILE* stream_ = nullptr;
  std::string error_;
};

// Regular files of the output are only ever named here; on SIGINT, SIGTERM or SIGHUP the
// temporary file being written is removed before the program ends by the signal. Call once at
// start-up, before any thread is started.
void install_output_cleanup();

// Marks standard output as lost (it was closed when the program started): writing "-" fails.
void set_standard_output_lost();

}  // namespace mokview
