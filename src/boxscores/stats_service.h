// The Stats API as the fetch uses it: a date's schedule and a game's box score, each asked
// for up to three times with a back-off between tries, and kept in a cache folder by its URL
// so that a finished day is read again without the network.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "boxscores/http_client.h"

namespace league {

inline constexpr const char* kStatsServiceUrl = "https://statsapi.mlb.com";

struct FetchSettings {
  std::string baseUrl = kStatsServiceUrl;  // the service's address, without a closing "/"
  std::string cacheFolder;                 // "": nothing kept
  int tries = 3;
  long backOffMs = 1000;  // before the second try; doubled before each further one
  bool refresh = false;   // fetch again what the cache holds
};

// A request that got no usable answer; the message names it and says why.
struct FetchError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The cache folder: $XDG_CACHE_HOME/league, or ~/.cache/league; "" when neither is set.
std::string defaultCacheFolder();

class StatsService {
 public:
  StatsService(HttpClient& http, FetchSettings settings);

  std::string scheduleUrl(const std::string& isoDate) const;
  std::string boxScoreUrl(long long gamePk) const;

  // The response's body: the cache's copy, unless settings.refresh, or fetched. what names
  // the request in a FetchError ("the schedule of 2024-07-01").
  struct Answer {
    std::string body;
    bool cached = false;
  };
  Answer get(const std::string& what, const std::string& url);

  // Keeps a body in the cache, to be read again for the same URL. A cache that cannot be
  // written is passed over: the fetch does not need it.
  void keep(const std::string& url, const std::string& body) const;

 private:
  std::string cacheFile(const std::string& url) const;

  HttpClient& http_;
  FetchSettings settings_;
};

}  // namespace league
