// The label table and the state of a jump: what is searched for and where reading returns.
#include "engine/script/labels.h"

#include <cassert>
#include <cstring>

#include "text/textops.h"

using std::memcpy;
using std::memset;
using std::strlen;
using std::strncmp;

// Maps label names to file positions for jumps. register_label adds a name and find_label moves
// the file to the stored position; both cut names to the entry size, so that a long label still
// matches. Entries fill from the front, and the first empty name ends the used part.
LabelsState labels_state;

void register_label(const char* trimmed, off_t offset) {
  if (labels_state.lb == nullptr) return;
  char text[kReadSize];
  cut_copy(text, sizeof text, trimmed);
  char* words[1] = {nullptr};
  if (split_words(text, words, 1) == 0) return;
  upper_string(words[0]);
  char name[sizeof labels_state.lb[0].name];
  cut_copy(name, sizeof name, words[0]);
  for (int i = 0; i < kLabelCount; ++i) {
    LabelEntry& entry = labels_state.lb[i];
    if (entry.name[0] == 0) {
      // The memcpy below leaves out the final zero; the cleared field supplies it.
      memset(entry.name, 0, sizeof entry.name);
      memcpy(entry.name, name, strlen(name));
      entry.offset = offset;
      return;
    }
    // A name already listed keeps its first position.
    if (strncmp(entry.name, name, sizeof entry.name) == 0) return;
  }
}

// Table names are upper-cased but the argument is compared as it comes, so callers must pass it
// upper-cased.
bool find_label(const char* label, TextReader& file) {
  assert(label != nullptr);
  if (labels_state.lb == nullptr) return false;
  char name[sizeof labels_state.lb[0].name];
  cut_copy(name, sizeof name, label);
  for (int i = 0; i < kLabelCount && labels_state.lb[i].name[0] != 0; ++i) {
    if (strncmp(labels_state.lb[i].name, name, sizeof labels_state.lb[i].name) == 0) {
      file.seek(labels_state.lb[i].offset);
      return true;
    }
  }
  return false;
}

void reset_labels_state() {
  if (labels_state.lb != nullptr) memset(labels_state.lb, 0, sizeof(LabelEntry) * kLabelCount);
  labels_state.start_label[0] = 0;
  labels_state.alternate_label[0] = 0;
  labels_state.line_position = 0;
  labels_state.return_position = 0;
}
