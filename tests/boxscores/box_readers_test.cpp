// The readers against the real published files: Retrosheet's box-score event files and
// rosters, and the Stats API's box scores, live feeds and schedules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "boxscores/box_lines.h"
#include "boxscores/csv_reader.h"
#include "console/text_fold.h"
#include "league/club_list.h"
#include "support/box_score_data.h"

namespace league::testing {
namespace {

// Every Retrosheet read here that must name substitutes passes through this: the event file gives
// those players by id only, and these records turn the id into a name.
std::vector<RosterPlayer> roster(const std::string& name) {
  return readRetrosheetRoster(boxScoreData("retrosheet/" + name));
}

// A name as both sources can be compared: accents folded, letters only, upper case, without
// a suffix.
std::string comparable(const std::string& name) {
  // Folding comes before the letter filter because the filter works byte by byte: the two UTF-8
  // bytes of an accented letter would not survive it, and the letter would be lost instead of
  // becoming its plain form. The unsigned char casts matter too, as isalpha and toupper are
  // undefined for negative values.
  std::string s;
  for (char c : foldedText(name))
    if (std::isalpha(static_cast<unsigned char>(c)) || c == ' ')
      s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The full stop is already gone, so "Bobby Witt Jr." arrives as "BOBBY WITT JR", 13 characters,
  // and is cut at 13 - 3 = 10 to "BOBBY WITT". The leading space in each suffix keeps a surname
  // that merely ends in those letters whole.
  for (const char* suffix : {" JR", " SR", " III", " II"})
    if (s.ends_with(suffix)) s.erase(s.size() - std::string(suffix).size());
  return s;
}

// The lines of a game as (club, name) -> batting and pitching cells, for comparing sources.
using Cells = std::array<std::string, kBoxStatCount>;
// An absent optional means the player has no such line, which is not equal to a line of zeros, so
// a source that invents or drops a line is caught.
struct Compared {
  std::optional<Cells> batting;
  std::optional<std::array<std::string, 4>> pitching;
  bool operator==(const Compared&) const = default;
};
// The map drops the order of the lines, so tests that care about order must check it separately.
// The club is keyed by its index in the club list, so two spellings the list knows for one club
// would compare equal.
std::map<std::pair<std::size_t, std::string>, Compared> compared(const BoxFile& file) {
  std::map<std::pair<std::size_t, std::string>, Compared> out;
  for (const BoxLine& line : file.lines) {
    const std::optional<std::size_t> club = todaysClubs().find(line.club);
    EXPECT_TRUE(club) << line.club;
    Compared c;
    if (line.batting) c.batting = line.batting->cells;
    // Only hits, runs, walks and strikeouts are compared for a pitcher; a difference in another
    // pitching cell would go unseen here.
    if (line.pitching)
      c.pitching = {line.pitching->cells[kBoxHits], line.pitching->cells[kBoxRuns],
                    line.pitching->cells[kBoxWalks], line.pitching->cells[kBoxStrikeouts]};
    // A failed club lookup has been reported already; 99 merely lets the remaining lines be looked
    // at. Checking the result of emplace matters because a map silently ignores a second entry
    // with the same key, so two players folded to one name would otherwise vanish from the
    // comparison.
    EXPECT_TRUE(out.emplace(std::pair{club.value_or(99), comparable(line.name)}, c).second)
        << line.name;
  }
  return out;
}

TEST(RealBoxScores, OneGameGivesTheSameLinesInBothFormats) {
  struct Game {
    const char* retrosheet;
    const char* rosters;
    const char* statsApi;
    std::size_t lines;
  };
  // 26 and 30 players batted or pitched (see README-crosscheck.txt).
  for (const Game& g : {Game{"TOR202407010.EBX", "rosters-2024-HOU-TOR.ROS", "744914", 26},
                        Game{"DET202308220.EBX", "rosters-2023-CHN-DET.ROS", "716896", 30}}) {
    SCOPED_TRACE(g.retrosheet);
    // No date is passed: a file whose games all fall on one day needs none.
    const BoxFile retro = readRetrosheetBoxScore(
        boxScoreData(std::string("retrosheet/") + g.retrosheet), roster(g.rosters), std::nullopt);
    const BoxFile box = readStatsApiBoxScore(
        boxScoreData(std::string("statsapi/boxscore-") + g.statsApi + ".json"));
    // The counts are checked on their own because two readers that both lost the same player would
    // still agree with each other.
    EXPECT_EQ(retro.lines.size(), g.lines);
    EXPECT_EQ(box.lines.size(), g.lines);
    EXPECT_EQ(compared(retro), compared(box));
    // The game id is the file name without its extension: the first 12 characters of
    // "TOR202407010.EBX" are "TOR202407010".
    EXPECT_EQ(retro.games, std::vector<std::string>{std::string(g.retrosheet).substr(0, 12)});
  }
}

TEST(RealBoxScores, ALiveFeedHoldsTheSameBoxScore) {
  const BoxFile box = readStatsApiBoxScore(boxScoreData("statsapi/boxscore-744914.json"));
  const BoxFile feed = readStatsApiBoxScore(boxScoreData("statsapi/feedlive-744914.json"));
  EXPECT_EQ(compared(feed), compared(box));
  EXPECT_EQ(feed.games, std::vector<std::string>{"744914"});
  // The order of the lines too: batters in batting order, then pitchers as they came in.
  ASSERT_EQ(feed.lines.size(), box.lines.size());
  // The maps compared above are sorted by key and say nothing about order, so the names are walked
  // in step. The size must be asserted first, or a shorter feed would be indexed past its end.
  for (std::size_t i = 0; i < box.lines.size(); ++i)
    EXPECT_EQ(feed.lines[i].name, box.lines[i].name);
}

TEST(RealBoxScores, AGameOfTheBoxScoreTellsItsLines) {
  const BoxFile box = readStatsApiBoxScore(boxScoreData("statsapi/boxscore-744914.json"));
  const BoxLine& bregman = box.lines.front();
  EXPECT_EQ(bregman.name, "Alex Bregman");
  EXPECT_EQ(bregman.club, "Houston Astros");
  EXPECT_EQ(bregman.playerId, "608324");
  // Asserted, not expected: the cells are read through this optional below, and an empty one must
  // stop the test first.
  ASSERT_TRUE(bregman.batting);
  EXPECT_FALSE(bregman.pitching);
  // 4 AB, 1 R, 2 H, 0 RBI, 0 HR, 0 BB, 0 SO.
  EXPECT_EQ(bregman.batting->cells, (Cells{"4", "1", "2", "0", "0", "0", "0"}));
  // Hunter Brown pitched and, in a game with a designated hitter, did not bat.
  auto brown = std::find_if(box.lines.begin(), box.lines.end(),
                            [](const BoxLine& l) { return l.name == "Hunter Brown"; });
  ASSERT_NE(brown, box.lines.end());
  EXPECT_FALSE(brown->batting);
  ASSERT_TRUE(brown->pitching);
  EXPECT_EQ(brown->pitching->cells[kBoxHits], "2");
  EXPECT_EQ(brown->pitching->cells[kBoxWalks], "3");
  EXPECT_EQ(brown->pitching->cells[kBoxStrikeouts], "5");
  // An accented name as the service writes it.
  EXPECT_TRUE(std::any_of(box.lines.begin(), box.lines.end(), [](const BoxLine& l) {
    // The literal is split after \xB1 because a hex escape takes every hex digit that follows, and
    // the "a" of the name would be read as part of it.
    return l.name ==
           "Jeremy Pe\xC3\xB1"
           "a";
  }));
}

TEST(RealBoxScores, ASplitDoubleHeadersGameIsOneGame) {
  const BoxFile feed = readStatsApiBoxScore(boxScoreData("statsapi/feedlive-745927.json"));
  EXPECT_EQ(feed.games, std::vector<std::string>{"745927"});
  std::set<std::string> clubs;
  for (const BoxLine& l : feed.lines) clubs.insert(l.club);
  EXPECT_EQ(clubs, (std::set<std::string>{"Cleveland Guardians", "Minnesota Twins"}));
}

TEST(RealBoxScores, AWholeDayOfRetrosheetNamesEveryPlayerFromTheRosters) {
  const BoxFile day = readRetrosheetBoxScore(boxScoreData("retrosheet/2025-05-14.EBX"),
                                             roster("rosters-2025.ROS"), std::nullopt);
  // 17 games have 34 sides, yet only 30 different clubs are expected below: four sides belong to
  // clubs playing a second time that day.
  EXPECT_EQ(day.games.size(), 17u);
  std::set<std::string> clubs;
  std::size_t pitching = 0;
  for (const BoxLine& l : day.lines) {
    clubs.insert(l.club);
    EXPECT_FALSE(l.name.empty());
    // has_value() adds 1 or 0, so this counts the lines with pitching figures.
    pitching += l.pitching.has_value();
  }
  EXPECT_EQ(clubs.size(), 30u);
  EXPECT_EQ(pitching, 147u);  // every stat,pline of the day
  // Names from the start records keep their suffixes; the rosters' do not.
  EXPECT_TRUE(std::any_of(day.lines.begin(), day.lines.end(),
                          [](const BoxLine& l) { return l.name == "Bobby Witt Jr."; }));
  // The two games of a double-header are two games of the same date.
  EXPECT_EQ(std::count(day.games.begin(), day.games.end(), "BAL202505141") +
                std::count(day.games.begin(), day.games.end(), "BAL202505142"),
            2);
}

TEST(RealBoxScores, ADateOfTheFileIsChosenAndAnotherFindsNoGame) {
  const std::string bytes = boxScoreData("retrosheet/2025-05-14.EBX");
  const auto rosters = roster("rosters-2025.ROS");
  // Naming the only date in the file must choose the same 17 games as naming none.
  EXPECT_EQ(readRetrosheetBoxScore(bytes, rosters, "2025-05-14").games.size(), 17u);
  try {
    readRetrosheetBoxScore(bytes, rosters, "2025-05-15");
    // Reached only if nothing was thrown; without it a reader that accepted the file would pass
    // unnoticed.
    ADD_FAILURE() << "no game of that date";
  } catch (const BoxScoreError& e) {
    EXPECT_STREQ(e.what(), "the file holds no game of 2025-05-15");
  }
  // Two files' games together hold two dates: the date must be said.
  const std::string twoDays = bytes + boxScoreData("retrosheet/DET202308220.EBX");
  // The 2025 games come first in the joined bytes but the message begins with 2023, so the range
  // is given in date order and not in file order.
  try {
    readRetrosheetBoxScore(twoDays, rosters, std::nullopt);
    ADD_FAILURE() << "games of two dates";
  } catch (const BoxScoreError& e) {
    EXPECT_STREQ(e.what(),
                 "the file holds games of 2 dates, 2023-08-22 to 2025-05-14: --date-of YYYY-MM-DD "
                 "says which day to import");
  }
}

TEST(RealBoxScores, ASubstituteOnNoRosterIsNamed) {
  // Without the rosters, the box score names only its starters.
  try {
    readRetrosheetBoxScore(boxScoreData("retrosheet/TOR202407010.EBX"), {}, std::nullopt);
    ADD_FAILURE() << "a substitute without a name";
  } catch (const BoxScoreError& e) {
    // The error carries the line of the event file as well as the text, so a user can find the
    // record that needs a name.
    EXPECT_EQ(e.line, 74);
    EXPECT_STREQ(e.what(),
                 "player barga001 of TOR in game TOR202407010 is on no roster given "
                 "(--rosters FILE names the players a box score gives by id only)");
  }
}

TEST(RealBoxScores, SchedulesTellWhichGamesAreFinal) {
  const std::vector<ScheduledGame> day =
      readStatsApiSchedule(boxScoreData("statsapi/schedule-2024-07-01.json"));
  ASSERT_EQ(day.size(), 3u);
  EXPECT_EQ(day[0].gamePk, 744914);
  EXPECT_EQ(day[0].away, "Houston Astros");
  EXPECT_EQ(day[0].home, "Toronto Blue Jays");
  for (const ScheduledGame& g : day) {
    EXPECT_TRUE(g.final());
    EXPECT_EQ(g.gameType, "R");
    EXPECT_EQ(g.officialDate, "2024-07-01");
  }
  // A postponed game is "Final" to the abstract state; its coded state says otherwise.
  const std::vector<ScheduledGame> rainy =
      readStatsApiSchedule(boxScoreData("statsapi/schedule-2022-04-07.json"));
  ASSERT_EQ(rainy.size(), 9u);
  std::vector<long long> postponed;
  // The two postponed games are listed under April 7 but carry April 8 as official date, so the
  // day a schedule was asked for cannot stand in for a game's own date.
  for (const ScheduledGame& g : rainy)
    if (!g.final()) {
      postponed.push_back(g.gamePk);
      EXPECT_EQ(g.detailedState, "Postponed");
      EXPECT_EQ(g.officialDate, "2022-04-08");
    }
  // The ids are compared in the order the schedule lists them.
  EXPECT_EQ(postponed, (std::vector<long long>{661333, 661750}));
}

// Only the bytes are passed, never a file name. A schedule and a box score both count as
// kStatsApi, so telling those two apart is left to the reader that is called. For CSV a header row
// alone is enough.
TEST(RealBoxScores, EachFormatIsToldFromItsContent) {
  EXPECT_EQ(detectFormat(boxScoreData("retrosheet/TOR202407010.EBX")), BoxFormat::kRetrosheet);
  EXPECT_EQ(detectFormat(boxScoreData("retrosheet/rosters-2025.ROS")),
            BoxFormat::kRetrosheetRoster);
  EXPECT_EQ(detectFormat(boxScoreData("statsapi/boxscore-716896.json")), BoxFormat::kStatsApi);
  EXPECT_EQ(detectFormat(boxScoreData("statsapi/schedule-2022-04-07.json")), BoxFormat::kStatsApi);
  EXPECT_EQ(detectFormat("team,player,pos,ab\n"), BoxFormat::kCsv);
}

// ---- Bad input, each made from a real file ------------------------------------------------

std::string replaced(std::string bytes, const std::string& from, const std::string& to) {
  // Only the first occurrence is changed, so the search text must be long enough to hit the
  // intended record. If it is missing, the expectation reports it and replace() then throws
  // std::out_of_range, which ends the test rather than running a case on unspoilt bytes.
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return bytes.replace(at, from.size(), to);
}

struct BadFile {
  const char* name;
  std::string bytes;
  // Chooses the reader: true for the Stats API one, false for Retrosheet's.
  bool json;
  // The line the error must name; 0 in the JSON cases, whose messages name the player instead
  // where there is one.
  int line;
  // Null where only the "not JSON: " beginning of the message is checked.
  const char* message;
};

TEST(BadBoxScores, AreRefusedNamingWhatIsWrong) {
  const std::string retro = boxScoreData("retrosheet/TOR202407010.EBX");
  const std::string json = boxScoreData("statsapi/boxscore-744914.json");
  // AB is the seventh field, 4, followed by 1 run and 2 hits. These are 9 of the record's 23
  // fields; the case that cuts it short puts 5 in their place, hence 23 - 4 = 19 in its message.
  const std::string bregman = "stat,bline,brega001,0,1,1,4,1,2,";
  // Bregman's batting line: 2-4 with a double and a run.
  const std::string bregmanJson =
      "\"summary\":\"2-4 | 2B, R\",\"gamesPlayed\":1,\"flyOuts\":1,"
      "\"groundOuts\":1,\"airOuts\":1,\"runs\":1";
  // Dropping the last character takes the 1 off "runs":1, and the new text becomes the value, as
  // in "runs":-1. The long summary in front is what ties the change to Bregman's game line, since
  // a bare "runs":1 could match another player first.
  auto bregmanRuns = [&](const std::string& runs) {
    return replaced(json, bregmanJson, bregmanJson.substr(0, bregmanJson.size() - 1) + runs);
  };
  // A control character in a name is not itself the fault being refused: that case also spoils the
  // runs, so that an error quoting the name is raised and its escaping can be seen.
  const BadFile cases[] = {
      {"a negative count", replaced(retro, bregman, "stat,bline,brega001,0,1,1,-4,1,2,"), false, 52,
       "AB is negative (-4): a count cannot be"},
      {"a count that is no number", replaced(retro, bregman, "stat,bline,brega001,0,1,1,4x,1,2,"),
       false, 52, "AB \"4x\" is not a count"},
      {"a count far out of range",
       replaced(retro, bregman, "stat,bline,brega001,0,1,1,40000000,1,2,"), false, 52,
       "AB 40000000 is out of range"},
      // A bad cell is quoted 40 bytes at most, a name's control bytes escaped.
      {"a huge cell for a count",
       replaced(retro, bregman, "stat,bline,brega001,0,1,1,4x" + std::string(5000, '9') + ",1,2,"),
       false, 52,
       "AB \"4x99999999999999999999999999999999999999\" (5002 bytes, cut short) is not a count"},
      {"a name with a terminal control in it",
       replaced(bregmanRuns("1.5"), "Alex Bregman", "Alex \\u001b]0;Bregman"), true, 0,
       "player 608324 (Alex \\x1b]0;Bregman) batting: runs 1.5 is not a count"},
      {"a record cut short", replaced(retro, bregman, "stat,bline,brega001,0,1,"), false, 52,
       "stat,bline has 19 fields where 23 are written"},
      {"invalid UTF-8", replaced(retro, "Alex Bregman", "Alex Breg\xC3man"), false, 32,
       "the file is not UTF-8 text (a byte that is not)"},
      {"a negative count in JSON", bregmanRuns("-1"), true, 0,
       "player 608324 (Alex Bregman) batting: runs is negative (-1): a count cannot be"},
      {"a fraction for a count", bregmanRuns("1.5"), true, 0,
       "player 608324 (Alex Bregman) batting: runs 1.5 is not a count"},
      {"a huge count", bregmanRuns("123456789012"), true, 0,
       "player 608324 (Alex Bregman) batting: runs 123456789012 is out of range"},
      {"a number past any a computer keeps", bregmanRuns("67e0541"), true, 0,
       "not a response of the service: [json.exception.out_of_range.406] number overflow "
       "parsing '67e0541'"},
      {"JSON cut short", json.substr(0, json.size() / 2), true, 0, nullptr},
      {"not JSON at all", "<html>Service Unavailable</html>", true, 0, nullptr},
      {"JSON of another shape", boxScoreData("statsapi/schedule-2024-07-01.json"), true, 0,
       "not a box score of the service: no teams.away and teams.home"},
      {"JSON nested 10,000 deep", std::string(10000, '[') + std::string(10000, ']'), true, 0,
       "the JSON is nested more than 64 deep: not a response of the service"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The reader is called directly, without detectFormat, so even the HTML page and the
      // schedule reach the box score reader and must be refused there.
      if (c.json)
        readStatsApiBoxScore(c.bytes);
      else
        readRetrosheetBoxScore(c.bytes, roster("rosters-2024-HOU-TOR.ROS"), std::nullopt);
      ADD_FAILURE() << "read";
    } catch (const BoxScoreError& e) {
      EXPECT_EQ(e.line, c.line);
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message);
      } else {
        EXPECT_TRUE(std::string(e.what()).starts_with("not JSON: ")) << e.what();
      }
    }
  }
}

TEST(BadBoxScores, AFileOverSixteenMegabytesIsNotRead) {
  std::string big = boxScoreData("retrosheet/TOR202407010.EBX");
  // One byte over the limit, padded with line ends. The empty roster would make this same game
  // fail on a substitute's name, so getting the size message shows that the size is checked before
  // the records are read.
  big.resize(kMaxBoxScoreBytes + 1, '\n');
  try {
    readRetrosheetBoxScore(big, {}, std::nullopt);
    ADD_FAILURE();
  } catch (const BoxScoreError& e) {
    EXPECT_STREQ(e.what(), "the file is larger than 16 MB: no box score is that long");
  }
}

// ---- CSV as exports write it --------------------------------------------------------------

TEST(CsvBoxScores, ExportsColumnNamesAreRead) {
  // Header names are matched whatever their case, with a space or an underscore between words, and
  // by short forms such as K for strikeouts.
  const BoxFile f = readCsvBoxScore(
      "Team,Player,Pos,At Bats,Runs,Hits,RBI,Home_Runs,Walks,K,Notes\n"
      "Kansas City Royals,Bobby Witt Jr.,SS,4,1,2,1,1,0,1,hot\n"
      "Kansas City Royals,Seth Lugo,SP,,2,5,,,1,7,\n"
      "Kansas City Royals,Lucas Erceg,RP,,0,1,,,0,2,\n"
      "Kansas City Royals,Carlos Estevez,P,,0,0,,,0,1,\n");
  ASSERT_EQ(f.lines.size(), 4u);
  ASSERT_TRUE(f.lines[0].batting);
  EXPECT_EQ(f.lines[0].batting->cells, (Cells{"4", "1", "2", "1", "1", "0", "1"}));
  // The rows with position SP, RP or P and no at bats become pitching lines only. Their runs,
  // hits, walks and strikeouts are read from the same columns a batter uses: Lugo's 7 under K is
  // strikeouts he threw.
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_FALSE(f.lines[i].batting);
    ASSERT_TRUE(f.lines[i].pitching) << i;
  }
  EXPECT_EQ(f.lines[1].pitching->cells[kBoxStrikeouts], "7");
  // A column the reader does not know is no error; it is reported by name so the caller can
  // mention it.
  EXPECT_EQ(f.unreadColumns, std::vector<std::string>{"Notes"});
}

TEST(CsvBoxScores, ARoleColumnGivesAPlayerBothLines) {
  const BoxFile f = readCsvBoxScore(
      "team,player,type,ab,h,strikeouts,base_on_balls\n"
      "Los Angeles Dodgers,Shohei Ohtani,batting,4,2,1,1\n"
      "Los Angeles Dodgers,Shohei Ohtani,Pitching,,3,8,2\n");
  // The two rows stay two lines of one player and are not merged; the role decides which half each
  // fills, whatever its capitals. Columns such as runs may be missing altogether.
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_TRUE(f.lines[0].batting && !f.lines[0].pitching);
  EXPECT_TRUE(f.lines[1].pitching && !f.lines[1].batting);
  EXPECT_EQ(f.lines[1].pitching->cells[kBoxStrikeouts], "8");
  try {
    readCsvBoxScore("team,player,role\nX,Y,fielding\n");
    ADD_FAILURE();
  } catch (const BoxScoreError& e) {
    EXPECT_EQ(e.line, 2);
    EXPECT_STREQ(e.what(), "column role: \"fielding\" is neither batting nor pitching");
  }
  try {
    // Both names mean strikeouts. The header is refused even though the two cells agree here, so
    // the reader never has to choose between them.
    readCsvBoxScore("team,player,k,so\nX,Y,1,1\n");
    ADD_FAILURE();
  } catch (const BoxScoreError& e) {
    EXPECT_STREQ(e.what(), "the header row names column k and so, two names of one column");
  }
}

}  // namespace
}  // namespace league::testing
