// The preview server's fixed table of routes, and the Host names it answers to. Nothing of a
// request's target is ever decoded or joined to a path: a target either is one of the routes,
// byte for byte, or it is not found.
#pragma once
#include <string_view>

namespace preview {

enum class RouteKind { kNotFound, kPage, kState, kEvents, kSheet };

struct Route {
  RouteKind kind = RouteKind::kNotFound;
  int sheet = 0;  // kSheet: the sheet's number, 1 to kMaxSheetNumber
};

constexpr int kMaxSheetNumber = 9999;

// The route of a request target as sent on the request line: "/" the page, "/state" the job as
// JSON, "/events" the stream of server-sent events, "/sheet/N.png" sheet N (N decimal, no leading
// zero). A query ("?..." after the path) is allowed and ignored; anything else is kNotFound.
Route parse_route(std::string_view target);

// True when the Host header is exactly "127.0.0.1:PORT" or "localhost:PORT" for the port the
// server listens on; a page of another name that resolves to 127.0.0.1 sends its own name.
bool host_allowed(std::string_view host, int port);

// True when a request's Origin header (empty: none sent) is absent or names this server itself,
// "http://127.0.0.1:PORT" or "http://localhost:PORT".
bool origin_allowed(std::string_view origin, int port);

// True when a browser's Sec-Fetch-Site header (empty: none sent) says the request comes from the
// page itself ("same-origin") or from the user ("none"): a foreign page may not even embed the
// sheets.
bool fetch_site_allowed(std::string_view site);

}  // namespace preview
