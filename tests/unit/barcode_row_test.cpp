// The barcodes of a whole row: a label line prints the same bands whether the lines before it
// held the same values or others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/layout/used_items.h"
#include "engine/print/output/bands.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_row.h"

namespace {

// One barcode item of a case. put() copies type, column and size into the layout item and values
// into the slot's print line, where each value ends in a comma.
struct Barcode {
  int type;
  int column;
  int size;
  const char* values;  // the slot line's list
};

// Each test starts from a reset engine and prints into a temporary file of its own, which
// printed() reads back as raw bytes.
class BarcodeRow : public testing::Test {
 protected:
  void SetUp() override {
    reset_engine_state();
    char name[] = "/tmp/mok_barcode_row_XXXXXX";
    // mkstemp writes the final name over the X's in place, so name has to be a writable array. The
    // descriptor is closed at once because the print port opens the file by its path.
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
    // Three label lines, the number that the test fills and the single-line pass prints.
    page_format_state.page_format[kLabelLines] = 3;
    page_format_state.page_format[kHeadFeed] = 0;
    page_format_state.page_format[kLabelBelow] = 0;
    page_format_state.page_format[kDown] = 0;
  }
  void TearDown() override {
    // The port is closed here as well, since a failed assertion can end a test while it is still
    // open.
    messages_state.print_port.close();
    std::remove(path_.c_str());
  }

  // Lays out and fills label line `line`; an empty list leaves the slot line blank.
  void put(int line, int slot, const Barcode& b) {
    LayoutItem& it = l_def[line].item[slot];
    it.type = static_cast<int16_t>(b.type);
    it.field = 1;
    it.column = static_cast<int16_t>(b.column);
    it.size = static_cast<int16_t>(b.size);
    it.height = 1;
    it.role = 2;
    // The count only grows, so refilling slot 0 does not drop slot 1 from the line.
    if (l_def[line].count <= slot) l_def[line].count = static_cast<int16_t>(slot + 1);
    layout_changed();
    // The whole line is blanked first, otherwise the 14 bytes of the shorter list would leave the
    // tail of a 28-byte list behind them.
    std::memset(prn_line[line][slot], ' ', kLineSize);
    std::memcpy(prn_line[line][slot], b.values, std::strlen(b.values));
  }

  std::string printed() {
    // The port is closed before the read, so that no output is still pending when the file is
    // read.
    messages_state.print_port.close();
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string path_;
};

TEST_F(BarcodeRow, LinesOfAHeldRowPrintAsEachLinePrintedAlone) {
  const Barcode jan{kItemEan13, 2, 1, "4901234567894,4512345678906,"};
  const Barcode other{kItemEan13, 2, 1, "4987654321098,"};
  const struct {
    const char* name;
    Barcode second;  // slot 0 of the second and third label lines
    Barcode third;
  } cases[] = {
      {"same values", jan, jan},
      {"other values", other, jan},
      {"other column", {kItemEan13, 9, 1, jan.values}, jan},
      {"other size", {kItemEan13, 2, 2, jan.values}, jan},
      {"other symbol", {kItemCode39, 2, 1, "AB-1,CD,"}, jan},
      {"blank line between", {kItemEan13, 2, 1, ""}, jan},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs before each of the two prints, so both start from the same layout and values whatever
    // the first print left there.
    auto fill = [&] {
      put(0, 0, jan);
      put(0, 1, other);
      put(1, 0, c.second);
      put(1, 1, jan);
      // The third line gets slot 0 only, while the first two also fill slot 1 with differing
      // values.
      put(2, 0, c.third);
    };
    // Each label line on its own, then the row.
    fill();
    ASSERT_TRUE(messages_state.print_port.open(path_.c_str()));
    for (int line = 0; line < 3; ++line) {
      // For a line where print_barcode_row returns 0, the test itself sends the pitch code and a
      // newline; the row print must come to the same bytes.
      if (print_barcode_row(line) == 0) {
        send_printer_code(kCodeLinePitch);
        messages_state.print_port.put('\n');
      }
    }
    std::string alone = printed();
    fill();
    ASSERT_TRUE(messages_state.print_port.open(path_.c_str()));
    print_label_row();
    EXPECT_EQ(printed(), alone);
  }
}

}  // namespace
