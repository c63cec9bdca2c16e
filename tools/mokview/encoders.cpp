#include "tools/mokview/encoders.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace mokview {

namespace {

// Level 6 of libdeflate: as small as zlib's level 6 within a few percent, in half the time.
constexpr int kDeflateLevel = 6;

// A compressor and the buffers of one thread, made once: sheets are encoded on several threads.
struct Deflater {
  // Only memory can be lacking here; a sheet is never written without its image.
  Deflater() : compressor(libdeflate_alloc_compressor(kDeflateLevel)) {
    if (compressor == nullptr) throw std::bad_alloc();
  }
  ~Deflater() { libdeflate_free_compressor(compressor); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  libdeflate_compressor* compressor;
  std::vector<unsigned char> rows;  // the rows as they are compressed
  // Left uninitialised: only the few kilobytes that a sheet compresses to are ever touched.
  std::unique_ptr<unsigned char[]> out;
  size_t out_size = 0;
};

Deflater& thread_deflater() {
  static thread_local Deflater deflater;
  return deflater;
}

// `size` bytes as a zlib stream.
std::string deflate_bytes(Deflater& d, const unsigned char* data, size_t size) {
  const size_t bound = libdeflate_zlib_compress_bound(d.compressor, size);
  if (d.out_size < bound) {
    d.out.reset(new unsigned char[bound]);
    d.out_size = bound;
  }
  const size_t n = libdeflate_zlib_compress(d.compressor, data, size, d.out.get(), d.out_size);
  return std::string(reinterpret_cast<const char*>(d.out.get()), n);
}

void put_u32(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v >> 24));
  s.push_back(static_cast<char>(v >> 16));
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v));
}

void put_chunk(std::string& png, const char* type, const std::string& data) {
  put_u32(png, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  png += body;
  put_u32(png, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0),
                                           reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}

std::string format_points(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", value);
  return buf;
}

std::string points(double dots, double dpi) {
  return format_points(dots * 72.0 / dpi);
}

}  // namespace

std::string encode_png(const render::PageImage& page, double dpi_x, double dpi_y) {
  const size_t stride = static_cast<size_t>(page.stride());
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put_u32(ihdr, static_cast<uint32_t>(page.width()));
  put_u32(ihdr, static_cast<uint32_t>(page.height()));
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, greyscale, deflate, no filter, plain
  put_chunk(png, "IHDR", ihdr);
  std::string phys;
  put_u32(phys, static_cast<uint32_t>(std::lround(dpi_x / 0.0254)));
  put_u32(phys, static_cast<uint32_t>(std::lround(dpi_y / 0.0254)));
  phys.push_back('\x01');  // the unit is the metre
  put_chunk(png, "pHYs", phys);
  // Each row: filter type 0, then the dots with 0 for ink (black in greyscale).
  Deflater& d = thread_deflater();
  d.rows.resize((stride + 1) * static_cast<size_t>(page.height()));
  unsigned char* out = d.rows.data();
  for (int y = 0; y < page.height(); ++y) {
    const uint8_t* in = page.row(y);
    *out++ = 0;
    size_t i = 0;
    for (; i + 8 <= stride; i += 8) {  // eight bytes at a time: this runs over every dot
      uint64_t word;
      std::memcpy(&word, in + i, 8);
      word = ~word;
      std::memcpy(out + i, &word, 8);
    }
    for (; i < stride; ++i) out[i] = static_cast<unsigned char>(~in[i]);
    out += stride;
  }
  const std::string idat = deflate_bytes(d, d.rows.data(), d.rows.size());
  put_chunk(png, "IDAT", idat);
  put_chunk(png, "IEND", "");
  return png;
}

std::string encode_pdf_image(const render::PageImage& page) {
  // The rows lie one after another in the image, 1 for ink as the page's Decode array wants.
  return deflate_bytes(thread_deflater(), page.row(0),
                       static_cast<size_t>(page.stride()) * static_cast<size_t>(page.height()));
}

std::string encode_pbm(const render::PageImage& page) {
  char header[64];
  std::snprintf(header, sizeof header, "P4\n%d %d\n", page.width(), page.height());
  std::string pbm(header);
  const size_t stride = static_cast<size_t>(page.stride());
  pbm.reserve(pbm.size() + stride * page.height());
  for (int y = 0; y < page.height(); ++y) {
    pbm.append(reinterpret_cast<const char*>(page.row(y)), stride);
  }
  return pbm;
}

PdfWriter::PdfWriter(std::FILE* out, double dpi_x, double dpi_y)
    : out_(out), dpi_x_(dpi_x), dpi_y_(dpi_y) {}

bool PdfWriter::write(const std::string& bytes) {
  if (ok_ && std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) ok_ = false;
  offset_ += static_cast<long>(bytes.size());
  return ok_;
}

void PdfWriter::start_object(int number) {
  if (offsets_.size() < static_cast<size_t>(number)) offsets_.resize(number, 0);
  offsets_[number - 1] = offset_;
  write(std::to_string(number) + " 0 obj\n");
}

bool PdfWriter::begin() {
  write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
  start_object(1);
  return write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
}

bool PdfWriter::add_page(const render::PageImage& page) {
  return add_image_page(page.width(), page.height(), encode_pdf_image(page));
}

bool PdfWriter::add_image_page(int width, int height, const std::string& data) {
  const int page_obj = 3 + 3 * static_cast<int>(pages_.size());
  const int content_obj = page_obj + 1;
  const int image_obj = page_obj + 2;
  pages_.push_back(page_obj);
  const double sheet_w = width * 72.0 / dpi_x_;
  const double sheet_h = height * 72.0 / dpi_y_;
  std::string w = points(width, dpi_x_);
  std::string h = points(height, dpi_y_);
  std::string box_w = w;
  std::string box_h = h;
  std::string y = "0";
  if (paper_.width > 0) {
    // The scale each way of turning the paper; never above 1, so dots keep their size.
    const auto fit = [&](double pw, double ph) {
      return std::min({1.0, pw / sheet_w, ph / sheet_h});
    };
    const double upright = fit(paper_.width, paper_.height);
    const double turned = fit(paper_.height, paper_.width);
    const bool landscape = turned > upright;
    const double scale = landscape ? turned : upright;
    const double pw = landscape ? paper_.height : paper_.width;
    const double ph = landscape ? paper_.width : paper_.height;
    box_w = format_points(pw);
    box_h = format_points(ph);
    w = format_points(sheet_w * scale);
    h = format_points(sheet_h * scale);
    y = format_points(std::max(0.0, ph - sheet_h * scale));
  }

  start_object(page_obj);
  write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box_w + " " + box_h +
        "] /Resources << /XObject << /Im0 " + std::to_string(image_obj) + " 0 R >> >> /Contents " +
        std::to_string(content_obj) + " 0 R >>\nendobj\n");

  const std::string content = "q " + w + " 0 0 " + h + " 0 " + y + " cm /Im0 Do Q\n";
  start_object(content_obj);
  write("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
        "endstream\nendobj\n");

  // 1 is ink: the Decode array maps it to black.
  start_object(image_obj);
  write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
        std::to_string(height) +
        " /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode /Length " +
        std::to_string(data.size()) + " >>\nstream\n");
  write(data);
  return write("\nendstream\nendobj\n");
}

bool PdfWriter::finish() {
  start_object(2);
  std::string kids;
  for (int p : pages_) kids += std::to_string(p) + " 0 R ";
  write("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages_.size()) +
        " >>\nendobj\n");
  const long xref = offset_;
  std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  for (long off : offsets_) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", off);
    table += entry;
  }
  write(table);
  write("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) +
        " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  if (ok_ && std::fflush(out_) != 0) ok_ = false;
  return ok_;
}

}  // namespace mokview
