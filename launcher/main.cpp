// mok: runs the engine, runs each program that the engine hands over, starts the engine again
// with the line it left, and ends with the engine's result.
#include <signal.h>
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
#include "launcher/handoff_read.h"
#include "launcher/info.h"
#include "launcher/preview_start.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/folder_lock.h"
#include "platform/private_file.h"
#include "platform/process.h"
#include "platform/run_identity.h"
#include "platform/shell.h"
#include "platform/signal_forward.h"
#include "platform/std_descriptors.h"
#include "platform/terminal_state.h"
#include "platform/textstream.h"
#include "shared/launch.h"
#include "text/decimal.h"
#include "text/sjis.h"
#include "texts.h"

namespace {

constexpr char kEngineName[] = "mok_ovl";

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

// Runs the engine command line as words, without a shell; `status` gets its exit status.
EngineRun run_engine(const std::string& command_line, int& status) {
  status = 0;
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
  // The engine sees closed standard descriptors as this run was given them.
  // The engine dies with the launcher: a launcher killed outright leaves no engine printing on.
  int wait_status = run_program(path.c_str(), argv.data(), true, true);
  if (wait_status < 0) return EngineRun::kNotStarted;
  if (WIFSIGNALED(wait_status)) return EngineRun::kKilled;
  status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1;
  return EngineRun::kRan;
}

bool file_exists(const char* name) {
  struct stat st;
  return lstat(name, &st) == 0;
}

// Takes the folder for this run; false (after the message naming the holder) when another
// process has it.
bool take_folder(FolderLock& lock) {
  lock = lock_current_folder();
  if (lock != FolderLock::kBusy) return true;
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) std::strcpy(folder, ".");
  std::string program;
  int holder = folder_lock_holder(program);
  // A holder that is gone (its programs keep the lock) has no program name to show.
  if (holder > 0 && !program.empty()) {
    console_printf(texts::kFolderInUseBy, folder, holder, program.c_str());
  } else {
    console_printf(texts::kFolderInUse, folder);
  }
  return false;
}

// Hand-off files that a run left when it was killed: found at start, they belong to no run that
// is still going (the folder was free, or the run they name is gone), so they are removed, with a
// notice for the ones an engine would read, and never read. Files of the run that started this
// launcher (a program of it, in the same folder) stay.
void remove_stale_handoff(FolderLock lock) {
  const std::string owner = read_run_file(kHandoffRun);
  if (lock != FolderLock::kHeld && process_alive(run_identity_pid(owner))) return;
  for (const char* name : {kHandoffEnv, kHandoffLabels}) {
    if (!file_exists(name)) continue;
    remove_private_file(name);
    // One that cannot be removed (another user's in a sticky folder) is still never read.
    if (!file_exists(name)) console_printf(texts::kStaleHandoff, name);
  }
  remove_private_file(kHandoffRun);
}

// At the launcher's end: the saved variables and labels of this run that no engine took.
void remove_own_handoff(const std::string& identity) {
  if (!run_file_names(kHandoffRun, identity.c_str())) return;
  remove_private_file(kHandoffEnv);
  remove_private_file(kHandoffLabels);
  remove_private_file(kHandoffRun);
}

}  // namespace

int main(int argc, char** argv) {
  reopen_closed_std_descriptors();
  signal(SIGPIPE, SIG_IGN);  // a console that went away is lost output, not a lost launcher
  console_init();
  if (argc == 2 && answer_info_option(argv[1])) {
    console_flush_all();
    return console_output_failed() ? 1 : 0;
  }
  // A check reads files only: it takes no folder and leaves no hand-off file.
  if (argc > 1 && std::strcmp(argv[1], kCheckOption) == 0) {
    return run_check(engine_path().c_str(), argc, argv);
  }
  // So does a preview: it runs in a program of its own.
  if (argc > 1 && std::strcmp(argv[1], kPreviewOption) == 0) {
    console_flush_all();
    return start_preview(argc, argv);
  }
  remember_terminal_mode();
  forward_stop_signals();
  adopt_orphans();  // a program whose shell a signal ended is still reached
  FolderLock lock = FolderLock::kUnlocked;
  if (!take_folder(lock)) {
    console_flush_all();
    return 1;
  }
  remove_stale_handoff(lock);
  const std::string identity = new_run_identity();
  setenv(kRunVariable, identity.c_str(), 1);
  std::string command_line = std::string(kEngineName) + " " + kLaunchMarker;
  for (int i = 1; i < argc; ++i) {
    command_line += ' ';
    command_line += word_from_locale(argv[i]);  // typed in the locale's codeset
  }

  bool killed = false;
  bool not_started = false;
  int engine_status = 0;
  for (;;) {
    remove_private_file(kHandoffProgram);
    remove_private_file(kHandoffRestart);
    remove_private_file(kHandoffError);

    EngineRun run = run_engine(command_line, engine_status);
    not_started = run == EngineRun::kNotStarted;
    if (not_started) console_printf(texts::kCannotRun, command_line.c_str());
    if (run == EngineRun::kKilled || stop_signal_received() != 0) {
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
    if (stop_signal_received() != 0) {
      killed = true;  // stopped from outside while the program ran: the run ends here
      break;
    }

    TextReader restart;
    if (!restart.open_owned(kHandoffRestart) || !read_first_line(restart, command_line, true)) {
      console_printf(texts::kCannotReadFile, kHandoffRestart);
      break;
    }
  }

  remove_private_file(kHandoffProgram);
  remove_private_file(kHandoffRestart);
  remove_own_handoff(identity);
  // The program that a stop signal was passed to, and whatever it started, ends too.
  if (killed && stop_signal_received() != 0) end_descendants(stop_signal_received(), 2000);
  // The error file's number; without a readable one, an engine that could not be started or that
  // ended with a failing status of its own is no success either.
  int exit_code = not_started ? 127 : engine_status;
  TextReader error;
  std::string line;
  if (error.open_owned(kHandoffError) && read_first_line(error, line))
    exit_code = decimal32(line.c_str());
  remove_private_file(kHandoffError);
  if (killed) {
    restore_remembered_terminal_mode();  // the engine may have died with the terminal raw
    exit_code = 1;
  }
  console_flush_all();
  if (console_output_failed() && exit_code == 0) exit_code = 1;
  return exit_code;
}
