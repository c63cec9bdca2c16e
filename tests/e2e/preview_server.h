// A running `mok --preview FILE` for the tests, and plain HTTP requests to it over a socket.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

struct HttpReply {
  int status = 0;    // 0 when no reply came
  std::string head;  // the status line and headers, as sent
  std::string body;
};

// Sends `request` (a whole raw request) to 127.0.0.1:port and reads the reply to its end (the
// request should say "Connection: close").
HttpReply http_raw(int port, const std::string& request);
// GET `target` with Host 127.0.0.1:port.
HttpReply http_get(int port, const std::string& target);
// The value of the first JSON number member `"name":N` in `json`, or -1.
long json_number(const std::string& json, const std::string& name);
// The values of every JSON string member `"name":"..."` in `json`, in order, unescaped (\uXXXX
// as UTF-8).
std::vector<std::string> json_strings(const std::string& json, const std::string& name);

class PreviewServer {
 public:
  // Starts `mok --preview` with `args` in the scratch folder (environment as Scratch::run, plus
  // TMPDIR=<folder>/tmp, which it makes) and reads the address line.
  PreviewServer(Scratch& scratch, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env = {});
  // Stops it (SIGTERM) if it still runs.
  ~PreviewServer();
  PreviewServer(const PreviewServer&) = delete;
  PreviewServer& operator=(const PreviewServer&) = delete;

  int port() const { return port_; }
  const std::string& first_line() const { return first_line_; }
  pid_t pid() const { return pid_; }
  // Sends `signal` and waits; the exit status (128 + signal when killed), -1 when it did not end
  // within 20 s.
  int stop(int signal);
  // Waits until /state has a generation above `generation` with the symbols of its sheets read
  // back (at most 20 s); its JSON, or "".
  std::string wait_generation(long generation);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string first_line_;
};

// Saves `bytes` as `name` in the folder as vim does: a new file beside it, renamed over it.
void save_by_rename(Scratch& scratch, const std::string& name, const std::string& bytes);
// The values zbarimg reads in a PNG, sorted; empty when none.
std::vector<std::string> read_barcodes(Scratch& scratch, const std::string& png);
bool have_program(const char* name);
