// The preview's route table and Host check.
#include "preview/routes.h"

#include <cstdio>
#include <string>

namespace preview {

namespace {

// Decides by plain text comparison which route a target names and whether the Host, Origin and
// Sec-Fetch-Site values are accepted; each function depends on its arguments alone, and
// origin_allowed strips the scheme and leaves the rest to host_allowed.
constexpr std::string_view kSheetPrefix = "/sheet/";
constexpr std::string_view kSheetSuffix = ".png";

// A sheet number: 1 to kMaxSheetNumber in plain decimal digits; 0 when the text is not one.
int sheet_number(std::string_view digits) {
  // Four digits cap n at 9999, which is kMaxSheetNumber, and refusing a leading zero leaves each
  // sheet one spelling: "12" gives 12, "012" gives 0.
  if (digits.empty() || digits.size() > 4 || digits[0] == '0') return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

Route parse_route(std::string_view target) {
  std::string_view path = target.substr(0, target.find('?'));
  if (path == "/") return Route{RouteKind::kPage, 0};
  if (path == "/state") return Route{RouteKind::kState, 0};
  if (path == "/events") return Route{RouteKind::kEvents, 0};
  // The size test comes first and asks for at least one character between prefix and suffix, so
  // the subtractions below cannot wrap.
  if (path.size() > kSheetPrefix.size() + kSheetSuffix.size() &&
      path.substr(0, kSheetPrefix.size()) == kSheetPrefix &&
      path.substr(path.size() - kSheetSuffix.size()) == kSheetSuffix) {
    int n = sheet_number(
        path.substr(kSheetPrefix.size(), path.size() - kSheetPrefix.size() - kSheetSuffix.size()));
    if (n > 0) return Route{RouteKind::kSheet, n};
  }
  return Route{};
}

bool host_allowed(std::string_view host, int port) {
  char suffix[16];
  const int n = std::snprintf(suffix, sizeof suffix, ":%d", port);
  // The host must be longer than the suffix, which leaves a name of at least one character.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof suffix || host.size() <= static_cast<size_t>(n))
    return false;
  const std::string_view name = host.substr(0, host.size() - static_cast<size_t>(n));
  return host.substr(name.size()) == suffix && (name == "127.0.0.1" || name == "localhost");
}

bool origin_allowed(std::string_view origin, int port) {
  constexpr std::string_view kScheme = "http://";
  if (origin.empty()) return true;
  return origin.substr(0, kScheme.size()) == kScheme &&
         host_allowed(origin.substr(kScheme.size()), port);
}

bool fetch_site_allowed(std::string_view site) {
  return site.empty() || site == "same-origin" || site == "none";
}

}  // namespace preview
