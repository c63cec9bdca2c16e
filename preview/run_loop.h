// The preview's work between saves: run the job, publish its snapshot, watch the files it read,
// and run it again after each save.
#pragma once
#include <string>

#include "preview/job.h"
#include "preview/readback.h"
#include "preview/sheets.h"
#include "preview/snapshot.h"
#include "preview/watcher.h"
#include "render/glyph_map.h"

namespace preview {

struct LoopSettings {
  std::string engine;  // the path of mok_ovl
  std::string file;    // the definition file, as given
  JobLimits limits;
  SheetMaker sheets;
  SheetReader read_sheet;  // null: no read-back
};

// Runs the job once and publishes it, then, when its sheets are shown and a reader is set, reads
// their symbols back and publishes the page again with them; then again after every change until
// the watcher is stopped.
void run_loop(const LoopSettings& settings, Board& board, Watcher& watcher,
              render::GlyphMap* glyphs, EncoderPool* pool);

}  // namespace preview
