// The preview's image files: PBM bytes, PNG chunks and rows, the PDF's objects and page size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>

#include "tools/mokview/encoders.h"

namespace mokview {
namespace {

using render::PageImage;

using namespace std::string_literals;

// A 40 x 32 sheet with ink at (0, 0), (9, 1) and (39, 31).
PageImage sample_sheet() {
  PageImage page;
  // 40 dots fill exactly 5 bytes, so rows have no padding bits; the three dots test the first bit,
  // a bit inside a row and the very last bit.
  page.reset(40, 32);
  page.set(0, 0);
  page.set(9, 1);
  page.set(39, 31);
  return page;
}

uint32_t be32(const std::string& s, size_t at) {
  // The cast to unsigned char comes first because a signed char such as 0x9b would otherwise
  // spread its sign over the higher bytes.
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

std::string inflate_all(const std::string& data) {
  // 1 MiB is enough for the largest data here, the PDF sheet of 272 * 1320 = 359040 bytes.
  std::string out(1 << 20, '\0');
  // Goes in as the room available and comes back as the number of bytes unpacked.
  uLongf size = out.size();
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                            reinterpret_cast<const Bytef*>(data.data()), data.size());
  EXPECT_EQ(rc, Z_OK);
  // On failure the result is empty, so the callers' size assertions stop the test before any row
  // is read.
  out.resize(rc == Z_OK ? size : 0);
  return out;
}

TEST(MokviewPbm, HeaderAndRowsWithInkAsOne) {
  const std::string pbm = encode_pbm(sample_sheet());
  std::string expected = "P4\n40 32\n"s;
  std::string rows(5 * 32, '\0');
  // The leftmost dot is the highest bit of its byte. Dot 9 is bit 1 of byte 1, 0x80 >> 1 = 0x40,
  // and dot 39 is bit 7 of byte 4, 0x01.
  rows[0] = '\x80';           // (0, 0)
  rows[5 + 1] = '\x40';       // (9, 1): byte 1 of row 1, second dot
  rows[5 * 31 + 4] = '\x01';  // (39, 31)
  EXPECT_EQ(pbm, expected + rows);
}

TEST(MokviewPng, ChunksWithTheirCrcsAndRowsWithInkAsZero) {
  const std::string png = encode_png(sample_sheet(), 160, 120);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n"s);

  // Walk the chunks: each one's CRC covers its type and data.
  std::string types, idat, ihdr, phys;
  size_t at = 8;
  // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 bytes is the smallest.
  while (at + 12 <= png.size()) {
    const uint32_t len = be32(png, at);
    // Must stop the test on a bad length, since the CRC and the be32 call below read the bytes
    // directly.
    ASSERT_LE(at + 12 + len, png.size());
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, len);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4);
    EXPECT_EQ(be32(png, at + 8 + len), crc) << type;
    types += type + " ";
    if (type == "IHDR") ihdr = data;
    if (type == "pHYs") phys = data;
    if (type == "IDAT") idat += data;
    at += 12 + len;
  }
  // Nothing may follow the last chunk.
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(types, "IHDR pHYs IDAT IEND ");
  // 40 x 32, 1 bit, greyscale, deflate, no filter, not interlaced.
  EXPECT_EQ(ihdr, "\0\0\0\x28\0\0\0\x20\x01\0\0\0\0"s);
  // 160 and 120 dots per inch are 6299 and 4724 per metre.
  EXPECT_EQ(phys, "\0\0\x18\x9b\0\0\x12\x74\x01"s);

  // Each row: filter 0 and 5 bytes, 0 for ink.
  const std::string rows = inflate_all(idat);
  ASSERT_EQ(rows.size(), 32u * 6);
  // Ink clears a bit here, the reverse of PBM: dot 0 turns 0xff into 0x7f, dot 9 gives 0xbf and
  // dot 39 gives 0xfe.
  EXPECT_EQ(rows.substr(0, 6), "\0\x7f\xff\xff\xff\xff"s);
  EXPECT_EQ(rows.substr(6, 6), "\0\xff\xbf\xff\xff\xff"s);
  EXPECT_EQ(rows.substr(12, 6), "\0\xff\xff\xff\xff\xff"s);
  EXPECT_EQ(rows.substr(31 * 6, 6), "\0\xff\xff\xff\xff\xfe"s);
}

class MokviewPdfFile : public testing::Test {
 protected:
  std::string write_pdf(int pages) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    PdfWriter pdf(f, 160, 120);
    EXPECT_TRUE(pdf.begin());
    PageImage page;
    page.reset(2176, 1320);  // 136 cells of 16 dots, 11 inches
    page.set(0, 0);
    for (int i = 0; i < pages; ++i) EXPECT_TRUE(pdf.add_page(page));
    EXPECT_TRUE(pdf.finish());
    std::string bytes;
    // The stream was last written to, and C requires a repositioning call before it may be read.
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
  }
};

TEST_F(MokviewPdfFile, PagesAtTheRealSize) {
  const std::string pdf = write_pdf(2);
  EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  // 2176 / 160 inch = 979.2 points across, 1320 / 120 inch = 792 points down.
  EXPECT_NE(pdf.find("/MediaBox [0 0 979.20 792.00]"), std::string::npos);
  EXPECT_NE(pdf.find("q 979.20 0 0 792.00 0 0 cm /Im0 Do Q"), std::string::npos);
  EXPECT_NE(pdf.find("/Width 2176 /Height 1320 /ColorSpace /DeviceGray /BitsPerComponent 1"),
            std::string::npos);
  // A page takes three objects, so the first page is object 3 and the second is object 6.
  EXPECT_NE(pdf.find("/Type /Pages /Kids [ 3 0 R 6 0 R ] /Count 2"), std::string::npos);
}

TEST_F(MokviewPdfFile, CrossReferencePointsAtEveryObject) {
  const std::string pdf = write_pdf(3);
  // Searches from the end, because the pointer to the table stands in the file's tail.
  const size_t sx = pdf.rfind("startxref\n");
  ASSERT_NE(sx, std::string::npos);
  const long xref = std::stol(pdf.substr(sx + 10));
  ASSERT_EQ(pdf.substr(xref, 5), "xref\n");
  // 1 catalog, 2 page tree, 3 objects a page.
  const int objects = 2 + 3 * 3;
  // The table also counts the free entry 0, so 11 objects give "0 12".
  const std::string head = "0 " + std::to_string(objects + 1) + "\n";
  EXPECT_EQ(pdf.substr(xref + 5, head.size()), head);
  EXPECT_EQ(pdf.substr(xref + 5 + head.size(), 20), "0000000000 65535 f \n");
  const size_t table = xref + 5 + head.size() + 20;
  for (int i = 1; i <= objects; ++i) {
    // Entries are exactly 20 bytes and the free one has been skipped, so object i starts 20 * (i -
    // 1) bytes into the rest.
    const std::string entry = pdf.substr(table + 20 * (i - 1), 20);
    EXPECT_EQ(entry.substr(10), " 00000 n \n");
    const long off = std::stol(entry.substr(0, 10));
    // The 6 extra characters are " 0 obj"; with object 11 the comparison covers 8.
    EXPECT_EQ(pdf.substr(off, std::to_string(i).size() + 6), std::to_string(i) + " 0 obj") << i;
  }
  EXPECT_NE(pdf.find("/Size " + std::to_string(objects + 1) + " /Root 1 0 R"), std::string::npos);
}

TEST_F(MokviewPdfFile, ImageDataIsTheSheetWithInkAsOne) {
  const std::string pdf = write_pdf(1);
  const size_t len_at = pdf.find("/FlateDecode /Length ");
  ASSERT_NE(len_at, std::string::npos);
  // 21 is the length of the text searched for, so the number starts right behind it.
  const size_t len = std::stoul(pdf.substr(len_at + 21));
  const size_t start = pdf.find("stream\n", len_at) + 7;
  const std::string rows = inflate_all(pdf.substr(start, len));
  // 2176 dots are 272 bytes a row, with no filter byte in front as in the PNG.
  ASSERT_EQ(rows.size(), 272u * 1320);
  EXPECT_EQ(static_cast<unsigned char>(rows[0]), 0x80);
  // Past the first byte, which holds the single dot, the sheet must be blank.
  EXPECT_EQ(rows.find_first_not_of('\0', 1), std::string::npos);
  // Reverses the samples: in DeviceGray 0 is black, so ink stored as 1 has to be mapped to 0.
  EXPECT_NE(pdf.find("/Decode [1 0]"), std::string::npos);
}

}  // namespace
}  // namespace mokview
