/*
 * Holds the fixed help and version texts of the command line as constant arrays. A const array at
 * namespace scope is private to its file unless an extern declaration comes before it, so other
 * files can link to these two only while the include supplies such declarations. The defaults in
 * the help are typed in by hand, not computed from the options, so a changed default must be
 * changed here too.
 */
#include "tools/mokview/options.h"

namespace mokview {

// The pieces are joined into one string, so each line needs its own \n or it runs into the next.
// The default sizes agree with each other: 345.44 mm is 13.6 inches, at 160 dots per inch 2176
// dots, or 136 cells of 16 dots; 279.4 mm is 11 inches.
const char kUsage[] =
    "Usage: mokview [OPTION]... FILE\n"
    "Render a print-port file of the label printing system (default printer codes) as the\n"
    "16-dot dot-matrix printer would print it: one PDF of all sheets, or one PNG or PBM\n"
    "file per sheet. FILE - reads standard input. A form feed ends a sheet.\n"
    "\n"
    "  -o, --output=NAME        output file (default: FILE's name with .pdf, .png or .pbm);\n"
    "                           PNG and PBM sheets are NAME-1.png, NAME-2.png, ...;\n"
    "                           - writes a PDF, or all PBM sheets, to standard output\n"
    "                           (so does a device or pipe); a file is replaced only when\n"
    "                           it is complete, and kept as it was when writing fails\n"
    "  -f, --format=FORMAT      pdf, png or pbm (default: from NAME's extension, else pdf)\n"
    "  -r, --resolution=HxV     dots per inch across and down (default 160x120); one\n"
    "                           number sets both\n"
    "  -s, --page-size=WxH      sheet size in millimetres (default 345.44x279.4: 136\n"
    "                           columns wide, 11 inches long)\n"
    "      --paper=PAPER        PDF pages of a4 or letter paper instead of the sheet's\n"
    "                           size: the sheet keeps its real size at the paper's top\n"
    "                           left corner, scaled down (aspect kept) only when it is\n"
    "                           larger; the paper is turned when that scales it less\n"
    "      --font=FILE          16-dot glyphs in .hex or .hex.gz form (default: GNU Unifont\n"
    "                           from /usr/share/unifont; boxes when none is found)\n"
    "      --no-text            draw graphics only; text moves the head but leaves no ink\n"
    "      --max-pages=N        stop after N sheets (default 1000; 0: no limit)\n"
    "  -q, --quiet              no warnings or messages; errors are still reported\n"
    "  -v, --verbose            name each file written\n"
    "  -h, --help               show this help and exit\n"
    "  -V, --version            show the version and exit\n"
    "\n"
    "Text cells are 16 dots wide (double-byte characters two cells), glyphs 16 dots high;\n"
    "glyph dots are drawn two dots wide (8x16 glyphs fill a cell; narrower glyphs are\n"
    "centred). ESC T counts dot rows; graphics bands are 16 rows.\n"
    "Unknown codes are skipped and counted on standard error.\n"
    "\n"
    "Print a job on any printer, e.g. through CUPS:\n"
    "  MOK_PRINTER='|mokview -q --paper=a4 -o - - | lp -d office'\n"
    "\n"
    "Exit status: 0 when the sheets were written (warnings included), 1 when the input or\n"
    "the font could not be read, nothing was printed, or the output could not be written,\n"
    "2 on a usage error.\n";

// Carries its own newline, as the help does, so it can be written out as it stands.
const char kVersion[] = "mokview 1.0\n";

}  // namespace mokview
