// The fetch's one way to the network: a GET of a URL, its status and its body. The program
// uses libcurl; the tests' server answers on the loopback address.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace league {

struct HttpResponse {
  long status = 0;
  std::string body;
};

// No response: the connection refused or lost, no answer in time, a body cut short. kind
// says which, for the retry and the message.
struct HttpError : std::runtime_error {
  enum class Kind { kConnect, kTimeOut, kCutShort, kTooLarge, kOther };
  HttpError(Kind k, const std::string& message) : std::runtime_error(message), kind(k) {}
  Kind kind;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Raises HttpError when no whole response came.
  virtual HttpResponse get(const std::string& url) = 0;
};

// libcurl: HTTP and HTTPS only (the certificate checked), no redirect followed, the whole
// request within timeoutMs, a body of at most maxBytes.
std::unique_ptr<HttpClient> curlHttpClient(long timeoutMs, std::size_t maxBytes);

}  // namespace league
