// One run per folder: the hand-off files of two runs in one folder would mix. The lock is an
// advisory lock on the folder itself, so no file is made for it and none is left behind by a run
// that was killed: the lock ends with the last process that holds it.
#pragma once
#include <string>

enum class FolderLock {
  kHeld,       // this run holds the folder now: no other run uses it
  kInherited,  // handed down from the run this process belongs to, which is still going
  kBusy,       // another run holds the folder
  kUnlocked,   // the folder cannot be locked here (not readable, no locks); the run goes on
};

// Locks the current folder for this process and every program it starts. A process started,
// however deeply, by the run that holds the folder inherits that run's lock (an open descriptor
// named in the environment, which only descendants can have) and is let in.
FolderLock lock_current_folder();

// The process that holds the lock of the current folder (from /proc/locks): its id, with its
// program's name in `program`; 0 when it cannot be told.
int folder_lock_holder(std::string& program);

// The environment variable that names the inherited lock descriptors.
inline constexpr char kFolderLockVariable[] = "MOK_FOLDER_LOCK";
