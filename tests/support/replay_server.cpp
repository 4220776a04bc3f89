/*
 * Serves canned HTTP replies on a loopback port from one background thread. serve() waits on the
 * listening socket and a pipe; handle() reads a request, picks the reply for its target and writes
 * it, so connections are dealt with one at a time. The test's thread and the server's share the
 * replies and counts under mutex_. The destructor writes to the pipe to wake serve(), and joins
 * the thread before it closes any descriptor.
 */
#include "support/replay_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace league::testing {
namespace {

int loopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname() then reads back.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind");
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t at = 0;
  // send() may take only a part, so the loop goes on from there. MSG_NOSIGNAL makes a client that
  // hung up an error return instead of a SIGPIPE, which would end the test.
  while (at < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

std::string reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

ReplayServer::ReplayServer() {
  listener_ = loopbackSocket(port_);
  if (::listen(listener_, 16) != 0) throw std::runtime_error("listen");
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  // Started last, since serve() uses the listener and the pipe at once.
  thread_ = std::thread([this] { serve(); });
}

ReplayServer::~ReplayServer() {
  const char stop = 's';
  (void)!::write(wake_[1], &stop, 1);
  thread_.join();
  // No lock is needed: only the server's thread adds to silent_, and it has ended.
  for (int fd : silent_) ::close(fd);
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string ReplayServer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void ReplayServer::answer(const std::string& target, std::vector<Reply> replies) {
  std::lock_guard<std::mutex> lock(mutex_);
  replies_[target] = std::move(replies);
  // New replies for a target start from their first again.
  counts_[target] = 0;
}

int ReplayServer::requests(const std::string& target) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = counts_.find(target);
  return it == counts_.end() ? 0 : it->second;
}

int ReplayServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return total_;
}

std::string ReplayServer::refusingUrl() {
  int port = 0;
  const int fd = loopbackSocket(port);
  ::close(fd);  // bound and closed without listening: the port refuses until reused
  return "http://127.0.0.1:" + std::to_string(port);
}

void ReplayServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // Looked at before the listener, so a stop wins over a waiting connection.
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) handle(connection);
    }
  }
}

void ReplayServer::handle(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{connection, POLLIN, 0};
    // The two seconds bound each wait, not the whole request; what has arrived by then is still
    // answered.
    if (::poll(&p, 1, 2000) <= 0) break;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // "GET /target HTTP/1.1"
  const std::size_t from = request.find(' ') + 1;
  const std::string target = request.substr(from, request.find(' ', from) - from);
  Reply reply{404, "{\"message\":\"not found\"}", Reply::Kind::kWhole};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++total_;
    auto it = replies_.find(target);
    if (it != replies_.end() && !it->second.empty()) {
      const int n = counts_[target]++;
      // The last reply repeats: with two of them, four requests get numbers 0, 1, 1 and 1.
      reply = it->second[std::min<std::size_t>(static_cast<std::size_t>(n), it->second.size() - 1)];
    }
  }
  if (reply.kind == Reply::Kind::kSilent) {
    // Kept open without a byte sent, so the client waits until it gives up or the server is
    // destroyed.
    silent_.push_back(connection);
    return;
  }
  // The length is that of the full body even for kCutShort: a body of 10 bytes is announced as 10
  // and 5 are sent.
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                     "\r\nContent-Type: application/json;charset=UTF-8\r\nContent-Length: " +
                     std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  writeAll(connection, head);
  writeAll(connection, reply.kind == Reply::Kind::kCutShort
                           ? reply.body.substr(0, reply.body.size() / 2)
                           : reply.body);
  ::shutdown(connection, SHUT_WR);
  ::close(connection);
}

}  // namespace league::testing
