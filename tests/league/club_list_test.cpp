/*
 * Checks how a ClubList turns a club's name or code into its place in the list. Today's list is
 * compared with a hand-kept table of the same order, so a lookup is right when it gives the
 * table's own index; other tests look a name up and compare it with the place findText gives for
 * the club's text. The remaining lists are the built-in one of 1990, one made by hand with a
 * clashing code, and one built from a league's own texts. A lookup that fits no club, or more than
 * one, must come back empty.
 */
#include "league/club_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace league {
namespace {

// Today's thirty clubs: the full name, the common code and Retrosheet's code of each.
struct KnownClub {
  // Not compared with anything in the list itself: it is only looked up, and the nickname is cut
  // from its end.
  const char* fullName;
  // Compared exactly with the list's text, stops and blanks included.
  const char* text;
  const char* leagueCode;
  // Often equal to the league code, as with ARI, but not always: the Cubs are CHC in one table and
  // CHN in the other.
  const char* retrosheetCode;
};

// The order is part of what is tested, because row i here is held against club i of today's list.
// It is not strictly alphabetical: St. Louis stands before San Diego. A row added, dropped or
// moved here needs the same change in the list.
const std::vector<KnownClub> kToday = {
    {"Arizona Diamondbacks", "ARIZ. DIAMONDBACKS", "ARI", "ARI"},
    {"Athletics", "ATHLETICS", "ATH", "ATH"},
    {"Atlanta Braves", "ATLANTA BRAVES", "ATL", "ATL"},
    {"Baltimore Orioles", "BALTIMORE ORIOLES", "BAL", "BAL"},
    {"Boston Red Sox", "BOSTON RED SOX", "BOS", "BOS"},
    {"Chicago Cubs", "CHICAGO CUBS", "CHC", "CHN"},
    {"Chicago White Sox", "CHICAGO WHITE SOX", "CWS", "CHA"},
    {"Cincinnati Reds", "CINCINNATI REDS", "CIN", "CIN"},
    {"Cleveland Guardians", "CLEVE. GUARDIANS", "CLE", "CLE"},
    {"Colorado Rockies", "COLORADO ROCKIES", "COL", "COL"},
    {"Detroit Tigers", "DETROIT TIGERS", "DET", "DET"},
    {"Houston Astros", "HOUSTON ASTROS", "HOU", "HOU"},
    {"Kansas City Royals", "KANSAS CITY ROYALS", "KC", "KCA"},
    {"Los Angeles Angels", "L.A. ANGELS", "LAA", "ANA"},
    {"Los Angeles Dodgers", "L.A. DODGERS", "LAD", "LAN"},
    {"Miami Marlins", "MIAMI MARLINS", "MIA", "MIA"},
    {"Milwaukee Brewers", "MILWAUKEE BREWERS", "MIL", "MIL"},
    {"Minnesota Twins", "MINNESOTA TWINS", "MIN", "MIN"},
    {"New York Mets", "N.Y. METS", "NYM", "NYN"},
    {"New York Yankees", "N.Y. YANKEES", "NYY", "NYA"},
    {"Philadelphia Phillies", "PHILA. PHILLIES", "PHI", "PHI"},
    {"Pittsburgh Pirates", "PITTSBURGH PIRATES", "PIT", "PIT"},
    {"St. Louis Cardinals", "ST.LOUIS CARDS", "STL", "SLN"},
    {"San Diego Padres", "SAN DIEGO PADRES", "SD", "SDN"},
    {"San Francisco Giants", "SAN FRAN. GIANTS", "SF", "SFN"},
    {"Seattle Mariners", "SEATTLE MARINERS", "SEA", "SEA"},
    {"Tampa Bay Rays", "TAMPA BAY RAYS", "TB", "TBA"},
    {"Texas Rangers", "TEXAS RANGERS", "TEX", "TEX"},
    {"Toronto Blue Jays", "TORONTO BLUE JAYS", "TOR", "TOR"},
    {"Washington Nationals", "WASH. NATIONALS", "WSH", "WAS"},
};

TEST(ClubList, TodaysListIsThirtyCapitalTextsOfAtMostEighteenInOrder) {
  const ClubList& today = todaysClubs();
  // Stops the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(today.size(), kToday.size());
  EXPECT_EQ(today.kind(), ClubList::Kind::kToday);
  std::set<std::string> keys;
  for (std::size_t i = 0; i < today.size(); ++i) {
    SCOPED_TRACE(kToday[i].fullName);
    EXPECT_EQ(today[i].text, kToday[i].text);
    EXPECT_LE(today[i].text.size(), 18u);
    for (char c : today[i].text) EXPECT_FALSE(c >= 'a' && c <= 'z');
    // The insert reports false when the key is already there, so two texts that differ only in
    // what the key ignores would fail here.
    EXPECT_TRUE(keys.insert(ClubList::key(today[i].text)).second);
  }
}

TEST(ClubList, The1990ListIsTheTwentySixTextsAsTheyHaveAlwaysStood) {
  // Compared letter for letter, so PITTSBURG stays without the H that today's list has.
  const std::vector<std::string> texts = {
      "ATLANTA BRAVES",    "BALTIMORE ORIOLES", "BOSTON RED SOX",     "CALIFORNIA ANGELS",
      "CHICAGO CUBS",      "CHICAGO WHITE SOX", "CINCINNATI REDS",    "CLEVELAND INDIANS",
      "DETROIT TIGERS",    "HOUSTON ASTROS",    "KANSAS CITY ROYALS", "L.A. DODGERS",
      "MILWAUKEE BREWERS", "MINNESOTA TWINS",   "MONTREAL EXPOS",     "N.Y. METS",
      "N.Y. YANKEES",      "OAKLAND A'S",       "PHILA. PHILLIES",    "PITTSBURG PIRATES",
      "ST.LOUIS CARDS",    "SAN DIEGO PADRES",  "SAN FRAN. GIANTS",   "SEATTLE MARINERS",
      "TEXAS RANGERS",     "TORONTO BLUE JAYS"};
  const ClubList& old = builtIn1990Clubs();
  ASSERT_EQ(old.size(), texts.size());
  EXPECT_EQ(old.kind(), ClubList::Kind::kBuiltIn1990);
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(old[i].text, texts[i]);
}

TEST(ClubList, EveryClubIsFoundByItsFullNameNicknameTextAndBothCodes) {
  const ClubList& today = todaysClubs();
  for (std::size_t i = 0; i < kToday.size(); ++i) {
    const KnownClub& k = kToday[i];
    SCOPED_TRACE(k.fullName);
    EXPECT_EQ(today.find(k.fullName), i);
    EXPECT_EQ(today.find(k.text), i);
    EXPECT_EQ(today.find(k.leagueCode), i);
    EXPECT_EQ(today.find(k.retrosheetCode), i);
    // Tests one bit rather than the whole value, because a code such as BOS belongs to both
    // tables.
    EXPECT_NE(today.codeTables(k.leagueCode) & kLeagueCodes, 0u);
    EXPECT_NE(today.codeTables(k.retrosheetCode) & kRetrosheetCodes, 0u);
    EXPECT_EQ(today.find(k.leagueCode, kLeagueCodes), i);
    EXPECT_EQ(today.find(k.retrosheetCode, kRetrosheetCodes), i);
    // The nickname: the last word of the full name (two for Red Sox, White Sox, Blue Jays).
    std::string full = k.fullName;
    // For a name of one word, rfind gives npos, and adding 1 wraps it to 0, so "Athletics" is kept
    // whole.
    std::string nick = full.substr(full.rfind(' ') + 1);
    if (nick == "Sox" || nick == "Jays") {
      // Searches again from just before the last blank. In "Boston Red Sox" the last blank is at
      // 10, the search from 9 finds the one at 6, and the text from 7 is "Red Sox". "Sox" alone
      // would fit two clubs and find neither.
      nick = full.substr(full.rfind(' ', full.rfind(' ') - 1) + 1);
    }
    EXPECT_EQ(today.find(nick), i) << nick;
  }
}

TEST(ClubList, NamesAreComparedWithoutCaseBlanksStopsApostrophesAndHyphens) {
  const ClubList& today = todaysClubs();
  const std::size_t cards = *today.findText("ST.LOUIS CARDS");
  for (const char* name : {"st. louis cardinals", "StLouis Cardinals", "ST.LOUIS CARDS", "stl",
                           "sln", "S.T.L.", "St-Louis Cardinals", "Cardinals"}) {
    EXPECT_EQ(today.find(name), cards) << name;
  }
  const std::size_t athletics = *today.findText("ATHLETICS");
  // The second spelling has the curly apostrophe, three bytes in UTF-8, which has to be ignored
  // just like the plain one.
  for (const char* name : {"Oakland A's", "Oakland A\xE2\x80\x99s", "OAKLAND AS", "oak", "A's"}) {
    EXPECT_EQ(today.find(name), athletics) << name;
  }
  EXPECT_EQ(today.find("D-backs"), today.findText("ARIZ. DIAMONDBACKS"));
}

TEST(ClubList, EarlierNamesAndThe1990TextsFindTodaysClub) {
  const ClubList& today = todaysClubs();
  // Each pair is a name to look up and the text of today's club it must lead to, so Montreal's
  // names lead to Washington.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Anaheim Angels", "L.A. ANGELS"},
      {"California Angels", "L.A. ANGELS"},
      {"CALIFORNIA ANGELS", "L.A. ANGELS"},
      {"Cleveland Indians", "CLEVE. GUARDIANS"},
      {"CLEVELAND INDIANS", "CLEVE. GUARDIANS"},
      {"Montreal Expos", "WASH. NATIONALS"},
      {"MONTREAL EXPOS", "WASH. NATIONALS"},
      {"OAKLAND A'S", "ATHLETICS"},
      {"Florida Marlins", "MIAMI MARLINS"},
      {"Tampa Bay Devil Rays", "TAMPA BAY RAYS"},
      {"PITTSBURG PIRATES", "PITTSBURGH PIRATES"},
      {"Chi White Sox", "CHICAGO WHITE SOX"},
      {"LA Angels", "L.A. ANGELS"},
  };
  for (const auto& [name, text] : cases) EXPECT_EQ(today.find(name), today.findText(text)) << name;
}

// The reverse direction: present names and codes must lead back to the 1990 text of the same club,
// so WSH finds MONTREAL EXPOS.
TEST(ClubList, The1990ClubsCarryTheSameNamesWhereTheClubIsTheSame) {
  const ClubList& old = builtIn1990Clubs();
  EXPECT_EQ(old.find("Washington Nationals"), old.findText("MONTREAL EXPOS"));
  EXPECT_EQ(old.find("WSH"), old.findText("MONTREAL EXPOS"));
  EXPECT_EQ(old.find("Cleveland Guardians"), old.findText("CLEVELAND INDIANS"));
  EXPECT_EQ(old.find("ANA"), old.findText("CALIFORNIA ANGELS"));
  EXPECT_EQ(old.find("ATH"), old.findText("OAKLAND A'S"));
  EXPECT_EQ(old.find("St. Louis Cardinals"), old.findText("ST.LOUIS CARDS"));
  // Clubs that did not play in 1990 are none of the 1990 list's.
  for (const char* name : {"Arizona Diamondbacks", "COL", "Miami Marlins", "TBA", "Rays"}) {
    EXPECT_FALSE(old.find(name)) << name;
  }
}

TEST(ClubList, NamesOfNoClubOrOfSeveralFindNothing) {
  const ClubList& today = todaysClubs();
  for (const char* name :
       {"", "Sox", "Chicago", "New York", "Los Angeles", "LA", "NY", "XYZ", "Senators"}) {
    // Some of these fit no club and others fit two, such as "Chicago"; the second kind must give
    // nothing rather than the first match.
    EXPECT_FALSE(today.find(name)) << name;
  }
}

TEST(ClubList, ACodeTwoClubsShareInDifferentTablesIsResolvedOnlyByItsTable) {
  // Two clubs that use "SEN" in different tables, as a league's own list might meet them.
  const ClubList list(
      ClubList::Kind::kOwn,
      {{"NORTH", {"SEN", "NTH"}, {{"SEN", kLeagueCodes}, {"NTH", kRetrosheetCodes}}},
       {"SOUTH", {"SEN", "STH"}, {{"SEN", kRetrosheetCodes}, {"STH", kLeagueCodes}}}});
  EXPECT_FALSE(list.find("SEN"));
  // The tables of both clubs are joined, so the answer tells where the code is used but not by
  // whom.
  EXPECT_EQ(list.codeTables("SEN"), kLeagueCodes | kRetrosheetCodes);
  // Limited to one table, the code has a single owner: NORTH at 0 here, SOUTH at 1 in the next
  // line.
  EXPECT_EQ(list.find("SEN", kLeagueCodes), 0u);
  EXPECT_EQ(list.find("SEN", kRetrosheetCodes), 1u);
  // Naming both tables brings the clash back, so the result is empty again.
  EXPECT_FALSE(list.find("SEN", kLeagueCodes | kRetrosheetCodes));
  EXPECT_EQ(list.matches("SEN").size(), 2u);
  // A club's text is found whatever the tables.
  EXPECT_EQ(list.find("south", kLeagueCodes), 1u);
}

TEST(ClubList, AnOwnListTakesTheOtherNamesOfTheBuiltInClubsItNames) {
  // The texts come from both built-in lists: MONTREAL EXPOS stands only in that of 1990, L.A.
  // ANGELS only in today's. The last is in neither.
  const ClubList own = ClubList::ownList(
      {"BOSTON RED SOX", "MONTREAL EXPOS", "L.A. ANGELS", "SPRINGFIELD ISOTOPES"});
  EXPECT_EQ(own.kind(), ClubList::Kind::kOwn);
  ASSERT_EQ(own.size(), 4u);
  // Places are those in the league's own list, not in the built-in list the names were taken from.
  EXPECT_EQ(own.find("BOS"), 0u);
  EXPECT_EQ(own.find("Washington Nationals"), 1u);
  EXPECT_EQ(own.find("Anaheim Angels"), 2u);
  EXPECT_EQ(own.find("springfield isotopes"), 3u);
  // A text unknown to both built-in lists gains no other names and is found by its own text alone.
  EXPECT_TRUE(own[3].otherNames.empty());
  // Built-in clubs the league did not name must not slip in with the borrowed names.
  EXPECT_FALSE(own.find("Yankees"));
}

}  // namespace
}  // namespace league
