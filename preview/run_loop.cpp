// The preview's run loop.
#include "preview/run_loop.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/file_names.h"
#include "preview/sheets.h"

namespace preview {

void run_loop(const LoopSettings& settings, Board& board, Watcher& watcher,
              render::GlyphMap* glyphs, EncoderPool* pool) {
  for (;;) {
    JobOutput job = run_job(settings.engine, settings.file, settings.limits);
    // The file itself is watched whatever the run read, so that a file missing for a moment
    // (between an editor's remove and its rename) is seen again.
    std::vector<std::string> files = job.files;
    const std::string own = resolve_dos_name(settings.file.c_str());
    if (std::find(files.begin(), files.end(), own) == files.end()) files.insert(files.begin(), own);
    watcher.watch(files);
    Sheets sheets = render_pngs(job.stream, settings.sheets, glyphs, pool);
    Snapshot shown = next_snapshot(*board.current(), job, std::move(sheets), settings.file);
    const bool new_sheets = !shown.out_of_date;
    board.publish(std::move(shown));
    // The read-back comes after the sheets are on the page: a save shows its sheets first. The
    // loop is the board's only publisher, so the current snapshot is the one just published.
    if (new_sheets && settings.read_sheet)
      board.publish(with_reads(*board.current(),
                               read_back(job.stream, settings.sheets.paper, settings.read_sheet)));
    if (!watcher.wait_change()) return;
  }
}

}  // namespace preview
