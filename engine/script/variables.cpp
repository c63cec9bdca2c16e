// The variable store: NAME=VALUE entries, the environment as a read-only fallback.
#include "engine/script/variables.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "text/textops.h"

VariablesState variables_state;

void reset_variables_state() {
  if (variables_state.eb != nullptr)
    std::memset(variables_state.eb, 0, kVariableCount * kVariableSize);
}

int set_variable(const char* text) {
  const char* equals = std::strchr(text, '=');
  if (equals == nullptr || variables_state.eb == nullptr) return -1;
  size_t k = static_cast<size_t>(equals - text) + 1;
  // An entry holds at most 79 bytes; a name whose equals sign would not fit cannot be stored.
  if (k > kVariableSize - 1) return -1;
  char entry[kVariableSize];
  cut_copy(entry, sizeof entry, text);
  for (int i = 0; i < kVariableCount; ++i) {
    if (variables_state.eb[i][0] == 0 || std::memcmp(variables_state.eb[i], entry, k) == 0) {
      std::memcpy(variables_state.eb[i], entry, sizeof entry);
      return 0;
    }
  }
  return -1;
}

int get_variable(char* name, const char* compare, char* value) {
  upper_string(name);
  value[0] = 0;
  size_t n = std::strlen(name);
  // A name over 78 bytes cannot be in the store: its entry would not hold the equals sign.
  if (variables_state.eb != nullptr && n <= kVariableSize - 2) {
    char key[kVariableSize];
    std::memcpy(key, name, n);
    key[n] = '=';
    key[n + 1] = 0;
    size_t k = n + 1;
    for (int i = 0; i < kVariableCount; ++i) {
      if (variables_state.eb[i][0] == 0) break;  // entries are filled from the front without gaps
      if (std::memcmp(variables_state.eb[i], key, k) == 0) {
        cut_copy(value, kVariableSize - k, variables_state.eb[i] + k);  // never past the entry
        if (compare == nullptr) return 0;
        return std::strcmp(value, compare) == 0 ? 0 : -1;
      }
    }
  }
  const char* env = std::getenv(name);
  if (env == nullptr) return -1;
  std::string upper(env);
  upper_first_word(upper.data());
  cut_copy(value, kVariableSize, upper.c_str());
  if (compare == nullptr) return 0;
  return upper == compare ? 0 : -1;
}
