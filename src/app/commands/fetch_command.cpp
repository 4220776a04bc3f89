// league fetch DATE [--date TEXT] [--dry-run] [--partial] [--refresh] [--again] [--verbose]:
// the day DATE (YYYY-MM-DD) from the MLB Stats API: its schedule, then the box score of every
// regular-season game of that date that is final, imported as one day exactly as
// `league import` imports box-score files. Games postponed, suspended or cancelled are listed
// and left out; a game not yet final is left out only with --partial. Responses are kept in
// the cache folder, so a finished day is fetched again without the network.
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "app/commands/command.h"
#include "app/commands/day_import.h"
#include "app/commands/exit_status.h"
#include "boxscores/box_lines.h"
#include "boxscores/stats_service.h"

namespace league {
namespace {

constexpr std::string_view kUsage =
    "fetch DATE [--date TEXT] [--dry-run] [--partial] [--refresh] [--again] [--verbose]";

// A request's time-out. LEAGUE_FETCH_TIMEOUT (seconds, e.g. 0.5) sets another.
constexpr long kTimeOutMs = 20000;

struct FetchArguments {
  std::string isoDate;
  bool partial = false;
  bool refresh = false;
  DayImport how;
};

bool isIsoDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (d[i] < '0' || d[i] > '9') return false;
  const int month = (d[5] - '0') * 10 + (d[6] - '0');
  const int day = (d[8] - '0') * 10 + (d[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The day's label as the operator of this program writes it: 2025-07-26 is "JULY 26".
std::string dayLabel(const std::string& isoDate) {
  static const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                        "MAY",       "JUNE",     "JULY",     "AUGUST",
                                        "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  const int month = std::stoi(isoDate.substr(5, 2));
  const int day = std::stoi(isoDate.substr(8, 2));
  return std::string(kMonths[month - 1]) + " " + std::to_string(day);
}

std::optional<FetchArguments> parseArguments(const std::vector<std::string>& words,
                                             std::string& fault) {
  FetchArguments a;
  std::optional<std::string> date;
  std::optional<std::string> label;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (options && w == "--") {
      options = false;
    } else if (options && w == "--dry-run") {
      a.how.dryRun = true;
    } else if (options && w == "--partial") {
      a.partial = true;
    } else if (options && w == "--refresh") {
      a.refresh = true;
    } else if (options && w == "--again") {
      a.how.again = true;
    } else if (options && w == "--verbose") {
      a.how.verbose = true;
    } else if (options && (w == "--date" || w.starts_with("--date="))) {
      if (label) {
        fault = "--date is given twice";
        return std::nullopt;
      }
      if (w == "--date") {
        if (i + 1 == words.size()) {
          fault = "--date needs the day's label, as the stats-entry run stores it";
          return std::nullopt;
        }
        label = words[++i];
      } else {
        label = w.substr(std::string_view("--date=").size());
      }
    } else if (options && w.size() > 1 && w[0] == '-') {
      fault = "unknown option " + w;
      return std::nullopt;
    } else if (date) {
      fault = "one date at a time: " + w;
      return std::nullopt;
    } else {
      date = w;
    }
  }
  if (!date) {
    fault = "the date of the games is missing (YYYY-MM-DD)";
    return std::nullopt;
  }
  if (!isIsoDate(*date)) {
    fault = "\"" + *date + "\" is not a date of the form YYYY-MM-DD";
    return std::nullopt;
  }
  a.isoDate = *date;
  a.how.date = label ? *label : dayLabel(*date);
  if (std::optional<std::string> dateFault = gameDateFault(a.how.date)) {
    fault = "--date: " + *dateFault;
    return std::nullopt;
  }
  return a;
}

std::optional<std::string> checkFetchArguments(const std::vector<std::string>& arguments) {
  std::string fault;
  if (parseArguments(arguments, fault)) return std::nullopt;
  return "fetch: " + fault;
}

long timeOutMs() {
  const char* text = std::getenv("LEAGUE_FETCH_TIMEOUT");
  if (!text || !*text) return kTimeOutMs;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (*end != '\0' || !(seconds > 0) || seconds > 600) return kTimeOutMs;
  return static_cast<long>(seconds * 1000);
}

// "Houston Astros at Toronto Blue Jays"
std::string gameText(const ScheduledGame& g) {
  return "game " + std::to_string(g.gamePk) +
         (g.away.empty() ? std::string() : " (" + g.away + " at " + g.home + ")");
}

// Before the folder's lock: the schedule and every final game's box score, downloaded (or
// read from the cache) and read into box lines, so that the console program is not kept out
// of the folder while the service answers.
int prepareFetch(CommandContext& context) {
  std::ostream& err = context.err;
  std::string fault;
  const std::optional<FetchArguments> a = parseArguments(context.arguments, fault);
  if (!a) {
    err << "league: fetch: " << fault << '\n';
    return kExitUsage;
  }
  FetchSettings settings;
  if (const char* url = std::getenv("LEAGUE_STATS_URL"); url && *url) settings.baseUrl = url;
  settings.cacheFolder = defaultCacheFolder();
  settings.refresh = a->refresh;
  const long timeOut = timeOutMs();
  // Twenty time-outs' worth of patience in all: a second after the first try, two after the
  // second, with the usual 20 s.
  settings.backOffMs = timeOut / 20;
  const std::unique_ptr<HttpClient> http = curlHttpClient(timeOut, kMaxBoxScoreBytes);
  StatsService service(*http, settings);
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  auto progress = [&](const std::string& text) {
    if (terminal) err << "\r\033[K" << text << std::flush;
  };

  std::vector<DayFile>& files = context.dayFiles;
  try {
    progress("fetching the schedule of " + a->isoDate);
    const std::string scheduleWhat = "the schedule of " + a->isoDate;
    const std::string scheduleUrl = service.scheduleUrl(a->isoDate);
    const StatsService::Answer schedule = service.get(scheduleWhat, scheduleUrl);
    std::vector<ScheduledGame> games;
    try {
      games = readStatsApiSchedule(schedule.body);
    } catch (const BoxScoreError& e) {
      throw FetchError(scheduleWhat + " (" + scheduleUrl + "): " + e.what());
    }
    std::vector<const ScheduledGame*> final;
    std::vector<std::string> leftOut;
    std::vector<std::string> notFinal;
    for (const ScheduledGame& g : games) {
      if (g.gameType != "R") continue;
      if (g.final() && g.officialDate == a->isoDate) {
        final.push_back(&g);
      } else if (g.final()) {
        leftOut.push_back(gameText(g) + ": counts for " + g.officialDate);
      } else if (g.codedState == "D" || g.codedState == "C" || g.codedState == "T" ||
                 g.codedState == "U" || g.detailedState.starts_with("Postponed") ||
                 g.detailedState.starts_with("Suspended") ||
                 g.detailedState.starts_with("Cancelled")) {
        leftOut.push_back(gameText(g) + ": " + g.detailedState);
      } else {
        notFinal.push_back(gameText(g) + ": " + g.detailedState);
      }
    }
    if (!notFinal.empty() && !a->partial) {
      progress("");
      err << "league: fetch: " << notFinal.size() << " of the games of " << a->isoDate
          << " are not final yet (" << notFinal.front() << (notFinal.size() > 1 ? ", ..." : "")
          << "): give --partial to import the day without them\n";
      return kExitFailure;
    }
    if (final.empty()) {
      progress("");
      for (const std::string& s : leftOut) context.out << "left out: " << s << '\n';
      err << "league: fetch: no regular-season game of " << a->isoDate << " is final\n";
      return kExitFailure;
    }
    for (std::size_t i = 0; i < final.size(); ++i) {
      const ScheduledGame& g = *final[i];
      progress("fetching game " + std::to_string(i + 1) + " of " + std::to_string(final.size()));
      const std::string what = gameText(g) + "'s box score";
      const std::string url = service.boxScoreUrl(g.gamePk);
      const StatsService::Answer box = service.get(what, url);
      try {
        files.push_back(DayFile{gameText(g), readStatsApiBoxScore(box.body)});
      } catch (const BoxScoreError& e) {
        throw FetchError(what + " (" + url + "): " + e.what());
      }
      if (!box.cached) service.keep(url, box.body);
    }
    progress("");
    // The schedule is kept once nothing more can change in it for the day.
    if (!schedule.cached && notFinal.empty()) service.keep(scheduleUrl, schedule.body);
    for (const std::string& s : leftOut) context.out << "left out: " << s << '\n';
    for (const std::string& s : notFinal) context.out << "left out, not final: " << s << '\n';
  } catch (const FetchError& e) {
    progress("");
    err << "league: fetch: " << e.what() << '\n';
    return kExitFailure;
  }
  return kExitSuccess;
}

// Under the lock: the day of the box scores prepareFetch brought, against the league.
int runFetch(CommandContext& context) {
  std::string fault;
  const std::optional<FetchArguments> a = parseArguments(context.arguments, fault);
  if (!a) return kExitUsage;  // said by prepareFetch
  return importTheDay(context, context.dayFiles, a->how);
}

}  // namespace

const Command kFetchCommand{"fetch",
                            kUsage,
                            "the day's statistics from the MLB Stats API's box scores, as if typed "
                            "into the stats-entry run",
                            true,
                            checkFetchArguments,
                            runFetch,
                            prepareFetch};

}  // namespace league
