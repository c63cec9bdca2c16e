/*
 * Runs a fresh printer over an in-memory stream for each call, passing finished sheets through a
 * sink adapter to the caller's callback or into a vector.
 */
#include "render/render_stream.h"

#include "render/byte_source.h"
#include "render/page_sink.h"

namespace render {

namespace {

class CallbackSink : public PageSink {
 public:
  explicit CallbackSink(const SheetCallback& take) : take_(take) {}
  bool put_page(const PageImage& page) override { return take_(page); }

 private:
  // A reference, not a copy: the sink must not outlive the callback, which holds as it is local to
  // render_stream.
  const SheetCallback& take_;
};

}  // namespace

RenderResult render_stream(std::string_view stream, const PrinterSettings& settings,
                           GlyphMap* glyphs, const SheetCallback& take) {
  CallbackSink sink(take);
  Printer printer(settings, glyphs, &sink);
  ByteSource in(stream);
  RenderResult result;
  // Reaching max_pages is not a refusal; it shows as page_limit in the report.
  result.stopped = !printer.run(in);
  result.report = printer.report();
  return result;
}

std::vector<PageImage> render_sheets(std::string_view stream, const PrinterSettings& settings,
                                     GlyphMap* glyphs, PrinterReport* report) {
  std::vector<PageImage> sheets;
  const RenderResult result = render_stream(stream, settings, glyphs, [&](const PageImage& page) {
    sheets.push_back(page);
    // No sheet is refused, so result.stopped carries no news and is dropped below.
    return true;
  });
  if (report != nullptr) *report = result.report;
  return sheets;
}

}  // namespace render
