// Print stream to PNG sheets through render/. The encoding is most of the work: sheets are
// gathered into batches and each batch is encoded on the pool's threads, side by side.
#include "preview/sheets.h"

#include <algorithm>

#include "render/render_stream.h"

namespace preview {

namespace {

constexpr size_t kBatch = 8;  // sheets held before they are encoded

void encode_batch(std::vector<render::PageImage>& batch, const SheetMaker& maker, EncoderPool* pool,
                  std::vector<std::string>& pngs) {
  const size_t first = pngs.size();
  pngs.resize(first + batch.size());
  std::vector<std::function<void()>> tasks;
  for (size_t i = 0; i < batch.size(); ++i)
    tasks.emplace_back([&, i] { pngs[first + i] = maker.encode_png(batch[i]); });
  if (pool != nullptr) {
    pool->run_all(tasks);
  } else {
    for (const auto& task : tasks) task();
  }
  batch.clear();
}

}  // namespace

Sheets render_pngs(std::string_view stream, const SheetMaker& maker, render::GlyphMap* glyphs,
                   EncoderPool* pool) {
  render::PrinterSettings settings = maker.paper;
  settings.max_pages =
      settings.max_pages > 0 ? std::min(settings.max_pages, kMaxSheets) : kMaxSheets;
  Sheets sheets;
  std::vector<render::PageImage> batch;
  render::RenderResult result =
      render::render_stream(stream, settings, glyphs, [&](const render::PageImage& sheet) {
        batch.push_back(sheet);
        if (batch.size() == kBatch) encode_batch(batch, maker, pool, sheets.pngs);
        return true;
      });
  encode_batch(batch, maker, pool, sheets.pngs);
  sheets.cut = result.report.page_limit;
  return sheets;
}

}  // namespace preview
