// End-to-end harness: runs the real programs in a scratch folder.
//
// Definition files are written in UTF-8 and stored as Shift-JIS with CR LF line ends. Expected
// bytes are written in a readable notation (see sj()).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

struct RunResult {
  int exit_code = -1;   // the program's exit status; 128 + signal when it was killed
  std::string console;  // everything written to standard output (C locale: raw Shift-JIS)
  std::string errors;   // standard error
};

// Bytes from the readable notation: the text is UTF-8 and becomes Shift-JIS (CP932); braces give
// control bytes: {ESC} {CR} {LF} {CRLF} {BEL} {FF} {TAB} {BS} {NUL} {SP}, {xHH} one byte in hex,
// {N*xHH} N times that byte, and {{ a literal "{".
std::string sj(const std::string& notation);
inline std::string sj(const char8_t* notation) {
  return sj(reinterpret_cast<const char*>(notation));
}

// Bytes shown readably, for failure messages: printable ASCII as is, other bytes as {xHH} (CP932
// characters as their UTF-8 text when they convert).
std::string show(const std::string& bytes);

// UTF-8 to Shift-JIS and back (whole text; fails the test when it does not convert).
std::string to_sjis(const std::string& utf8);
inline std::string to_sjis(const char8_t* utf8) {
  return to_sjis(reinterpret_cast<const char*>(utf8));
}
std::string from_sjis(const std::string& sjis);

class Scratch {
 public:
  Scratch();   // a new empty folder under the temporary directory
  ~Scratch();  // removed, unless MOK_KEEP_SCRATCH is set
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // UTF-8 text, lines ending in "\n": stored as Shift-JIS with CR LF line ends.
  void write_def(const std::string& name, const std::string& utf8_text);
  void write_def(const std::string& name, const char8_t* utf8_text) {
    write_def(name, std::string(reinterpret_cast<const char*>(utf8_text)));
  }
  // Stored exactly as given.
  void write_raw(const std::string& name, const std::string& bytes);
  std::string read(const std::string& name) const;  // raw bytes; empty when missing
  bool exists(const std::string& name) const;
  std::vector<std::string> files() const;  // names in the folder, sorted

  // Runs the launcher `mok` in the folder with the arguments. Standard input holds `keys` and then
  // ends. The environment: PATH, HOME, LC_ALL=C, MOK_PRINTER=<folder>/prn.out, MOK_EMS_PAGES when
  // the test process has it, plus `env` (a value of "" removes the variable). A run that takes
  // longer than 20 s is killed and fails the test.
  RunResult run(const std::vector<std::string>& args, const std::string& keys = "",
                const std::map<std::string, std::string>& env = {});
  // The same for the engine mok_ovl, started directly.
  RunResult run_engine(const std::vector<std::string>& args, const std::string& keys = "",
                       const std::map<std::string, std::string>& env = {});
  // Any program (absolute path, or found on PATH) run the same way.
  RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                        const std::string& keys = "",
                        const std::map<std::string, std::string>& env = {});

  // What the printer received (MOK_PRINTER is the file prn.out, opened for appending).
  std::string printer() const { return read("prn.out"); }

 private:
  std::string dir_;
};

// What a shell command writes on its standard output (empty when it cannot be started).
std::string command_output(const std::string& command);

std::string build_dir();   // where mok, mok_ovl and mokview are
std::string source_dir();  // the repository

// Compares bytes and shows both readably when they differ.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(show(actual), show(expected))
#define ASSERT_BYTES(actual, expected) ASSERT_EQ(show(actual), show(expected))
