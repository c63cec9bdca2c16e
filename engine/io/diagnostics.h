// The problem sink: places that take doubtful input in their stride (an unknown key ignored, a
// number without digits read as 0) tell it what they met. It does nothing unless a check run has
// installed a handler, so a printing run pays one flag test per call and its bytes do not change.
// It includes only the engine's common names, so that every floor above the console messages may
// call it.
#pragma once
#include <cstdint>

#include "engine/common.h"

// Stored label format lines whose places are kept: as many as the label format stores.
constexpr int kStoredLines = 150;

enum class Problem : int16_t {
  kEngineMessage,     // detail: an error message the run would show and ask about
  kPageKeyUnknown,    // detail: the trimmed page format line
  kPageValue,         // detail: the value text; number: the key index (every key line)
  kLabelNoItemWord,   // detail: the stored label format line
  kLabelTextItem,     // detail: the line; number: 1 when an attribute word was found
  kLabelNoSize,       // detail: the line of a barcode item without MxH
  kLabelSizeClamped,  // detail: "magnification" or "height"; number: the value written
  kLabelRowOutside,   // number: the label line (from 1) outside the layout
  kLabelSlotsFull,    // number: the label line (from 1) that already holds five items
  kCodeKeyUnknown,    // detail: the trimmed printer code line
  kCodeUnclosed,      // detail: "[" or "\""
  kCodeTooLong,       // number: the code bytes the value gives
};

// Receives every problem with the place of the line that caused it: the file name and its line
// number as an editor shows it (from 1; 0 when no line of the file has been read).
using ProblemHandler = void (*)(const char* file, int32_t line, Problem problem, const char* detail,
                                int32_t number);

// The file and line of a line read.
struct Place {
  char file[kNameSize];
  int32_t line;
};

struct DiagnosticsState {
  bool diagnostics_enabled;  // a check run installed its handler
  ProblemHandler handler;
  Place current;               // the line being read
  Place stored[kStoredLines];  // where each stored label format line came from
};
extern DiagnosticsState diagnostics_state;
// Puts every member back as a new run finds it: checking off, no handler, no places.
void reset_diagnostics_state();

// Installs the handler and turns checking on; nullptr turns it off.
void set_problem_handler(ProblemHandler handler);
// The line being read: every problem reported from now on is placed there.
void note_position(const char* file, int32_t line);
// The line being read is stored as label format line `index` (from 0); problems found when the
// stored lines are compiled are placed at the line that each came from.
void note_stored_line(int index);

// The place of stored label format line `index`; false when none was noted.
bool stored_position(int index, const char** file, int32_t* line);

void report_problem(Problem problem, const char* detail, int32_t number);
void report_stored_problem(int index, Problem problem, const char* detail, int32_t number);

inline void diagnose(Problem problem, const char* detail = "", int32_t number = 0) {
  if (diagnostics_state.diagnostics_enabled) report_problem(problem, detail, number);
}
inline void diagnose_stored(int index, Problem problem, const char* detail = "",
                            int32_t number = 0) {
  if (diagnostics_state.diagnostics_enabled) report_stored_problem(index, problem, detail, number);
}
