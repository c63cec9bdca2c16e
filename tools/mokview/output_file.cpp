#include "tools/mokview/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mokview {

namespace {

// The temporary file being written, for the signal handler: its folder and name are complete
// before the flag is set, and the flag is cleared before they change or the file goes.
char g_temp_name[NAME_MAX + 1];
volatile int g_temp_folder = -1;
volatile sig_atomic_t g_temp_live = 0;
bool g_stdout_lost = false;

void remember_temp(int folder, const std::string& name) {
  if (name.size() >= sizeof g_temp_name) return;
  std::memcpy(g_temp_name, name.c_str(), name.size() + 1);
  g_temp_folder = folder;
  g_temp_live = 1;
}

void forget_temp() {
  g_temp_live = 0;
}

extern "C" void remove_temp_and_die(int sig) {
  if (g_temp_live) unlinkat(g_temp_folder, g_temp_name, 0);
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void install_output_cleanup() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = remove_temp_and_die;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    // A signal ignored by whoever started us stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

void set_standard_output_lost() {
  g_stdout_lost = true;
}

OutputFile::~OutputFile() {
  abandon();
}

void OutputFile::fail_with(int errnum) {
  if (error_.empty()) {
    error_ = "cannot write " + (name_ == "-" ? std::string("standard output") : name_) + ": " +
             std::strerror(errnum != 0 ? errnum : EIO);
  }
}

void OutputFile::fail() {
  fail_with(errno);
}

bool OutputFile::open(const std::string& name) {
  abandon();
  name_ = name;
  temp_.clear();
  error_.clear();
  if (name == "-") {
    if (g_stdout_lost) {
      fail_with(EBADF);
      return false;
    }
    stream_ = stdout;
    return true;
  }

  // A symbolic link stays a link: its target is replaced, once the walk has judged every link.
  std::string refused;
  switch (open_write_target(name.c_str(), target_, refused)) {
    case WriteRefusal::kNone:
      break;
    case WriteRefusal::kForeign:
      error_ = "cannot write " + name_ + ": " + refused +
               " belongs to another user, in a folder that others may write";
      return false;
    case WriteRefusal::kSystem:
      fail();
      return false;
  }
  const mode_t existing = target_.existing;
  if (S_ISDIR(existing)) {
    fail_with(EISDIR);
    close_write_target(target_);
    return false;
  }
  if (existing != 0 && !S_ISREG(existing)) {
    // A device, a pipe or a socket: written in place; it is never replaced nor removed.
    const int fd = open_target_in_place(target_, false, false);
    if (fd < 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
      fail();
      if (fd >= 0) close(fd);
      close_write_target(target_);
      return false;
    }
    close_write_target(target_);
    return true;
  }
  // A file the user may not write is not replaced behind its back.
  if (existing != 0 && faccessat(target_.folder_fd, target_.leaf.c_str(), W_OK, AT_EACCESS) != 0) {
    fail();
    close_write_target(target_);
    return false;
  }

  // The temporary file: beside the target, so that the rename stays on one file system.
  std::string temp;
  const int fd = create_temp_beside(target_, temp);
  if (fd < 0) {
    fail();
    close_write_target(target_);
    return false;
  }
  temp_ = temp;
  remember_temp(target_.folder_fd, temp_);
  if ((stream_ = fdopen(fd, "wb")) == nullptr) {
    fail();
    close(fd);
    abandon();
    return false;
  }
  return true;
}

bool OutputFile::commit() {
  if (stream_ == nullptr) return error_.empty();
  errno = 0;
  bool ok = error_.empty() && !std::ferror(stream_);
  if (stream_ == stdout) {
    if (std::fflush(stdout) != 0) ok = false;
  } else if (std::fclose(stream_) != 0) {
    ok = false;
  }
  stream_ = nullptr;
  if (ok && !temp_.empty()) {
    forget_temp();
    if (rename_temp_onto(target_, temp_)) {
      temp_.clear();
      close_write_target(target_);
    } else {
      ok = false;
    }
  }
  if (!ok) {
    fail();
    abandon();
  }
  return ok;
}

void OutputFile::abandon() {
  if (stream_ != nullptr && stream_ != stdout) std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) {
    forget_temp();
    remove_temp(target_, temp_);
    temp_.clear();
  }
  close_write_target(target_);
}

}  // namespace mokview
