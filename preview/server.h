// The preview's HTTP server on 127.0.0.1: the Host check and the fixed routes, on cpp-httplib.
#pragma once
#include "preview/snapshot.h"

namespace preview {

class Server {
 public:
  explicit Server(const Board& board);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on 127.0.0.1:port (0: a free port); the port taken, or -1 when none could be.
  int bind(int port);
  // Serves until stop(); false when it could not serve at all.
  bool serve();
  // Ends serve() and every open event stream.
  void stop();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace preview
