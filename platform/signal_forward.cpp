#include "platform/signal_forward.h"

#include <signal.h>

#include <cstring>

namespace {

volatile sig_atomic_t child_pid = 0;
volatile sig_atomic_t stop_signal = 0;
bool forwarding_for_good = false;

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kStopSignalCount = 3;

struct sigaction saved[kStopSignalCount];
struct sigaction saved_quit;

// A signal from the terminal (the keyboard's interrupt, a hang-up) reaches the whole foreground
// group, the child too; only one sent to this process alone is passed on.
void on_stop_signal(int sig, siginfo_t* info, void*) {
  bool from_terminal = info != nullptr && info->si_code == SI_KERNEL;
  pid_t child = child_pid;
  if (child > 0 && !from_terminal) kill(child, sig);
  if (sig != SIGINT || child <= 0) stop_signal = sig;
}

// Installs the handler for each stop signal that is not ignored; the old actions go to `old`.
void install(struct sigaction* old) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = on_stop_signal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kStopSignalCount; ++i) {
    sigaction(kStopSignals[i], nullptr, &old[i]);
    if (old[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &action, nullptr);
  }
}

}  // namespace

void forward_stop_signals() {
  struct sigaction old[kStopSignalCount];
  install(old);
  forwarding_for_good = true;
}

SignalForwarding::SignalForwarding() {
  install(saved);
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGQUIT, &ignore, &saved_quit);
}

SignalForwarding::~SignalForwarding() {
  child_pid = 0;
  for (int i = 0; i < kStopSignalCount; ++i) sigaction(kStopSignals[i], &saved[i], nullptr);
  sigaction(SIGQUIT, &saved_quit, nullptr);
  int sig = stop_signal;
  // The process ends as the signal asked, by its own handler (which restores the terminal).
  if (!forwarding_for_good && (sig == SIGTERM || sig == SIGHUP)) raise(sig);
}

void SignalForwarding::set_child(int pid) {
  child_pid = pid;
}

bool SignalForwarding::int_was_ignored() const {
  return saved[0].sa_handler == SIG_IGN;
}

bool SignalForwarding::quit_was_ignored() const {
  return saved_quit.sa_handler == SIG_IGN;
}

int stop_signal_received() {
  return stop_signal;
}
