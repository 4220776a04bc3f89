// An HTTP server on the loopback address for the fetch's tests: it replays recorded responses
// by request target, and gives the faults a real service gives (an error status, a body cut
// short, no answer at all). Started by the test and stopped when it ends.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace league::testing {

class ReplayServer {
 public:
  struct Reply {
    enum class Kind {
      kWhole,     // the status and the whole body
      kCutShort,  // the status, a Content-Length of the whole body, and half of it
      kSilent,    // the request read, and no answer until the server stops
    };
    int status = 200;
    std::string body;
    Kind kind = Kind::kWhole;
  };

  ReplayServer();
  ~ReplayServer();
  ReplayServer(const ReplayServer&) = delete;
  ReplayServer& operator=(const ReplayServer&) = delete;

  // "http://127.0.0.1:PORT"
  std::string url() const;
  // The replies to a request target ("/api/v1/game/744914/boxscore"), one a request, in
  // order; the last is given again to every further request. A target with none is a 404.
  void answer(const std::string& target, std::vector<Reply> replies);
  // The requests made for a target, and in all.
  int requests(const std::string& target) const;
  int requests() const;

  // An address on the loopback where nothing listens: a connection there is refused.
  static std::string refusingUrl();

 private:
  void serve();
  void handle(int connection);

  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Reply>> replies_;
  std::map<std::string, int> counts_;
  int total_ = 0;
  std::vector<int> silent_;
  std::thread thread_;
};

}  // namespace league::testing
