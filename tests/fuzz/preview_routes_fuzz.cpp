// The preview server's request path parser and Host check on any bytes: a target is one of the
// fixed routes only when it spells that route exactly (a query aside), and a Host passes only
// when it is one of the two names with the port.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "preview/routes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const preview::Route route = preview::parse_route(input);
  const std::string_view path = input.substr(0, input.find('?'));
  switch (route.kind) {
    case preview::RouteKind::kPage:
      if (path != "/") std::abort();
      break;
    case preview::RouteKind::kState:
      if (path != "/state") std::abort();
      break;
    case preview::RouteKind::kEvents:
      if (path != "/events") std::abort();
      break;
    case preview::RouteKind::kSheet:
      if (route.sheet < 1 || route.sheet > preview::kMaxSheetNumber ||
          path != "/sheet/" + std::to_string(route.sheet) + ".png")
        std::abort();
      break;
    case preview::RouteKind::kNotFound:
      break;
  }
  // The first two bytes choose a port; the rest is the Host header.
  if (size >= 2) {
    const int port = data[0] << 8 | data[1];
    const std::string_view host = input.substr(2);
    const std::string p = std::to_string(port);
    if (preview::host_allowed(host, port) != (host == "127.0.0.1:" + p || host == "localhost:" + p))
      std::abort();
  }
  return 0;
}
