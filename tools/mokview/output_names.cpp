/*
 * Derives output names and formats from the text of names, with one look at the file system to
 * tell a device or pipe from a file; page_file_name relies on format_of_name and format_extension
 * agreeing on extensions.
 */
#include "tools/mokview/output_names.h"

#include <sys/stat.h>

#include "tools/mokview/option_values.h"

namespace mokview {

namespace {

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The format named by an output file's extension, if any.
bool format_of_name(const std::string& name, Format* format) {
  const std::string n = lower_ascii(name);
  if (ends_with(n, ".pdf")) {
    *format = Format::kPdf;
  } else if (ends_with(n, ".png")) {
    *format = Format::kPng;
  } else if (ends_with(n, ".pbm") || ends_with(n, ".pnm")) {
    *format = Format::kPbm;
  } else {
    return false;
  }
  return true;
}

bool sheets_in_one_stream(const Options& o) {
  if (o.output == "-") return true;
  // stat follows links, so a link to a pipe counts as the pipe; a name that does not exist yet
  // gives false.
  struct stat st;
  return !o.output.empty() && stat(o.output.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
         !S_ISDIR(st.st_mode);
}

const char* format_extension(Format format) {
  switch (format) {
    case Format::kPng:
      return "png";
    case Format::kPbm:
      return "pbm";
    case Format::kPdf:
      break;
  }
  return "pdf";
}

std::string default_output(const std::string& input, Format format) {
  // Without a slash, npos + 1 wraps to 0 and the whole input is kept.
  std::string name = input.substr(input.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  // A leading dot starts no extension: ".scan" becomes ".scan.pdf" for kPdf.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty() || name == "." || name == "..") name = "mokview";
  return name + "." + format_extension(format);
}

std::string page_file_name(const std::string& output, Format format, long page) {
  // Built by appending: g++'s optimiser warns (-Wrestrict) of a string inserted in front.
  std::string ext = ".";
  ext += format_extension(format);
  std::string name;
  Format named;
  const bool has_extension = format_of_name(output, &named) && named == format;
  // The recognised extensions are all four characters with the dot, so "a.PNM" for kPbm splits at
  // 1 and page 2 is "a-2.PNM"; "a.pdf" for kPng keeps its ending and gives "a.pdf-2.png".
  const size_t dot = has_extension ? output.size() - ext.size() : output.size();
  name.append(output, 0, dot);
  name += '-';
  name += std::to_string(page);
  name.append(has_extension ? output.substr(dot) : ext);
  return name;
}

}  // namespace mokview
