// The Stats API's game box score and schedule, as JSON. A box score holds teams.away and
// teams.home, each with its team and its players, keyed "ID<person id>": the person's id and
// full name, and stats.batting and stats.pitching, empty objects for a player who did not bat
// or pitch. A feed/live response holds the same box score as liveData.boxscore.
#include <nlohmann/json.hpp>
#include <set>

#include "boxscores/box_lines.h"
#include "league/quoted_text.h"

namespace league {
namespace {

using nlohmann::json;

// Deeper than any response of the service: a document nested further is refused before it is
// parsed, so that no parse or clean-up goes that deep.
constexpr int kMaxJsonDepth = 64;

// Walks the bytes once, counting open brackets outside strings, before the parser builds anything.
// The 64th nested bracket passes and the 65th throws. Every failure from here on is a
// BoxScoreError, so callers need not know the parser's own exceptions.
json parsed(std::string_view bytes) {
  checkBoxScoreBytes(bytes);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a bracket after it still counts as text. After an escaped backslash, the next quote
      // does close the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxJsonDepth)
        throw BoxScoreError(0, "the JSON is nested more than " + std::to_string(kMaxJsonDepth) +
                                   " deep: not a response of the service");
    } else if (c == '}' || c == ']') {
      // The two kinds of bracket are not matched with each other, and a stray closing one takes
      // the count below 0. Such text is not valid JSON, so the parser refuses it.
      --depth;
    }
  }
  try {
    // parse_error derives from json::exception, so its handler has to stand first; the other way
    // round, bad grammar would get the second message.
    return json::parse(bytes.begin(), bytes.end());
  } catch (const json::parse_error& e) {
    throw BoxScoreError(0, std::string("not JSON: ") + e.what());
  } catch (const json::exception& e) {
    // JSON of the right grammar that no reply of the service holds, such as a number past
    // any a computer keeps (1e999).
    throw BoxScoreError(0, std::string("not a response of the service: ") + e.what());
  }
}

// Gives a pointer into the object, not a copy, so it holds only while the document lives. A
// missing name and a value that is not an object both give nullptr, but a member that is JSON null
// gives a pointer to that null.
const json* member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// A missing member, a null and a number all give "", so a caller tests for emptiness once.
std::string textOf(const json* value) {
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Never returns, so the code after a check that calls it may use the pointer just tested.
[[noreturn]] void shape(const std::string& what) {
  throw BoxScoreError(0, "not a box score of the service: " + what);
}

// A count: a whole number, not negative.
std::string countOf(const json& stats, const char* name, const std::string& who) {
  const json* v = member(stats, name);
  if (!v) shape(who + " has no " + name);
  if (v->is_number_integer() && v->get<long long>() < 0)
    throw BoxScoreError(
        0, who + ": " + name + " is negative (" + shownText(v->dump()) + "): a count cannot be");
  // The parser keeps a whole number without a minus sign as unsigned: 4 passes, while 4.0, "4" and
  // null are refused here.
  if (!v->is_number_unsigned())
    throw BoxScoreError(0, who + ": " + name + " " + shownText(v->dump()) + " is not a count");
  const unsigned long long n = v->get<unsigned long long>();
  // At most six digits: 999999 passes, 1000000 is refused.
  if (n > 999999)
    throw BoxScoreError(0, who + ": " + name + " " + shownText(v->dump()) + " is out of range");
  return std::to_string(n);
}

}  // namespace

// Checks the outline of both sides first, then goes through the players of each. Any fault throws,
// so a caller gets the whole game or nothing.
BoxFile readStatsApiBoxScore(std::string_view bytes) {
  // Every json pointer below points into this document, so it has to stay alive and unchanged
  // until the return.
  const json document = parsed(bytes);
  const json* box = &document;
  std::string game;
  if (const json* live = member(document, "liveData")) {
    box = member(*live, "boxscore");
    if (!box) shape("liveData has no boxscore");
  }
  // The number is looked up at the top of the document, not in the box score inside liveData.
  // Without it, the game is named from its two clubs.
  if (const json* pk = member(document, "gamePk"); pk && pk->is_number_integer())
    game = std::to_string(pk->get<long long>());
  const json* teams = member(*box, "teams");
  if (!teams || !member(*teams, "away") || !member(*teams, "home"))
    shape("no teams.away and teams.home");
  BoxFile file;
  file.format = BoxFormat::kStatsApi;
  std::string clubs[2];
  const char* sides[2] = {"away", "home"};
  // Both clubs are named before any line is made, because the fallback game name needs the two of
  // them and every line carries that name.
  for (int side = 0; side < 2; ++side) {
    const json& team = *member(*teams, sides[side]);
    if (const json* t = member(team, "team")) clubs[side] = textOf(member(*t, "name"));
    if (clubs[side].empty()) shape(std::string("teams.") + sides[side] + " has no team.name");
  }
  if (game.empty()) game = clubs[0] + " at " + clubs[1];
  file.games.push_back(game);
  for (int side = 0; side < 2; ++side) {
    const json& team = *member(*teams, sides[side]);
    const json* players = member(team, "players");
    if (!players || !players->is_object())
      shape(std::string("teams.") + sides[side] + " has no players");
    // The players in the order the box score lists them: the batters in batting order, then
    // the pitchers in the order they came in; any other player after them.
    std::vector<std::string> order;
    // Keeps a player in both lists at his first place: batters 7, 9 and pitchers 9, 12 give ID7,
    // ID9, ID12.
    std::set<std::string> listed;
    for (const char* list : {"batters", "pitchers"})
      if (const json* ids = member(team, list); ids && ids->is_array())
        for (const json& id : *ids)
          if (id.is_number_integer()) {
            std::string key = "ID" + std::to_string(id.get<long long>());
            if (listed.insert(key).second) order.push_back(key);
          }
    // The library holds an object's members sorted by key as text, so these leftover players come
    // in that order, "ID10" before "ID9".
    for (const auto& [key, value] : players->items())
      if (listed.insert(key).second) order.push_back(key);
    for (const std::string& key : order) {
      const json* player = member(*players, key.c_str());
      // An id from the two lists may have no entry among the players; it is passed over, not
      // refused.
      if (!player) continue;
      const json* person = member(*player, "person");
      const json* stats = member(*player, "stats");
      if (!person || !stats) shape("player " + key + " has no person or stats");
      const json* id = member(*person, "id");
      const std::string name = textOf(member(*person, "fullName"));
      if (!id || !id->is_number_integer() || name.empty())
        shape("player " + key + " has no person.id or person.fullName");
      const std::string who =
          "player " + std::to_string(id->get<long long>()) + " (" + shownText(name) + ")";
      BoxLine line;
      line.game = game;
      line.playerId = std::to_string(id->get<long long>());
      line.name = name;
      line.club = clubs[side];
      const json* batting = member(*stats, "batting");
      const json* pitching = member(*stats, "pitching");
      // An empty object means no batting and is no fault, but one with anything in it must hold
      // all seven counts, or countOf throws.
      if (batting && batting->is_object() && !batting->empty()) {
        StatLine s;
        s.cells[kBoxAtBats] = countOf(*batting, "atBats", who + " batting");
        s.cells[kBoxRuns] = countOf(*batting, "runs", who + " batting");
        s.cells[kBoxHits] = countOf(*batting, "hits", who + " batting");
        s.cells[kBoxRbi] = countOf(*batting, "rbi", who + " batting");
        s.cells[kBoxHomeRuns] = countOf(*batting, "homeRuns", who + " batting");
        s.cells[kBoxWalks] = countOf(*batting, "baseOnBalls", who + " batting");
        s.cells[kBoxStrikeouts] = countOf(*batting, "strikeOuts", who + " batting");
        line.batting = s;
      }
      // Tested apart from batting, so a player who did both has both in one line. Only these four
      // cells are filled.
      if (pitching && pitching->is_object() && !pitching->empty()) {
        StatLine s;
        s.cells[kBoxHits] = countOf(*pitching, "hits", who + " pitching");
        s.cells[kBoxRuns] = countOf(*pitching, "runs", who + " pitching");
        s.cells[kBoxWalks] = countOf(*pitching, "baseOnBalls", who + " pitching");
        s.cells[kBoxStrikeouts] = countOf(*pitching, "strikeOuts", who + " pitching");
        line.pitching = s;
      }
      // A player who neither batted nor pitched gives no line, though his person and stats were
      // still checked.
      if (line.batting || line.pitching) file.lines.push_back(std::move(line));
    }
  }
  return file;
}

bool ScheduledGame::final() const {
  return codedState == "F";
}

// Joins the games of all dates into one list, in the order of the response. An empty dates array
// gives an empty list.
std::vector<ScheduledGame> readStatsApiSchedule(std::string_view bytes) {
  const json document = parsed(bytes);
  const json* dates = member(document, "dates");
  if (!dates || !dates->is_array())
    throw BoxScoreError(0, "not a schedule of the service: no dates");
  std::vector<ScheduledGame> games;
  for (const json& day : *dates) {
    const json* list = member(day, "games");
    if (!list || !list->is_array())
      throw BoxScoreError(0, "not a schedule of the service: a date without games");
    for (const json& g : *list) {
      ScheduledGame game;
      const json* pk = member(g, "gamePk");
      const json* status = member(g, "status");
      // Only the id and the status are required; a missing type, date, state or club name is left
      // as empty text.
      if (!pk || !pk->is_number_integer() || pk->get<long long>() <= 0 || !status)
        throw BoxScoreError(0, "not a schedule of the service: a game without gamePk or status");
      game.gamePk = pk->get<long long>();
      game.gameType = textOf(member(g, "gameType"));
      game.officialDate = textOf(member(g, "officialDate"));
      game.detailedState = textOf(member(*status, "detailedState"));
      game.codedState = textOf(member(*status, "codedGameState"));
      if (const json* teams = member(g, "teams")) {
        // The pointers aim into game itself, so the names must be written before game is moved
        // into the list.
        for (auto [side, out] : {std::pair{"away", &game.away}, {"home", &game.home}})
          if (const json* t = member(*teams, side))
            if (const json* team = member(*t, "team")) *out = textOf(member(*team, "name"));
      }
      games.push_back(std::move(game));
    }
  }
  return games;
}

}  // namespace league
