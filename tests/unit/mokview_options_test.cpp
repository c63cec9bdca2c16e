// mokview's command line: options, their messages, output names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mokview/options.h"

namespace mokview {
namespace {

Action parse(std::vector<std::string> args, Options* o, std::string* message) {
  return parse_options(args, o, message);
}

TEST(MokviewOptions, Defaults) {
  Options o;
  std::string message;
  ASSERT_EQ(parse({"prn.out"}, &o, &message), Action::kRun);
  EXPECT_EQ(o.input, "prn.out");
  EXPECT_EQ(o.format, Format::kPdf);
  EXPECT_TRUE(o.draw_text);
  // 136 cells of 16 dots at 160 per inch across, 11 inches at 120 rows per inch down.
  EXPECT_EQ(page_width_dots(o), 2176);
  EXPECT_EQ(page_height_dots(o), 1320);
}

TEST(MokviewOptions, Values) {
  Options o;
  std::string message;
  ASSERT_EQ(parse({"--no-text", "-o", "band.pbm", "--resolution=320x240", "-s", "210x297",
                   "--font=f.hex", "--max-pages", "5", "-q", "in"},
                  &o, &message),
            Action::kRun)
      << message;
  EXPECT_FALSE(o.draw_text);
  EXPECT_EQ(o.output, "band.pbm");
  EXPECT_EQ(o.format, Format::kPbm);  // from the name
  EXPECT_EQ(o.dpi_x, 320);
  EXPECT_EQ(o.dpi_y, 240);
  EXPECT_EQ(page_width_dots(o), 2646);   // 210 mm at 320 per inch
  EXPECT_EQ(page_height_dots(o), 2806);  // 297 mm at 240 per inch
  EXPECT_EQ(o.font, "f.hex");
  EXPECT_EQ(o.max_pages, 5);
  EXPECT_TRUE(o.quiet);

  Options p;
  ASSERT_EQ(parse({"-fpng", "-r200", "-onamed.pdf", "--", "-in"}, &p, &message), Action::kRun);
  EXPECT_EQ(p.format, Format::kPng);  // -f wins over the name
  EXPECT_EQ(p.dpi_x, 200);
  EXPECT_EQ(p.dpi_y, 200);
  EXPECT_EQ(p.input, "-in");

  Options q;
  ASSERT_EQ(parse({"-qvo", "x.png", "in"}, &q, &message), Action::kRun) << message;
  EXPECT_TRUE(q.quiet);
  EXPECT_TRUE(q.verbose);
  EXPECT_EQ(q.output, "x.png");
  EXPECT_EQ(q.format, Format::kPng);
}

TEST(MokviewOptions, HelpAndVersion) {
  Options o;
  std::string message;
  EXPECT_EQ(parse({"--help"}, &o, &message), Action::kHelp);
  EXPECT_EQ(parse({"x", "-h"}, &o, &message), Action::kHelp);
  EXPECT_EQ(parse({"--version"}, &o, &message), Action::kVersion);
  EXPECT_EQ(parse({"-V"}, &o, &message), Action::kVersion);
}

TEST(MokviewOptions, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a", "b"},
      {"--bogus", "a"},
      {"-z", "a"},
      {"-qz", "a"},
      {"-o"},
      {"--format=gif", "a"},
      {"--resolution=0x120", "a"},
      {"--resolution=abc", "a"},
      {"--page-size=210", "a"},
      {"--page-size=-1x5", "a"},
      {"--page-size=1x1", "a"},        // fewer than 32 dots
      {"--page-size=9000x9000", "a"},  // more than 30000 dots
      {"--max-pages=-1", "a"},
      {"--max-pages=x", "a"},
      {"--no-text=1", "a"},
      {"-"},                          // standard input needs -o
      {"-o", "-", "-f", "png", "a"},  // PNG sheets need files
  };
  for (const auto& args : cases) {
    Options o;
    std::string message;
    EXPECT_EQ(parse(args, &o, &message), Action::kUsageError) << testing::PrintToString(args);
    EXPECT_FALSE(message.empty());
  }
}

TEST(MokviewOptions, OutputNames) {
  struct Case {
    const char* input;
    Format format;
    const char* expected;
  };
  const Case defaults[] = {
      {"prn.out", Format::kPdf, "prn.pdf"},  {"dir/job.prn", Format::kPng, "job.png"},
      {"noext", Format::kPbm, "noext.pbm"},  {".hidden", Format::kPdf, ".hidden.pdf"},
      {"dir/", Format::kPdf, "mokview.pdf"},
  };
  for (const Case& c : defaults) EXPECT_EQ(default_output(c.input, c.format), c.expected);

  const Case pages[] = {
      {"sheet.png", Format::kPng, "sheet-2.png"},
      {"SHEET.PNG", Format::kPng, "SHEET-2.PNG"},
      {"sheet", Format::kPng, "sheet-2.png"},
      {"band.pnm", Format::kPbm, "band-2.pnm"},
      {"a.b/sheet", Format::kPbm, "a.b/sheet-2.pbm"},
      {"sheet.pdf", Format::kPng, "sheet.pdf-2.png"},
  };
  for (const Case& c : pages) EXPECT_EQ(page_file_name(c.input, c.format, 2), c.expected);
}

}  // namespace
}  // namespace mokview
