// Decimal printer-code parameters at the ends of their range.
#include <gtest/gtest.h>

#include <string>

#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"
#include "tests/unit/print_test_util.h"

namespace {

// Sets the line pitch to values up to both ends of the 16-bit range, sends it as a decimal
// parameter and compares the bytes at the port.
class CodeDecimal : public print_test::PrintState {};

TEST_F(CodeDecimal, WrittenAsZeroPaddedDecimalThenCutToTheirDigits) {
  // The sign takes up one of the digits, and a cut keeps the right-hand end: 32767 in four digits
  // gives 2767, and -5 in one digit loses its sign.
  const struct {
    int digits;
    int value;
    const char* expected;
  } cases[] = {
      {1, 0, "0"},         {3, 0, "000"},         {1, -5, "5"},
      {2, -5, "-5"},       {6, -32768, "-32768"}, {8, -32768, "-0032768"},
      {5, 32767, "32767"}, {4, 32767, "2767"},    {20, -1, "-0000000000000000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SCOPED_TRACE(c.digits);
    open_port();
    code(kCodeLinePitch, "", 1, c.digits);
    page_format_state.page_format[kLinePitch] = static_cast<int16_t>(c.value);
    send_code_parameter(kCodeLinePitch);
    EXPECT_EQ(printed(), c.expected);
  }
}

}  // namespace
