// The preview's route table and Host check: only exact spellings of its own routes are routes,
// and only its two host names with its port pass.
#include <gtest/gtest.h>

#include "preview/routes.h"

namespace {

using preview::RouteKind;

// Feeds request targets and header values to four free functions of the preview and compares each
// answer with a table row. The tests share no state, so their order does not matter. A route
// answer is a kind with a sheet number; the other three answer yes or no, and the host and origin
// checks also take the port.
struct RouteCase {
  const char* target;
  RouteKind kind;
  // Zero in each row that is not a sheet, so a refused target must not leave a parsed number
  // behind.
  int sheet;
};

// A query does not change the route: /sheet/9999.png?g=12 is still sheet 9999. Sheet numbers run
// from 1 to 9999 without a leading zero, and %31 is not decoded into 1.
const RouteCase kRoutes[] = {
    {"/", RouteKind::kPage, 0},
    {"/?x=1", RouteKind::kPage, 0},
    {"/state", RouteKind::kState, 0},
    {"/events", RouteKind::kEvents, 0},
    {"/sheet/1.png", RouteKind::kSheet, 1},
    {"/sheet/9999.png?g=12", RouteKind::kSheet, 9999},
    {"/sheet/10000.png", RouteKind::kNotFound, 0},
    {"/sheet/0.png", RouteKind::kNotFound, 0},
    {"/sheet/01.png", RouteKind::kNotFound, 0},
    {"/sheet/-1.png", RouteKind::kNotFound, 0},
    {"/sheet/.png", RouteKind::kNotFound, 0},
    {"/sheet/1.png/", RouteKind::kNotFound, 0},
    {"/sheet/1.PNG", RouteKind::kNotFound, 0},
    {"/sheet/%31.png", RouteKind::kNotFound, 0},
    {"/sheet/../t.def", RouteKind::kNotFound, 0},
    {"/sheet/1/../../t.png", RouteKind::kNotFound, 0},
    {"/t.def", RouteKind::kNotFound, 0},
    {"/../t.def", RouteKind::kNotFound, 0},
    {"/%2e%2e/t.def", RouteKind::kNotFound, 0},
    {"//state", RouteKind::kNotFound, 0},
    {"/state/", RouteKind::kNotFound, 0},
    {"/State", RouteKind::kNotFound, 0},
    {"/etc/passwd", RouteKind::kNotFound, 0},
    {"http://127.0.0.1:8080/", RouteKind::kNotFound, 0},
    {"", RouteKind::kNotFound, 0},
    {"*", RouteKind::kNotFound, 0},
};

TEST(PreviewRoutes, OnlyTheExactSpellingOfARouteIsOne) {
  for (const RouteCase& c : kRoutes) {
    preview::Route route = preview::parse_route(c.target);
    EXPECT_EQ(route.kind, c.kind) << c.target;
    EXPECT_EQ(route.sheet, c.sheet) << c.target;
  }
}

TEST(PreviewRoutes, AByteOfNulInThePathIsNoRoute) {
  // The length is given by hand because a view made from the bare literal would end at the NUL and
  // read as "/", which is a route. The 13 below is the 12 characters of the path and the NUL.
  EXPECT_EQ(preview::parse_route(std::string_view("/\0", 2)).kind, RouteKind::kNotFound);
  EXPECT_EQ(preview::parse_route(std::string_view("/sheet/1.png\0", 13)).kind,
            RouteKind::kNotFound);
}

struct HostCase {
  const char* host;
  bool allowed;
};

// The port must be spelled exactly: 08080 fails although its number is the same.
const HostCase kHosts[] = {
    {"127.0.0.1:8080", true},
    {"localhost:8080", true},
    {"127.0.0.1", false},
    {"localhost", false},
    {"127.0.0.1:80", false},
    {"127.0.0.1:08080", false},
    {"LOCALHOST:8080", false},
    {"evil.example:8080", false},
    {"127.0.0.1.evil:8080", false},
    {"localhost.:8080", false},
    {"[::1]:8080", false},
    {"127.0.0.1:8080 ", false},
    {"", false},
    {"0.0.0.0:8080", false},
    {"127.0.0.1:8080@evil", false},
};

TEST(PreviewRoutes, OnlyTheTwoHostNamesWithThePortPass) {
  for (const HostCase& c : kHosts)
    EXPECT_EQ(preview::host_allowed(c.host, 8080), c.allowed) << c.host;
}

TEST(PreviewRoutes, OnlyNoOriginOrItsOwnPasses) {
  // An empty string passes, but the text "null" does not. Scheme, port and the lack of a final
  // slash all count.
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"http://127.0.0.1:8080", true},
      {"http://localhost:8080", true},
      {"null", false},
      {"http://evil.example", false},
      {"http://127.0.0.1:8081", false},
      {"https://127.0.0.1:8080", false},
      {"http://127.0.0.1:8080/", false},
  };
  for (const auto& [origin, allowed] : cases)
    EXPECT_EQ(preview::origin_allowed(origin, 8080), allowed) << origin;
}

TEST(PreviewRoutes, OnlyTheSameOriginOrTheUserFetches) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},           {"same-origin", true}, {"none", true},
      {"same-site", false}, {"cross-site", false}, {"Same-Origin", false},
  };
  for (const auto& [site, allowed] : cases)
    EXPECT_EQ(preview::fetch_site_allowed(site), allowed) << site;
}

}  // namespace
