// mok --check: the engine is run once, directly; no hand-off file is read, written or removed.
#include "launcher/check_run.h"

#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/process.h"
#include "shared/launch.h"

int run_check(const char* engine, int argc, char** argv) {
  if (engine == nullptr || engine[0] == 0) return 127;
  std::vector<std::string> words = {engine, kLaunchMarker, kCheckOption};
  for (int i = 2; i < argc; ++i) words.emplace_back(argv[i]);
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  console_flush_all();
  int status = run_program(engine, args.data());
  if (status < 0) return 127;
  if (WIFSIGNALED(status)) return 1;
  return WEXITSTATUS(status);
}
