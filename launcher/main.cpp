// mok: runs the engine, runs each program that the engine hands over, starts the engine again
// with the line it left, and ends with the engine's result.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/check_run.h"
#include "platform/console.h"
#include "platform/dosname.h"
#include "platform/locale_names.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/textstream.h"
#include "shared/launch.h"
#include "text/decimal.h"
#include "text/sjis.h"
#include "texts.h"

namespace {

constexpr int kLineSize = 256;         // a hand-off line: up to 255 bytes
constexpr size_t kLongestLine = 4096;  // a re-invocation line read whole, within reason
constexpr char kEngineName[] = "mok_ovl";

bool is_blank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool names_engine(const std::string& word) {
  std::string upper;
  for (char c : word) upper += upper_ascii(c);
  return upper == "MOK_OVL" || upper == "MOK_OVL.EXE";
}

// The engine beside the launcher's own executable, else on PATH.
std::string engine_path() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = 0;
    std::string dir(self);
    size_t slash = dir.rfind('/');
    if (slash != std::string::npos) {
      std::string beside = dir.substr(0, slash + 1) + kEngineName;
      if (!find_on_path(beside.c_str()).empty()) return beside;
    }
  }
  return find_on_path(kEngineName);
}

enum class EngineRun { kRan, kKilled, kNotStarted };

// Runs the engine command line as words, without a shell.
EngineRun run_engine(const std::string& command_line) {
  std::vector<std::string> words = split_words(command_line);
  if (words.empty()) return EngineRun::kRan;  // the interpreter runs an empty line as nothing
  if (!names_engine(words[0])) return EngineRun::kNotStarted;
  std::string path = engine_path();
  if (path.empty()) return EngineRun::kNotStarted;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  console_flush_all();
  terminal_restore();
  int status = run_program(path.c_str(), argv.data());
  if (status < 0) return EngineRun::kNotStarted;
  return WIFSIGNALED(status) ? EngineRun::kKilled : EngineRun::kRan;
}

// The first line of a hand-off file without its line end, up to 255 bytes; false when nothing can
// be read. A re-invocation line is read whole, since a long list of definition files must not
// lose its last names.
bool read_first_line(TextReader& reader, std::string& line, bool whole = false) {
  char buffer[kLineSize];
  line.clear();
  for (;;) {
    int n = reader.read_line(buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
    if (!whole || buffer[n - 1] == '\n' || line.size() >= kLongestLine) break;
  }
  reader.close();
  if (line.empty()) return false;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return true;
}

bool file_exists(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  console_init();
  if (argc > 1 && std::strcmp(argv[1], kCheckOption) == 0) {
    return run_check(engine_path().c_str(), argc, argv);
  }
  std::string command_line = std::string(kEngineName) + " " + kLaunchMarker;
  for (int i = 1; i < argc; ++i) {
    command_line += ' ';
    command_line += word_from_locale(argv[i]);  // typed in the locale's codeset
  }

  bool killed = false;
  for (;;) {
    dos_remove(kHandoffProgram);
    dos_remove(kHandoffRestart);
    dos_remove(kHandoffError);

    EngineRun run = run_engine(command_line);
    if (run == EngineRun::kNotStarted) console_printf(texts::kCannotRun, command_line.c_str());
    if (run == EngineRun::kKilled) {
      // No normal end was reached: nothing it left is taken.
      killed = true;
      break;
    }

    if (!file_exists(kHandoffProgram)) break;
    TextReader program;
    std::string line;
    // Only a file of this user that no one else can change is run.
    if (!program.open_owned(kHandoffProgram) || !read_first_line(program, line)) {
      console_printf(texts::kCannotReadFile, kHandoffProgram);
      break;
    }
    if (run_command_line(line.c_str()) != 0) console_printf(texts::kCannotRun, line.c_str());

    TextReader restart;
    if (!restart.open(kHandoffRestart) || !read_first_line(restart, command_line, true)) {
      console_printf(texts::kCannotReadFile, kHandoffRestart);
      break;
    }
  }

  dos_remove(kHandoffProgram);
  dos_remove(kHandoffRestart);
  int exit_code = 0;
  TextReader error;
  std::string line;
  if (error.open(kHandoffError) && read_first_line(error, line))
    exit_code = decimal32(line.c_str());
  dos_remove(kHandoffError);
  if (killed) exit_code = 1;
  console_flush_all();
  return exit_code;
}
