/*
 * Fetches the schedule and box scores of a statistics service over an HttpClient, with a folder of
 * kept answers in front of it. A get looks for a kept file first and otherwise asks the service,
 * trying again after faults that may pass and raising FetchError when none of the tries succeeds.
 * It does not store what it fetched: keep is a separate call, which leaves the choice of bodies
 * worth storing to the caller. Both find the file through cacheFile, so a change to that naming
 * makes the files already kept unreachable.
 */
#include "boxscores/stats_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "boxscores/box_lines.h"

namespace league {
namespace {

// These statuses may pass with time; another one, such as 404, ends the tries at once.
bool retried(long status) {
  return status == 429 || status >= 500;
}

std::string statusText(long status) {
  switch (status) {
    case 400:
      return "400 Bad Request";
    case 403:
      return "403 Forbidden";
    case 404:
      return "404 Not Found";
    case 429:
      return "429 Too Many Requests";
    case 500:
      return "500 Internal Server Error";
    case 502:
      return "502 Bad Gateway";
    case 503:
      return "503 Service Unavailable";
    case 504:
      return "504 Gateway Timeout";
    default:
      return std::to_string(status);
  }
}

// Makes a folder and those above it, for the cache only (mode 0700: it is the user's own).
bool makeFolders(const std::string& path) {
  // Starts at 1 so that a leading slash does not give an empty part. For "/a/b" it makes "/a" at i
  // = 2 and "/a/b" at i = 4.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // mkdir answers EEXIST for a plain file of that name too, so the last part is checked to be a
  // folder.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> readWhole(const std::string& path) {
  // O_NOFOLLOW refuses a symbolic link as the file itself, and O_NONBLOCK keeps the open from
  // hanging on a pipe before fstat can turn it away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) > kMaxBoxScoreBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // A failed read drops what was read so far, so get sees no kept answer and asks the service.
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace

// XDG_CACHE_HOME counts only as an absolute path; a relative one is passed over in favour of HOME.
std::string defaultCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/league";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/league";
  return "";
}

// The paths added later begin with a slash, so all trailing ones are taken off the base here.
StatsService::StatsService(HttpClient& http, FetchSettings settings)
    : http_(http), settings_(std::move(settings)) {
  while (settings_.baseUrl.ends_with('/')) settings_.baseUrl.pop_back();
}

std::string StatsService::scheduleUrl(const std::string& isoDate) const {
  return settings_.baseUrl + "/api/v1/schedule?sportId=1&date=" + isoDate;
}

std::string StatsService::boxScoreUrl(long long gamePk) const {
  return settings_.baseUrl + "/api/v1/game/" + std::to_string(gamePk) + "/boxscore";
}

// The URL with every character but letters, digits, "-" and "." as "_", and a hash of the
// whole URL, so that two URLs never share a file.
std::string StatsService::cacheFile(const std::string& url) const {
  // The hash runs over the whole URL while the readable part stops at 160 characters. URLs that
  // differ only beyond that, or only in replaced characters such as "?" and "&", are told apart by
  // the hash alone.
  std::uint64_t hash = 14695981039346656037ull;
  std::string name;
  for (char c : url) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.';
    if (name.size() < 160) name += plain ? c : '_';
  }
  // Sixteen hex digits and the closing null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return settings_.cacheFolder + "/" + name + "-" + hex + ".json";
}

// The flag in the Answer says whether it came from the folder. An empty cacheFolder or refresh
// skips that lookup. With tries 3 and backOffMs 500 the waits are 500 and 1000 ms, with none
// before the first try.
StatsService::Answer StatsService::get(const std::string& what, const std::string& url) {
  if (!settings_.cacheFolder.empty() && !settings_.refresh)
    if (std::optional<std::string> kept = readWhole(cacheFile(url))) return Answer{*kept, true};
  std::string fault;
  long wait = settings_.backOffMs;
  for (int attempt = 1; attempt <= settings_.tries; ++attempt) {
    if (attempt > 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      wait *= 2;
    }
    try {
      HttpResponse r = http_.get(url);
      if (r.status == 200) return Answer{std::move(r.body), false};
      fault = "the service answered " + statusText(r.status);
      if (!retried(r.status)) break;
    } catch (const HttpError& e) {
      fault = e.what();
      // A lost connection, a timeout or a body cut short is tried again; a body over the limit
      // would be no smaller the next time.
      if (e.kind == HttpError::Kind::kTooLarge || e.kind == HttpError::Kind::kOther) break;
    }
    if (attempt == settings_.tries && settings_.tries > 1)
      fault += " (" + std::to_string(settings_.tries) + " tries)";
  }
  throw FetchError(what + " (" + url + "): " + fault);
}

// Storing is a convenience, so each failure here just returns and raises nothing.
void StatsService::keep(const std::string& url, const std::string& body) const {
  if (settings_.cacheFolder.empty() || !makeFolders(settings_.cacheFolder)) return;
  const std::string path = cacheFile(url);
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces the old file in one step; a reader never meets a half-written one.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return;
  bool ok = true;
  for (std::size_t at = 0; ok && at < body.size();) {
    const ssize_t n = ::write(fd, body.data() + at, body.size() - at);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, so at moves on by n. A result of 0 counts as
    // failure, or the loop could run forever.
    ok = n > 0;
    if (ok) at += static_cast<std::size_t>(n);
  }
  // close stands first so that it runs even after a failed write; its own failure counts too,
  // since it can report a late write error.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) ::unlink(temporary.c_str());
}

}  // namespace league
