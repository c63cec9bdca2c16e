// Where the printer hands each finished sheet: an encoder, a file writer, a test's collector.
#pragma once

#include "render/page_image.h"

namespace render {

class PageSink {
 public:
  virtual ~PageSink() = default;
  // Takes one finished sheet; the image is the printer's own and is reused for the next sheet
  // after the call, so a sink that keeps it copies it. False when the sheet could not be taken:
  // the printer then stops.
  virtual bool put_page(const PageImage& page) = 0;
};

}  // namespace render
