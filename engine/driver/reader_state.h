// The state of the definition file reader that the section, hand-off and check modules read: the
// section being read, the depth of nested reads and the hooks of the run it serves.
#pragma once
#include <sys/types.h>

#include <cstdint>

#include "engine/common.h"
#include "engine/driver/read_sink.h"

constexpr int kMaxReadDepth = 16;  // nested reads below a top-level file (includes, header files)

enum SectionKind {
  kSectionNone = 0,
  kSectionPageFormat = 1,
  kSectionLabelFormat = 2,
  kSectionPrinterCode = 3,
  kSectionPrintData = 4,
  kSectionPrintMsg = 5,
  kSectionEcho = 6,
  kSectionPrintFile = 7,
  kSectionInclude = 8,
  kSectionPrintCsv = 9,  // acts at once: prints the rows of a CSV file
  kSectionSerial = 10,   // section: the serial counter's settings
};

struct ReaderState {
  int16_t section;  // the SectionKind of the section being read; kSectionNone outside one
  char print_file_name[kNameSize];
  int16_t read_depth;    // 1 in a top-level file, one more in each nested read
  off_t outer_position;  // where the top-level file goes on after the line that started the
                         // current nested read
  const ReadSink* sink;  // the hooks of the run being served; installed before any read
  // The reader's entry for a nested read (the header file a label format names), wired by the
  // driver: name, its place in pfl (0). Result as for read_definition_file.
  int (*read_nested)(const char* name, int index);
};
extern ReaderState reader_state;

// Where a resume continues after a hand-off: line_position in the top-level definition file; in a
// nested read (include, header file) the position after the line that started it.
off_t handoff_position();
// Serves the run of `sink` from now on: its hooks take the read, its finding handler the
// modules' findings and its answer every reported error. sink must outlive the run.
void install_read_sink(const ReadSink& sink);

// Puts every member back as a new run finds it (outside any section, no file being read) and
// resets the label table with it; the sink and the nested read stay as installed.
void reset_reader_state();
