// A scratch folder for script cases: SHOW, a program that prints its arguments in brackets, lies
// on the PATH. The reader upper-cases the first word of every line, so programs are named in
// upper case.
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/expected.h"
#include "tests/e2e/harness.h"

struct ScriptCase {
  const char* name;
  const char* def;
  const char* keys;
  const char* console;  // expected, in the notation of sj()
  int exit_code;
};

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    s.write_raw("SHOW", "#!/bin/sh\necho \"[$*]\"\n");
    ::chmod(s.path("SHOW").c_str(), 0755);
    const char* path = std::getenv("PATH");
    env["PATH"] = s.dir() + ":" + (path ? path : "/usr/bin:/bin");
  }

  // Runs the launcher on A.DEF holding `def`, with the options `args` (default /M).
  RunResult run_def(const std::string& def, const std::string& keys = "",
                    std::vector<std::string> args = {"/M"}) {
    s.write_def("A.DEF", def);
    args.push_back("A.DEF");
    return s.run(args, keys, env);
  }

  // Each case in turn, in the same folder, with /M.
  void run_cases(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
      SCOPED_TRACE(c.name);
      RunResult r = run_def(c.def, c.keys);
      EXPECT_BYTES(r.console, sj(c.console));
      EXPECT_EQ(r.exit_code, c.exit_code);
    }
  }

  Scratch s;
  std::map<std::string, std::string> env;
};
