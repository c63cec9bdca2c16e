// mokview's command line: options, their messages, output names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/mokview/options.h"
#include "tools/mokview/output_names.h"

namespace mokview {
namespace {

// The tests hand whole command lines, without the program name, to parse_options and look at three
// results: the returned action, the filled Options and the message. Good lines are checked field
// by field, bad ones by their action and mostly by the exact message text. The printer page
// formats and the label languages share one -f option but have their own settings, so each family
// has its own tests. The last test leaves the parser alone and checks how file names are made from
// an input name, a format and a sheet number.
Action parse(std::vector<std::string> args, Options* o, std::string* message) {
  return parse_options(args, o, message);
}

TEST(MokviewOptions, WithoutOptionsAPdfOf136ColumnsBy11Inches) {
  // Nothing is set here, so after the parse below every field but the input shows the default.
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

// Each option is written in a different form on purpose. A value that was not consumed by its
// option would be counted as a second input file and turn the run into a usage error.
TEST(MokviewOptions, ValuesLongShortAttachedSeparateAndBundled) {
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
  // Sizes in millimetres are rounded to the nearest dot: 210 / 25.4 * 320 is 2645.7, giving 2646,
  // while 297 / 25.4 * 240 is 2806.3, giving 2806.
  EXPECT_EQ(page_width_dots(o), 2646);   // 210 mm at 320 per inch
  EXPECT_EQ(page_height_dots(o), 2806);  // 297 mm at 240 per inch
  EXPECT_EQ(o.font, "f.hex");
  EXPECT_EQ(o.max_pages, 5);
  EXPECT_TRUE(o.quiet);

  Options p;
  // A value may follow its letter directly. The single number in -r200 sets both directions, and
  // the bare -- ends the options, so -in is a file name and not a bundle of letters.
  ASSERT_EQ(parse({"-fpng", "-r200", "-onamed.pdf", "--", "-in"}, &p, &message), Action::kRun);
  // The name given by -o comes after -f on this line and ends in .pdf, so the order of the two
  // does not decide the format.
  EXPECT_EQ(p.format, Format::kPng);  // -f wins over the name
  EXPECT_EQ(p.dpi_x, 200);
  EXPECT_EQ(p.dpi_y, 200);
  EXPECT_EQ(p.input, "-in");

  Options q;
  // In a bundle only the last letter can take its value from the next argument: q and v are
  // switches, then o takes x.png, which leaves one input file.
  ASSERT_EQ(parse({"-qvo", "x.png", "in"}, &q, &message), Action::kRun) << message;
  EXPECT_TRUE(q.quiet);
  EXPECT_TRUE(q.verbose);
  EXPECT_EQ(q.output, "x.png");
  EXPECT_EQ(q.format, Format::kPng);
}

TEST(MokviewOptions, HelpAndVersionWhereverTheyStand) {
  Options o;
  std::string message;
  // Asking for help needs no input file, although an empty command line is an error.
  EXPECT_EQ(parse({"--help"}, &o, &message), Action::kHelp);
  EXPECT_EQ(parse({"x", "-h"}, &o, &message), Action::kHelp);
  EXPECT_EQ(parse({"--version"}, &o, &message), Action::kVersion);
  EXPECT_EQ(parse({"-V"}, &o, &message), Action::kVersion);
}

TEST(MokviewOptions, BadCommandLinesAreUsageErrors) {
  // This table checks only that each line is refused with some message; the exact texts are in the
  // next test. For the upper limit, 9000 mm at 160 per inch is about 56693 dots, and at 120 per
  // inch about 42520, so both sides are over 30000.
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
    // A new string for each case, so that a message left by an earlier case cannot satisfy the
    // check below.
    std::string message;
    EXPECT_EQ(parse(args, &o, &message), Action::kUsageError) << testing::PrintToString(args);
    EXPECT_FALSE(message.empty());
  }
}

// The message of each kind of mistake, exactly; the first mistake in the line is the one told.
TEST(MokviewOptions, UsageErrorMessages) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // An unknown long name with a value is told as taking no value, and without one as unknown. For
  // letters, the message quotes the bundle from the first bad letter on: -vqzo passes v and q,
  // then reports -zo. A character of several bytes is therefore quoted whole. A missing value is
  // reported ahead of a missing input file, as the case with -o alone shows.
  const Case cases[] = {
      {{}, "no input file"},
      {{"a", "b"}, "one input file only ('b' is one too many)"},
      {{"--bogus", "a"}, "unknown option '--bogus'"},
      {{"--bogus=1", "a"}, "option '--bogus' takes no value"},
      {{"---x", "a"}, "unknown option '---x'"},
      {{"--=x", "a"}, "option '--' takes no value"},
      // Long names are taken whole, never abbreviated.
      {{"--verb", "a"}, "unknown option '--verb'"},
      {{"--out=x.pdf", "a"}, "option '--out' takes no value"},
      {{"--out", "x.pdf", "a"}, "unknown option '--out'"},
      {{"--p=a4", "a"}, "option '--p' takes no value"},
      {{"-z", "a"}, "unknown option '-z'"},
      {{"-zq", "a"}, "unknown option '-zq'"},
      {{"-qz", "a"}, "unknown option '-z'"},
      {{"-vqzo", "a"}, "unknown option '-zo'"},
      {{"-:", "a"}, "unknown option '-:'"},
      {{"-\xc3\xa9", "a"}, "unknown option '-\xc3\xa9'"},
      {{"-o"}, "option '-o' needs a value"},
      {{"a", "-qo"}, "option '-o' needs a value"},
      {{"a", "--output"}, "option '--output' needs a value"},
      {{"a", "--o"}, "option '--o' needs a value"},
      {{"--no-text=1", "a"}, "option '--no-text' takes no value"},
      {{"--quiet=", "a"}, "option '--quiet' takes no value"},
      {{"--format=gif", "a"}, "unknown format 'gif' (pdf, png or pbm)"},
      {{"-f", "PDF", "a"}, "unknown format 'PDF' (pdf, png or pbm)"},
      {{"--resolution=0x120", "a"}, "bad resolution '0x120' (dots per inch, such as 160x120)"},
      {{"-r", "2401", "a"}, "bad resolution '2401' (dots per inch, such as 160x120)"},
      {{"--page-size=210", "a"}, "bad page size '210' (millimetres, such as 210x297)"},
      {{"--paper=a5", "a"}, "unknown paper 'a5' (a4 or letter)"},
      {{"--max-pages=x", "a"}, "bad page count 'x'"},
      {{"--max-pages=", "a"}, "bad page count ''"},
      // 1 mm is 6.3 dots at 160 per inch and 4.7 at 120.
      {{"--page-size=1x1", "a"}, "the sheet would be 6x5 dots; each side must be 32 to 30000"},
      {{"-"}, "reading standard input needs an output name (-o)"},
      {{"--paper=a4", "-f", "png", "a"}, "--paper is for PDF output"},
      {{"-o", "-", "-f", "png", "a"},
       "PNG sheets need a file name; use pdf or pbm for standard output"},
      // Options are read in order, then the files are counted.
      {{"a", "b", "--bogus", "-f", "gif"}, "unknown option '--bogus'"},
      {{"a", "b", "-f", "gif", "--bogus"}, "unknown format 'gif' (pdf, png or pbm)"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string message;
    EXPECT_EQ(parse(c.args, &o, &message), Action::kUsageError) << testing::PrintToString(c.args);
    // The left side is a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(message, c.message) << testing::PrintToString(c.args);
  }
}

// The label printer formats: each option's value lands in the label's settings, the file and
// the output default to standard input and output, and the page limit is off.
TEST(MokviewOptions, LabelFormatsAndTheirSettings) {
  Options o;
  std::string message;
  // The sizes are whole or end in a half, which binary floating point holds exactly, so the plain
  // equality checks below need no tolerance.
  ASSERT_EQ(parse({"-f", "tspl", "--dpi=300", "--label=50x30.5", "--gap=2.5", "--darkness=15",
                   "--speed=4", "--offset=1.5,0", "--copies=3"},
                  &o, &message),
            Action::kRun)
      << message;
  // The labels flag says which family of formats is in force; label.language then tells which of
  // the label languages it is.
  EXPECT_TRUE(o.labels);
  EXPECT_EQ(o.label.language, ThermalLanguage::kTspl);
  EXPECT_EQ(o.input, "-");
  EXPECT_EQ(o.output, "-");
  EXPECT_EQ(o.max_pages, 0);
  EXPECT_EQ(o.label.dpi, 300);
  EXPECT_EQ(o.label.width_mm, 50);
  EXPECT_EQ(o.label.height_mm, 30.5);
  EXPECT_EQ(o.label.gap_mm, 2.5);
  EXPECT_EQ(o.label.darkness, 15);
  EXPECT_EQ(o.label.speed, 4);
  EXPECT_EQ(o.label.offset_x_mm, 1.5);
  EXPECT_EQ(o.label.offset_y_mm, 0);
  EXPECT_EQ(o.label.copies, 3);

  Options p;
  // The same defaults are overridden here: a named file, a named output and a page limit. The
  // darkness is the lowest that escpos takes, and its minus sign must be read as part of the
  // value.
  ASSERT_EQ(parse({"job.prn", "--max-pages=7", "-o", "out.bin", "-f", "escpos", "--no-cut",
                   "--darkness=-6"},
                  &p, &message),
            Action::kRun)
      << message;
  EXPECT_EQ(p.label.language, ThermalLanguage::kEscPos);
  EXPECT_EQ(p.input, "job.prn");
  EXPECT_EQ(p.output, "out.bin");
  EXPECT_EQ(p.max_pages, 7);
  EXPECT_EQ(p.label.dpi, 203);  // the default head
  EXPECT_EQ(p.label.darkness, -6);
  EXPECT_FALSE(p.label.speed.has_value());  // the printer's own
  // This comes from --no-cut: the job ends with a form feed.
  EXPECT_EQ(p.label.escpos_end, EscPosEnd::kFormFeed);

  // The last -f wins, either way.
  Options q;
  ASSERT_EQ(parse({"-f", "zpl", "-f", "pdf", "a"}, &q, &message), Action::kRun);
  EXPECT_FALSE(q.labels);
  // The same q goes through both parses, so this one starts from an object already used for a PDF
  // run and must turn the labels flag on again.
  ASSERT_EQ(parse({"-f", "pdf", "-f", "epl", "a"}, &q, &message), Action::kRun);
  EXPECT_TRUE(q.labels);
  EXPECT_EQ(q.label.language, ThermalLanguage::kEpl);
}

// A value outside the language's range, or a setting it lacks, is told with the range; the
// ranges are those of the languages' command references.
TEST(MokviewOptions, LabelUsageErrorMessages) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // A value that cannot be read gets a "bad" message, and one that can be read but does not suit
  // the language gets its range. So 250 dpi is bad for all, while 600 is a known head that epl
  // lacks. The epl gap limits are dots turned into millimetres: 16 and 240 dots at 203 dpi are 2.0
  // and 30.0 mm, 18 and 240 at 300 dpi are 1.5 and 20.3 mm. A gap of 21 mm at 300 dpi would be 248
  // dots, over the limit.
  const Case cases[] = {
      {{"--dpi=300", "a"}, "--dpi is for label printers (-f zpl, tspl, epl or escpos)"},
      {{"-f", "png", "--copies=2", "a"},
       "--copies is for label printers (-f zpl, tspl, epl or escpos)"},
      {{"-f", "zpl", "--dpi=250"}, "bad dpi '250' (203, 300 or 600)"},
      {{"-f", "epl", "--dpi=600"}, "epl printers have no 600 dpi head"},
      {{"-f", "zpl", "--label=50"}, "bad label size '50' (millimetres, such as 50x30)"},
      {{"-f", "zpl", "--label=0x30"}, "bad label size '0x30' (millimetres, such as 50x30)"},
      {{"-f", "zpl", "--offset=-1,2"}, "bad offset '-1,2' (millimetres X,Y, each 0 or more)"},
      {{"-f", "zpl", "--offset=1,-0.5"}, "bad offset '1,-0.5' (millimetres X,Y, each 0 or more)"},
      {{"-f", "zpl", "--offset=3"}, "bad offset '3' (millimetres X,Y, each 0 or more)"},
      {{"-f", "tspl", "--gap=-1"}, "bad gap '-1' (millimetres, 0 or more)"},
      {{"-f", "zpl", "--gap=3"}, "zpl has no gap setting (--gap)"},
      {{"-f", "escpos", "--gap=3"}, "escpos has no gap setting (--gap)"},
      {{"-f", "tspl", "--gap=25.5"},
       "--gap=25.5 is outside tspl's range at 203 dpi (0 to 25.4 mm)"},
      // EPL2's Q: 16 to 240 dots at 203 dpi (1.5 mm is 12 dots), 18 to 240 at 300.
      {{"-f", "epl", "--gap=1.5"},
       "--gap=1.5 is outside epl's range at 203 dpi (0, or 2.0 to 30.0 mm)"},
      {{"-f", "epl", "--dpi=300", "--gap=21"},
       "--gap=21 is outside epl's range at 300 dpi (0, or 1.5 to 20.3 mm)"},
      {{"-f", "zpl", "--darkness=31"}, "--darkness=31 is outside zpl's range (0 to 30)"},
      {{"-f", "tspl", "--darkness=16"}, "--darkness=16 is outside tspl's range (0 to 15)"},
      {{"-f", "epl", "--darkness=-1"}, "--darkness=-1 is outside epl's range (0 to 15)"},
      {{"-f", "escpos", "--darkness=7"}, "--darkness=7 is outside escpos's range (-6 to 6)"},
      {{"-f", "zpl", "--speed=15"}, "--speed=15 is outside zpl's range (1 to 14)"},
      {{"-f", "epl", "--speed=7"}, "--speed=7 is outside epl's range (1 to 6)"},
      {{"-f", "escpos", "--speed=0"}, "--speed=0 is outside escpos's range (1 to 9)"},
      {{"-f", "zpl", "--copies=0"}, "--copies=0 is outside zpl's range (1 to 99999999)"},
      {{"-f", "epl", "--copies=65536"}, "--copies=65536 is outside epl's range (1 to 65535)"},
      {{"-f", "escpos", "--copies=2"}, "escpos has no copy count (--copies)"},
      {{"-f", "zpl", "--speed=fast"}, "bad speed 'fast' (a whole number)"},
      {{"-f", "zpl", "--no-cut"}, "--no-cut is for escpos"},
      {{"-f", "zpl", "-r", "200"},
       "--resolution is for pdf, png and pbm; label printers take --dpi"},
      {{"-f", "zpl", "--paper=a4"}, "--paper is for PDF output"},
      {{"-f", "zpl", "a", "b"}, "one input file only ('b' is one too many)"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string message;
    EXPECT_EQ(parse(c.args, &o, &message), Action::kUsageError) << testing::PrintToString(c.args);
    EXPECT_EQ(message, c.message) << testing::PrintToString(c.args);
  }
}

// Single letters written as long options, values that begin with '-', and options after the
// file, even when the environment asks for POSIX order.
TEST(MokviewOptions, LettersAsLongNamesAndValuesThatLookLikeOptions) {
  Options o;
  std::string message;
  // A single letter after two dashes works like the same letter after one, with its value after
  // the equals sign.
  ASSERT_EQ(parse({"--o=x.png", "--q", "--v", "in"}, &o, &message), Action::kRun) << message;
  EXPECT_EQ(o.output, "x.png");
  EXPECT_EQ(o.format, Format::kPng);
  EXPECT_TRUE(o.quiet);
  EXPECT_TRUE(o.verbose);

  Options p;
  // An option that needs a value takes the next argument whatever it looks like. Here -- becomes
  // the output name and does not end the options, and -q becomes the font and does not set quiet.
  ASSERT_EQ(parse({"-o", "--", "--font", "-q", "in"}, &p, &message), Action::kRun) << message;
  EXPECT_EQ(p.output, "--");
  EXPECT_EQ(p.font, "-q");
  EXPECT_FALSE(p.quiet);
  EXPECT_EQ(p.input, "in");

  Options empty;
  ASSERT_EQ(parse({"", "--output="}, &empty, &message), Action::kRun) << message;
  EXPECT_EQ(empty.input, "");
  EXPECT_EQ(empty.output, "");

  EXPECT_EQ(parse({"--h"}, &o, &message), Action::kHelp);
  // With one dash this is a bundle, and its first letter h already asks for help, so the letters
  // after it are not reported as unknown.
  EXPECT_EQ(parse({"-help"}, &o, &message), Action::kHelp);
  EXPECT_EQ(parse({"--V"}, &o, &message), Action::kVersion);
  // Reading stops at V, so the unknown option after it is never reported.
  EXPECT_EQ(parse({"-qV", "--bogus"}, &o, &message), Action::kVersion);

  const char* posix = std::getenv("POSIXLY_CORRECT");
  // The text is copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = posix != nullptr ? posix : "";
  // With this variable set, the C library's getopt stops at the first argument that is not an
  // option. If the parser followed that, -q and the rest after the file would be taken as more
  // files.
  setenv("POSIXLY_CORRECT", "1", 1);
  Options late;
  const Action action = parse({"in", "-q", "--format", "pbm"}, &late, &message);
  // The environment is put back before any ASSERT, because a failing ASSERT leaves the test at
  // once and later tests in this process would see the changed variable. A variable that was not
  // there is removed, as its mere presence counts.
  if (posix != nullptr) {
    setenv("POSIXLY_CORRECT", saved.c_str(), 1);
  } else {
    unsetenv("POSIXLY_CORRECT");
  }
  ASSERT_EQ(action, Action::kRun) << message;
  EXPECT_EQ(late.input, "in");
  EXPECT_TRUE(late.quiet);
  EXPECT_EQ(late.format, Format::kPbm);
}

TEST(MokviewOptions, OutputNamesFromTheInputAndNumberedSheets) {
  // The input field is the input file's name in the first table and the output name in the second.
  struct Case {
    const char* input;
    Format format;
    const char* expected;
  };
  // The default name drops the directory and the last extension. A leading dot does not start an
  // extension, so .hidden stays whole, and a path that ends in a slash has no name to use and gets
  // mokview.
  const Case defaults[] = {
      {"prn.out", Format::kPdf, "prn.pdf"},  {"dir/job.prn", Format::kPng, "job.png"},
      {"noext", Format::kPbm, "noext.pbm"},  {".hidden", Format::kPdf, ".hidden.pdf"},
      {"dir/", Format::kPdf, "mokview.pdf"},
  };
  for (const Case& c : defaults) EXPECT_EQ(default_output(c.input, c.format), c.expected);

  // The number goes before an extension that fits the format, in either case of letters, and pnm
  // counts as fitting PBM. Otherwise the number and the format's own extension are added at the
  // end, so sheet.pdf becomes sheet.pdf-2.png. The dot in a.b belongs to the directory and is not
  // an extension.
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
