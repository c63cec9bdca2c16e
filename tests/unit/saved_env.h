// An environment variable kept across a test: its value when the holder was made comes back
// at restore() or when the holder goes, whatever the test set meanwhile.
#pragma once
#include <stdlib.h>

#include <string>

namespace test_env {

class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = getenv(name);
    had_ = value != nullptr;
    if (had_) old_ = value;
  }
  ~SavedVariable() { restore(); }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

  // Sets the variable to value; null removes it.
  void set(const char* value) {
    if (value == nullptr) {
      unsetenv(name_.c_str());
    } else {
      setenv(name_.c_str(), value, 1);
    }
  }
  // The saved value back (or the variable removed when it had none); safe to repeat.
  void restore() { set(had_ ? old_.c_str() : nullptr); }

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

}  // namespace test_env
