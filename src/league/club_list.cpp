/*
 * Turns the many names a ball club goes by into one position in a club list. A constant table of
 * franchises feeds two built-in lists, each made once on first use, and a league's own list
 * borrows names and codes from those. Building a list from clubs files each name under a
 * normalized key; a lookup by name normalizes what it is given the same way and reads the clubs
 * stored under that key. Names and codes are marked apart in those entries, so a caller can accept
 * a code from one table and refuse it from another.
 */
#include "league/club_list.h"

#include <algorithm>
#include <array>

namespace league {
namespace {

// One-letter names keep the rows below short. The values are bits, so LR is 1 | 2 = 3 and passes a
// test against either table.
constexpr unsigned L = kLeagueCodes;
constexpr unsigned R = kRetrosheetCodes;
constexpr unsigned LR = kLeagueCodes | kRetrosheetCodes;

// The views here and in Franchise point at string literals, which last as long as the program, so
// the table needs no copies.
struct CodeEntry {
  std::string_view code;
  unsigned tables;
};

// One club through the years: its text in today's list, its text in the 1990 list (empty for a
// club that did not play then), the names it goes by and its codes.
struct Franchise {
  std::string_view today;
  std::string_view in1990;
  std::vector<std::string_view> names;
  std::vector<CodeEntry> codes;
};

// In the order of today's list. A nickname or a city is given only where it is one club's.
const std::vector<Franchise>& franchises() {
  // The row order is the club index in today's list: ARIZ. DIAMONDBACKS is 0 and ATHLETICS is 1,
  // so moving a row renumbers clubs. Plain "Chicago" is on neither Chicago row, because find()
  // returns nothing for a name two clubs share.
  static const std::vector<Franchise> table = {
      {"ARIZ. DIAMONDBACKS",
       "",
       {"Arizona Diamondbacks", "Diamondbacks", "D-backs", "Dbacks", "Arizona"},
       {{"ARI", LR}, {"AZ", L}}},
      {"ATHLETICS",
       "OAKLAND A'S",
       {"Athletics", "Oakland Athletics", "Oakland A's", "A's", "Oakland", "Sacramento Athletics",
        "Las Vegas Athletics"},
       {{"ATH", LR}, {"OAK", LR}}},
      {"ATLANTA BRAVES", "ATLANTA BRAVES", {"Atlanta Braves", "Braves", "Atlanta"}, {{"ATL", LR}}},
      {"BALTIMORE ORIOLES",
       "BALTIMORE ORIOLES",
       {"Baltimore Orioles", "Orioles", "Baltimore"},
       {{"BAL", LR}}},
      {"BOSTON RED SOX", "BOSTON RED SOX", {"Boston Red Sox", "Red Sox", "Boston"}, {{"BOS", LR}}},
      {"CHICAGO CUBS",
       "CHICAGO CUBS",
       {"Chicago Cubs", "Cubs", "Chi Cubs"},
       {{"CHC", L}, {"CHN", R}}},
      {"CHICAGO WHITE SOX",
       "CHICAGO WHITE SOX",
       {"Chicago White Sox", "White Sox", "Chi White Sox"},
       {{"CWS", L}, {"CHW", L}, {"CHA", R}}},
      {"CINCINNATI REDS",
       "CINCINNATI REDS",
       {"Cincinnati Reds", "Reds", "Cincinnati"},
       {{"CIN", LR}}},
      {"CLEVE. GUARDIANS",
       "CLEVELAND INDIANS",
       {"Cleveland Guardians", "Guardians", "Cleveland Indians", "Indians", "Cleveland"},
       {{"CLE", LR}}},
      {"COLORADO ROCKIES", "", {"Colorado Rockies", "Rockies", "Colorado"}, {{"COL", LR}}},
      {"DETROIT TIGERS", "DETROIT TIGERS", {"Detroit Tigers", "Tigers", "Detroit"}, {{"DET", LR}}},
      {"HOUSTON ASTROS", "HOUSTON ASTROS", {"Houston Astros", "Astros", "Houston"}, {{"HOU", LR}}},
      {"KANSAS CITY ROYALS",
       "KANSAS CITY ROYALS",
       {"Kansas City Royals", "Royals", "Kansas City"},
       {{"KC", L}, {"KCR", L}, {"KCA", R}}},
      {"L.A. ANGELS",
       "CALIFORNIA ANGELS",
       {"Los Angeles Angels", "Angels", "LA Angels", "Los Angeles Angels of Anaheim",
        "Anaheim Angels", "California Angels", "Anaheim", "California"},
       {{"LAA", L}, {"ANA", LR}, {"CAL", LR}}},
      {"L.A. DODGERS",
       "L.A. DODGERS",
       {"Los Angeles Dodgers", "Dodgers", "LA Dodgers"},
       {{"LAD", L}, {"LAN", R}}},
      {"MIAMI MARLINS",
       "",
       {"Miami Marlins", "Marlins", "Miami", "Florida Marlins", "Florida"},
       {{"MIA", LR}, {"FLA", L}, {"FLO", R}}},
      {"MILWAUKEE BREWERS",
       "MILWAUKEE BREWERS",
       {"Milwaukee Brewers", "Brewers", "Milwaukee"},
       {{"MIL", LR}}},
      {"MINNESOTA TWINS",
       "MINNESOTA TWINS",
       {"Minnesota Twins", "Twins", "Minnesota"},
       {{"MIN", LR}}},
      {"N.Y. METS", "N.Y. METS", {"New York Mets", "Mets", "NY Mets"}, {{"NYM", L}, {"NYN", R}}},
      {"N.Y. YANKEES",
       "N.Y. YANKEES",
       {"New York Yankees", "Yankees", "NY Yankees"},
       {{"NYY", L}, {"NYA", R}}},
      {"PHILA. PHILLIES",
       "PHILA. PHILLIES",
       {"Philadelphia Phillies", "Phillies", "Philadelphia"},
       {{"PHI", LR}}},
      {"PITTSBURGH PIRATES",
       "PITTSBURG PIRATES",
       {"Pittsburgh Pirates", "Pirates", "Pittsburgh"},
       {{"PIT", LR}}},
      {"ST.LOUIS CARDS",
       "ST.LOUIS CARDS",
       {"St. Louis Cardinals", "Saint Louis Cardinals", "Cardinals", "St. Louis"},
       {{"STL", L}, {"SLN", R}}},
      {"SAN DIEGO PADRES",
       "SAN DIEGO PADRES",
       {"San Diego Padres", "Padres", "San Diego"},
       {{"SD", L}, {"SDP", L}, {"SDN", R}}},
      {"SAN FRAN. GIANTS",
       "SAN FRAN. GIANTS",
       {"San Francisco Giants", "Giants", "San Francisco"},
       {{"SF", L}, {"SFG", L}, {"SFN", R}}},
      {"SEATTLE MARINERS",
       "SEATTLE MARINERS",
       {"Seattle Mariners", "Mariners", "Seattle"},
       {{"SEA", LR}}},
      {"TAMPA BAY RAYS",
       "",
       {"Tampa Bay Rays", "Rays", "Tampa Bay", "Tampa Bay Devil Rays", "Devil Rays"},
       {{"TB", L}, {"TBR", L}, {"TBD", L}, {"TBA", R}}},
      {"TEXAS RANGERS", "TEXAS RANGERS", {"Texas Rangers", "Rangers", "Texas"}, {{"TEX", LR}}},
      {"TORONTO BLUE JAYS",
       "TORONTO BLUE JAYS",
       {"Toronto Blue Jays", "Blue Jays", "Toronto"},
       {{"TOR", LR}}},
      {"WASH. NATIONALS",
       "MONTREAL EXPOS",
       {"Washington Nationals", "Nationals", "Washington", "Montreal Expos", "Expos", "Montreal"},
       {{"WSH", L}, {"WSN", L}, {"WAS", LR}, {"MON", LR}}},
  };
  return table;
}

// The 1990 list's order: alphabetical by the club's full name, as its texts have always stood.
constexpr std::array<std::string_view, 26> k1990Order = {
    "ATLANTA BRAVES",    "BALTIMORE ORIOLES", "BOSTON RED SOX",     "CALIFORNIA ANGELS",
    "CHICAGO CUBS",      "CHICAGO WHITE SOX", "CINCINNATI REDS",    "CLEVELAND INDIANS",
    "DETROIT TIGERS",    "HOUSTON ASTROS",    "KANSAS CITY ROYALS", "L.A. DODGERS",
    "MILWAUKEE BREWERS", "MINNESOTA TWINS",   "MONTREAL EXPOS",     "N.Y. METS",
    "N.Y. YANKEES",      "OAKLAND A'S",       "PHILA. PHILLIES",    "PITTSBURG PIRATES",
    "ST.LOUIS CARDS",    "SAN DIEGO PADRES",  "SAN FRAN. GIANTS",   "SEATTLE MARINERS",
    "TEXAS RANGERS",     "TORONTO BLUE JAYS",
};

Club clubOf(const Franchise& f, std::string_view text, std::string_view otherText) {
  Club club;
  club.text = std::string(text);
  for (std::string_view n : f.names) club.otherNames.emplace_back(n);
  for (const CodeEntry& c : f.codes) {
    // The code is stored twice, here and in codes. index() recognizes it among the names by exact
    // spelling, so both copies must be written alike.
    club.otherNames.emplace_back(c.code);
    club.codes.push_back({std::string(c.code), c.tables});
  }
  // "PITTSBURG PIRATES" is in no row's names, so today's list finds it only through this line. The
  // condition leaves out an empty 1990 text and a spelling both lists share, such as BOSTON RED
  // SOX.
  if (!otherText.empty() && otherText != text) club.otherNames.emplace_back(otherText);
  return club;
}

// Compares exact spelling, not the normalized key. An empty text with in1990 set would match the
// first row that has no 1990 spelling.
const Franchise* franchiseOf(std::string_view text, bool in1990) {
  for (const Franchise& f : franchises()) {
    if ((in1990 ? f.in1990 : f.today) == text) return &f;
  }
  return nullptr;
}

// Keeps one entry per club under a key, which lets find() read the number of entries as the number
// of clubs. "D-backs" and "Dbacks" share the key DBACKS and leave a single match.
void appendUnique(std::vector<ClubList::Match>& list, ClubList::Match m) {
  for (ClubList::Match& have : list) {
    if (have.club == m.club) {
      have.tables |= m.tables;
      have.byName = have.byName || m.byName;
      return;
    }
  }
  list.push_back(m);
}

}  // namespace

ClubList::ClubList(Kind kind, std::vector<Club> clubs) : kind_(kind), clubs_(std::move(clubs)) {
  index();
}

// Matches hold positions in clubs_, not pointers, so a copied list keeps a correct index. Any
// change to clubs_ needs a new run.
void ClubList::index() {
  byKey_.clear();
  for (std::size_t i = 0; i < clubs_.size(); ++i) {
    const Club& club = clubs_[i];
    const auto isCode = [&club](const std::string& name) {
      return std::any_of(club.codes.begin(), club.codes.end(),
                         [&name](const ClubCode& c) { return c.code == name; });
    };
    // The text counts as a name even when it is spelled like a code: an own-list club written
    // "STL" is found whatever tables are asked for.
    appendUnique(byKey_[key(club.text)], {i, kNotACode, true});
    for (const std::string& name : club.otherNames) {
      // Filing a code here would mark it byName, and find("KCA", kLeagueCodes) would then accept a
      // code that is only in Retrosheet's table.
      if (!isCode(name)) appendUnique(byKey_[key(name)], {i, kNotACode, true});
    }
    for (const ClubCode& code : club.codes) {
      appendUnique(byKey_[key(code.code)], {i, code.tables, false});
    }
  }
  // A name made only of skipped characters, such as "--", has an empty key. Without this line a
  // blank name could find that club.
  byKey_.erase(std::string());
}

// Stored names and looked-up names must both pass through here to meet: "St. Louis" and "ST.LOUIS"
// both become STLOUIS. Only a to z are raised to capitals, so an accented letter matches only the
// same bytes.
std::string ClubList::key(std::string_view name) {
  std::string k;
  k.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Where plain char is signed, a comparison with 0xE2 would never be true.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == ' ' || c == '\t' || c == '.' || c == '\'' || c == '-') continue;
    // U+2019, the curly apostrophe, in UTF-8.
    if (c == 0xE2 && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0x80 &&
        static_cast<unsigned char>(name[i + 2]) == 0x99) {
      i += 2;
      continue;
    }
    k.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c));
  }
  return k;
}

std::optional<std::size_t> ClubList::findText(std::string_view text) const {
  for (std::size_t i = 0; i < clubs_.size(); ++i) {
    if (clubs_[i].text == text) return i;
  }
  return std::nullopt;
}

std::vector<ClubList::Match> ClubList::matches(std::string_view name) const {
  auto it = byKey_.find(key(name));
  if (it == byKey_.end()) return {};
  return it->second;
}

// Any count but one is no answer. If an own list holds both "Cubs" and "CHICAGO CUBS", both take
// the code CHC, and find("CHC") returns nothing.
std::optional<std::size_t> ClubList::find(std::string_view name) const {
  auto it = byKey_.find(key(name));
  if (it == byKey_.end() || it->second.size() != 1) return std::nullopt;
  return it->second.front().club;
}

// In today's list "CHN" has table bits 2, so with kLeagueCodes 2 & 1 is 0 and nothing is found,
// while kRetrosheetCodes finds the Cubs. With tables 0 only names count.
std::optional<std::size_t> ClubList::find(std::string_view name, unsigned tables) const {
  auto it = byKey_.find(key(name));
  if (it == byKey_.end()) return std::nullopt;
  std::optional<std::size_t> found;
  for (const Match& m : it->second) {
    // A club's own text or other name counts whatever the tables; a code only from them.
    if (!m.byName && (m.tables & tables) == 0) continue;
    // Only entries that passed the test above can clash, so a code two clubs share in different
    // tables still finds one club when a single table is asked for.
    if (found && *found != m.club) return std::nullopt;
    found = m.club;
  }
  return found;
}

// In today's list "ATL" gives 3, "CHC" gives 1 and "Cubs" gives 0.
unsigned ClubList::codeTables(std::string_view name) const {
  unsigned tables = kNotACode;
  for (const Match& m : matches(name)) tables |= m.tables;
  return tables;
}

// The league's spelling stays the text. "Montreal Expos" keeps it and gains the name WASH.
// NATIONALS and the codes WSH, WSN, WAS and MON. A text that no built-in list knows gets neither
// other names nor codes.
ClubList ClubList::ownList(const std::vector<std::string>& texts) {
  std::vector<Club> clubs;
  clubs.reserve(texts.size());
  for (const std::string& text : texts) {
    Club club;
    club.text = text;
    // The built-in club this text is: today's first, then 1990's.
    std::optional<std::size_t> known = todaysClubs().find(text);
    const Club* from = known ? &todaysClubs()[*known] : nullptr;
    if (!from) {
      known = builtIn1990Clubs().find(text);
      if (known) from = &builtIn1990Clubs()[*known];
    }
    if (from) {
      if (from->text != text) club.otherNames.push_back(from->text);
      for (const std::string& n : from->otherNames) {
        // Only the identical spelling is dropped. One that differs just in case stays, and index()
        // merges it under the shared key.
        if (n != text) club.otherNames.push_back(n);
      }
      club.codes = from->codes;
    }
    clubs.push_back(std::move(club));
  }
  return ClubList(Kind::kOwn, std::move(clubs));
}

const ClubList& builtIn1990Clubs() {
  static const ClubList list = [] {
    std::vector<Club> clubs;
    for (std::string_view text : k1990Order) {
      // Each text in k1990Order must equal some row's in1990 exactly, because the pointer is used
      // below without a test for null.
      const Franchise* f = franchiseOf(text, true);
      clubs.push_back(clubOf(*f, text, f->today));
    }
    return ClubList(ClubList::Kind::kBuiltIn1990, std::move(clubs));
  }();
  return list;
}

const ClubList& todaysClubs() {
  static const ClubList list = [] {
    std::vector<Club> clubs;
    for (const Franchise& f : franchises()) clubs.push_back(clubOf(f, f.today, f.in1990));
    return ClubList(ClubList::Kind::kToday, std::move(clubs));
  }();
  return list;
}

}  // namespace league
