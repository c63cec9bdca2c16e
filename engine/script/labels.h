// The label table, the pending label search of a jump and the positions a jump returns to.
#pragma once
#include <sys/types.h>

#include <cstdint>

#include "engine/common.h"
#include "platform/textstream.h"

constexpr int kLabelNameSize = 80;

struct LabelEntry {
  char name[kLabelNameSize];  // with its colon, upper case; empty ends the table
  off_t offset;               // start of the line after the label line (64-bit: any file)
};
static_assert(sizeof(LabelEntry) == 88);
constexpr int kLabelCount = 256;

struct LabelsState {
  LabelEntry* lb;                   // the label table, kLabelCount entries, reserved at start-up
  char start_label[kNameSize];      // the label being searched for; empty when none
  char alternate_label[kNameSize];  // searched for when start_label is not in the file
  off_t line_position;              // where the line just read ends in its file
  off_t return_position;            // where reading goes on when a jump finds no label
};
extern LabelsState labels_state;

// Enters the first word of a label line (trimmed, upper-cased) with the offset of the line after
// it, unless the table holds the name already or is full.
void register_label(const char* trimmed, off_t offset);
// Looks label up in the table; when found, positions file after its line and returns true.
bool find_label(const char* label, TextReader& file);

// Puts every member back as a new run finds it: the table emptied (its buffer kept), no search
// pending, positions 0.
void reset_labels_state();
