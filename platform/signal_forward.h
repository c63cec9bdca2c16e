// The signals that end a run (SIGINT, SIGTERM, SIGHUP) passed on to the program being waited for,
// so that a run stopped from outside does not leave its child running on.
#pragma once

// Catches SIGINT, SIGTERM and SIGHUP for the rest of the life of the process and passes each on
// to the child being waited for (see run_program). A signal that was ignored at start stays
// ignored. For a program that only waits for others (the launcher).
void forward_stop_signals();

// Used by run_program around one child: catches the three signals (unless ignored) for the time
// of the wait and passes them on to `pid` once it is set; SIGQUIT is ignored meanwhile.
class SignalForwarding {
 public:
  SignalForwarding();
  // Puts the old handlers back; when SIGTERM or SIGHUP came during the wait and this process
  // does not forward for good, the process then takes that signal itself.
  ~SignalForwarding();
  SignalForwarding(const SignalForwarding&) = delete;
  SignalForwarding& operator=(const SignalForwarding&) = delete;

  void set_child(int pid);
  // True when SIGINT or SIGQUIT was ignored before the wait (the child then keeps ignoring it).
  bool int_was_ignored() const;
  bool quit_was_ignored() const;
};

// The signal (SIGTERM, SIGHUP, or SIGINT that came while no child ran) that asked this process to
// end its run; 0 when none came.
int stop_signal_received();
