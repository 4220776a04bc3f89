/*
 * Fetches a URL with libcurl and returns its status and body, or raises HttpError with a kind that
 * tells callers whether another try makes sense. Each get sets up its own handle, lets libcurl
 * hand the body piece by piece to a callback that enforces the size limit, then cleans up before
 * turning the result code into a response or an error. The object itself holds only the two
 * limits, so no connection or option carries over from one get to the next.
 */
#include <curl/curl.h>

#include <mutex>

#include "boxscores/http_client.h"

namespace league {
namespace {

struct Body {
  std::string bytes;
  std::size_t max = 0;
  bool tooLarge = false;
};

// libcurl calls this for each piece of the body, after decoding any compression, so max limits the
// decoded size. Any return value other than the piece's size makes the transfer fail.
std::size_t take(char* data, std::size_t size, std::size_t count, void* user) {
  Body& body = *static_cast<Body*>(user);
  const std::size_t n = size * count;
  if (body.bytes.size() + n > body.max) {
    body.tooLarge = true;
    return 0;  // ends the transfer
  }
  body.bytes.append(data, n);
  return n;
}

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient(long timeoutMs, std::size_t maxBytes)
      : timeoutMs_(timeoutMs), maxBytes_(maxBytes) {
    // curl_global_init is needed once per process, before any handle; the flag is shared by all
    // clients, so a second one does not repeat it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  HttpResponse get(const std::string& url) override {
    CURL* curl = curl_easy_init();
    if (!curl) throw HttpError(HttpError::Kind::kOther, "the HTTP library could not start");
    Body body;
    body.max = maxBytes_;
    // libcurl writes here during the transfer, so the buffer must outlive the handle. Where it
    // stays empty, the messages below fall back on curl_easy_strerror.
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for its timeouts, which matters in a program with threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    // A redirect comes back to the caller as an ordinary response with its 3xx status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs_);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs_);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "league");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // any the library can decode
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // The status must be read before the cleanup, which frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Tested before the code: the refused piece ends the transfer with a write error, which the
    // switch would report as kOther.
    if (body.tooLarge)
      throw HttpError(HttpError::Kind::kTooLarge,
                      "the response is larger than " + std::to_string(maxBytes_ >> 20) + " MB");
    switch (code) {
      // Any status counts as a response, 404 and 500 included; judging it is left to the caller.
      case CURLE_OK:
        return HttpResponse{status, std::move(body.bytes)};
      case CURLE_COULDNT_CONNECT:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
        throw HttpError(HttpError::Kind::kConnect, std::string("could not connect: ") +
                                                       (*error ? error : curl_easy_strerror(code)));
      case CURLE_OPERATION_TIMEDOUT:
        // Whole seconds and one digit of tenths, cut and not rounded: 2570 ms gives "2.5 s".
        throw HttpError(HttpError::Kind::kTimeOut,
                        "no answer within " + std::to_string(timeoutMs_ / 1000) + "." +
                            std::to_string(timeoutMs_ % 1000 / 100) + " s");
      case CURLE_PARTIAL_FILE:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
        throw HttpError(HttpError::Kind::kCutShort, "the response was cut short");
      default:
        throw HttpError(HttpError::Kind::kOther, *error ? error : curl_easy_strerror(code));
    }
  }

 private:
  long timeoutMs_;
  std::size_t maxBytes_;
};

}  // namespace

std::unique_ptr<HttpClient> curlHttpClient(long timeoutMs, std::size_t maxBytes) {
  return std::make_unique<CurlHttpClient>(timeoutMs, maxBytes);
}

}  // namespace league
