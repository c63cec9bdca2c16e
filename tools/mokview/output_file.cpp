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

// The temporary file being written, for the signal handler: the name is complete before the
// flag is set, and the flag is cleared before the name changes or the file goes.
char g_temp_path[PATH_MAX];
volatile sig_atomic_t g_temp_live = 0;
bool g_stdout_lost = false;

void remember_temp(const std::string& path) {
  if (path.size() >= sizeof g_temp_path) return;
  std::memcpy(g_temp_path, path.c_str(), path.size() + 1);
  g_temp_live = 1;
}

void forget_temp() {
  g_temp_live = 0;
}

extern "C" void remove_temp_and_die(int sig) {
  if (g_temp_live) unlink(g_temp_path);
  signal(sig, SIG_DFL);
  raise(sig);
}

// The mode of a new file: what open() with 0666 would give under the current umask.
mode_t new_file_mode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

}  // namespace

void install_output_cleanup() {
  new_file_mode();  // reads the umask while no other thread runs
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
  target_ = name;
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

  // A symbolic link stays a link: its target is replaced.
  struct stat st;
  if (lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = realpath(name.c_str(), nullptr);
    if (real != nullptr) {
      target_ = real;
      std::free(real);
    }
  }
  if (stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      fail_with(EISDIR);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      // A device, a pipe or a socket: written in place; it is never replaced nor removed.
      const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
        fail();
        if (fd >= 0) close(fd);
        return false;
      }
      return true;
    }
    // A file the user may not write is not replaced behind its back.
    if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
      fail();
      return false;
    }
  }

  // The temporary file: beside the target, so that the rename stays on one file system.
  const size_t slash = target_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  std::string temp = folder + "." + (base.size() > 200 ? std::string("mokview") : base) + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    fail();
    return false;
  }
  temp_ = temp;
  remember_temp(temp_);
  if (fchmod(fd, new_file_mode()) != 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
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
    if (rename(temp_.c_str(), target_.c_str()) == 0) {
      temp_.clear();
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
    unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace mokview
