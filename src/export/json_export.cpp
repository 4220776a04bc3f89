// league.json: the standings, the rosters and the season's days in one document.
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "export/exports.h"
#include "export/plain_number.h"

namespace league {
namespace {

using nlohmann::ordered_json;

constexpr int kFormat = 1;

// A stored number as JSON: a whole number as an integer, anything else as the double
// nearest to the digits the data file holds.
ordered_json number(float x) {
  std::string plain = plainNumber(x);
  // Sixteen characters, sign included, always fit a long long, so the conversion cannot overflow.
  // "-40" becomes the integer -40, while "12.5" has a point and goes on to strtod.
  if (plain.find('.') == std::string::npos && plain.size() <= 16) {
    long long whole = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), whole);
    return whole;
  }
  // Parsed from the text and not widened from the float: widening the float nearest 0.1 would
  // print as 0.10000000149011612, while the text "0.1" gives 0.1.
  return std::strtod(plain.c_str(), nullptr);
}

// A missing number becomes null, so its key is still present in the object.
ordered_json optionalNumber(const std::optional<float>& x) {
  return x ? number(*x) : ordered_json(nullptr);
}

// For values that are not stored floats, such as commit numbers. A float belongs in
// optionalNumber, which goes through its decimal text.
template <typename T>
ordered_json optionalValue(const std::optional<T>& x) {
  return x ? ordered_json(*x) : ordered_json(nullptr);
}

}  // namespace

std::string leagueJson(const LeagueView& view) {
  // ordered_json keeps keys in the order they are added, so the order of the assignments below is
  // the order in the document.
  ordered_json doc;
  doc["format"] = kFormat;
  doc["commit"] = optionalValue(view.commit);

  // Made an array from the start, so a league without standings gives [] and not null. The other
  // lists begin the same way.
  ordered_json standings = ordered_json::array();
  for (const Standing& s : view.standings) {
    // A braced list of pairs that each begin with a string is taken as an object, with the strings
    // as keys.
    standings.push_back({{"rank", s.rank},
                         {"teamNumber", number(s.owner.teamNumber)},
                         {"ownerName", s.owner.ownerName},
                         {"teamName", s.owner.teamName},
                         {"seasonPoints", number(s.owner.seasonPoints)},
                         {"latestDayPoints", optionalNumber(s.latestDayPoints)}});
  }
  doc["standings"] = std::move(standings);

  ordered_json players = ordered_json::array();
  for (const PlayerRecord& p : view.players) {
    const OwnerRecord* owner = view.owner(p.ownerNumber);
    players.push_back({{"ownerNumber", number(p.ownerNumber)},
                       {"ownerName", owner ? owner->ownerName : ""},
                       {"positionCode", p.positionCode},
                       {"playerName", p.playerName},
                       {"mlbTeam", p.mlbTeam},
                       {"runs", number(p.runs)},
                       {"hits", number(p.hits)},
                       {"rbi", number(p.rbi)},
                       {"homeRuns", number(p.homeRuns)},
                       {"walks", number(p.walks)},
                       {"atBatsOrStrikeouts", number(p.atBatsOrStrikeouts)},
                       {"totalPoints", number(p.totalPoints)}});
  }
  doc["players"] = std::move(players);

  ordered_json days = ordered_json::array();
  for (const SeasonDay& day : view.days) {
    ordered_json owners = ordered_json::array();
    // Walks the owners recorded for that day, not view.owners as the CSV does: an owner without an
    // entry is left out here, where days.csv has empty fields.
    for (const OwnerDayPoints& o : day.owners) {
      owners.push_back({{"teamNumber", number(o.teamNumber)},
                        {"points", optionalNumber(o.points)},
                        {"seasonPoints", optionalNumber(o.seasonPoints)}});
    }
    days.push_back({{"day", day.number},
                    {"date", day.date},
                    {"commit", optionalValue(day.commit)},
                    {"owners", std::move(owners)}});
  }
  doc["days"] = std::move(days);

  // The league's clubs, numbered as the team-list screens number them.
  ordered_json clubs = ordered_json::array();
  for (const Club& club : view.clubs) clubs.push_back(club.text);
  const ClubList::Kind kind = view.clubs.kind();
  doc["clubList"] = kind == ClubList::Kind::kBuiltIn1990 ? "1990"
                    : kind == ClubList::Kind::kToday     ? "today"
                                                         : "own";
  doc["clubs"] = std::move(clubs);

  // Texts are bytes as stored; a byte that is not UTF-8 becomes U+FFFD, as JSON must be UTF-8.
  return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace league
