// The label table and the state of a jump: what is searched for and where reading returns.
#include "engine/script/labels.h"

#include <cstring>

#include "text/textops.h"

using std::memcpy;
using std::memset;
using std::strlen;
using std::strncmp;

LabelEntry* lb;
char start_label[kNameSize];
char alternate_label[kNameSize];
int32_t line_position;
int32_t return_position;

namespace {}  // namespace

void register_label(const char* trimmed, int32_t offset) {
  if (lb == nullptr) return;
  char text[kReadSize];
  cut_copy(text, sizeof text, trimmed);
  char* words[1] = {nullptr};
  if (split_words(text, words, 1) == 0) return;
  upper_string(words[0]);
  char name[sizeof lb[0].name];
  cut_copy(name, sizeof name, words[0]);
  for (int i = 0; i < kLabelCount; ++i) {
    LabelEntry& entry = lb[i];
    if (entry.name[0] == 0) {
      memset(entry.name, 0, sizeof entry.name);
      memcpy(entry.name, name, strlen(name));
      entry.offset = offset;
      return;
    }
    if (strncmp(entry.name, name, sizeof entry.name) == 0) return;
  }
}

bool find_label(const char* label, TextReader& file) {
  if (lb == nullptr) return false;
  char name[sizeof lb[0].name];
  cut_copy(name, sizeof name, label);
  for (int i = 0; i < kLabelCount && lb[i].name[0] != 0; ++i) {
    if (strncmp(lb[i].name, name, sizeof lb[i].name) == 0) {
      file.seek(lb[i].offset);
      return true;
    }
  }
  return false;
}

void reset_labels() {
  if (lb != nullptr) memset(lb, 0, sizeof(LabelEntry) * kLabelCount);
  start_label[0] = 0;
  alternate_label[0] = 0;
  line_position = 0;
  return_position = 0;
}
