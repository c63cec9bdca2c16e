// Every request passes the pre-routing handler, which answers it whole: a foreign Host, Origin or
// fetch site gets 403,
// a method other than GET or HEAD 405, a target that is not one of the routes 404. No route of
// cpp-httplib and no mount point is ever set, so no request reaches a file.
#include "preview/server.h"

#include <httplib.h>

#include <atomic>
#include <string>

#include "preview/page.h"
#include "preview/routes.h"

namespace preview {

namespace {

constexpr int kEventWaitMs = 15000;  // a comment line keeps an idle event stream open
constexpr size_t kThreads = 32;      // requests served at once, event streams included

void refuse(httplib::Response& res, int status, const char* text) {
  res.status = status;
  res.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

}  // namespace

struct Server::Impl {
  explicit Impl(const Board& b) : board(b) {}
  const Board& board;
  httplib::Server http;
  int port = -1;

  httplib::Server::HandlerResponse answer(const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    if (req.get_header_value_count("Host") != 1 ||
        !host_allowed(req.get_header_value("Host"), port) ||
        req.get_header_value_count("Origin") > 1 ||
        !origin_allowed(req.get_header_value("Origin"), port) ||
        req.get_header_value_count("Sec-Fetch-Site") > 1 ||
        !fetch_site_allowed(req.get_header_value("Sec-Fetch-Site"))) {
      refuse(res, 403, "forbidden");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      refuse(res, 405, "method not allowed");
      return httplib::Server::HandlerResponse::Handled;
    }
    const Route route = parse_route(req.target);
    switch (route.kind) {
      case RouteKind::kPage:
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; img-src 'self'; connect-src 'self'; "
                       "script-src 'unsafe-inline'; style-src 'unsafe-inline'");
        res.set_content(page_html(), "text/html; charset=utf-8");
        break;
      case RouteKind::kState:
        res.set_content(state_json(*board.current()), "application/json");
        break;
      case RouteKind::kSheet: {
        auto snapshot = board.current();
        if (route.sheet > static_cast<int>(snapshot->pngs.size())) {
          refuse(res, 404, "no such sheet");
          break;
        }
        res.set_content(snapshot->pngs[static_cast<size_t>(route.sheet - 1)], "image/png");
        break;
      }
      case RouteKind::kEvents:
        stream_events(res);
        break;
      case RouteKind::kNotFound:
        refuse(res, 404, "not found");
        break;
    }
    return httplib::Server::HandlerResponse::Handled;
  }

  // One event per run, its generation as the data, the first at once; and an event "reads"
  // with the same data when the run's symbols are read back after it.
  void stream_events(httplib::Response& res) {
    struct Sent {
      uint64_t generation = UINT64_MAX;
      uint64_t version = 0;
    };
    auto sent = std::make_shared<Sent>();
    const Board* b = &board;
    res.set_chunked_content_provider(
        "text/event-stream", [b, sent](size_t, httplib::DataSink& sink) {
          if (b->closed()) return false;
          std::string text;
          uint64_t version = b->version();
          if (sent->generation == UINT64_MAX) {
            text = "retry: 500\n";
          } else {
            version = b->wait_version(sent->version, kEventWaitMs);
            if (b->closed()) return false;
          }
          const uint64_t now = b->current()->generation;
          if (now != sent->generation) {
            text += "data: " + std::to_string(now) + "\n\n";
          } else if (version != sent->version) {
            text += "event: reads\ndata: " + std::to_string(now) + "\n\n";
          } else {
            text += ": idle\n\n";
          }
          sent->generation = now;
          sent->version = version;
          return sink.write(text.data(), text.size());
        });
  }
};

Server::Server(const Board& board) : impl_(new Impl(board)) {
  impl_->http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    return impl_->answer(req, res);
  });
  impl_->http.set_payload_max_length(64 * 1024);
  // Each open page holds a thread with its event stream; a few tabs must not starve the rest.
  impl_->http.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  impl_->http.set_keep_alive_max_count(100);
}

Server::~Server() {
  delete impl_;
}

int Server::bind(int port) {
  const char* loopback = "127.0.0.1";
  if (port == 0) {
    impl_->port = impl_->http.bind_to_any_port(loopback);
  } else {
    impl_->port = impl_->http.bind_to_port(loopback, port) ? port : -1;
  }
  return impl_->port;
}

bool Server::serve() {
  return impl_->http.listen_after_bind();
}

void Server::stop() {
  impl_->http.stop();
}

}  // namespace preview
