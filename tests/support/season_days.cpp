/*
 * Fills a folder with a made-up league and drives a session through days of computed entries, the
 * same on every run. A day is one commit: enterDay opens it and endDay ends it, and the two share
 * date_ and the session's tables, so they are called as a pair. reportDay makes a separate commit.
 */
#include "support/season_days.h"

#include <fstream>

#include "menu/master_files.h"
#include "stats/per_day_files.h"
#include "stats/scoring.h"

namespace league::testing {

// Answers each wait with Enter and drops printed bytes, so a run needs no operator or device. The
// display is declared before the console that refers to it.
struct SeasonDays::Quiet : KeySource, PrinterPort {
  int waitKey() override { return '\r'; }
  std::optional<int> pollKey() override { return std::nullopt; }
  void send(unsigned char) override {}
  NoDisplay display;
  Console console{*this, display};
  Printer printer{*this};
};

namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

void writeFullLeague(const std::string& folder) {
  OwnerTable owners;
  PlayerTable players;
  for (int o = 1; o <= kMaxOwners; ++o)
    owners[o] = OwnerRecord{float(o), "OWNER NUMBER " + std::to_string(o), "555-0100",
                            "TEAM NUMBER " + std::to_string(o), 0};
  // Owners are dealt out in turn: with 20 owners, player 20 goes to owner 20 and player 21 to
  // owner 1. Each ninth player is a pitching staff.
  for (int p = 1; p <= kMaxPlayers; ++p)
    players[p] = PlayerRecord{float((p - 1) % kMaxOwners + 1),
                              p % 9 == 0 ? "P" : "R",
                              p % 9 == 0 ? "PITCHING STAFF" : "PLAYER NUMBER " + std::to_string(p),
                              "ST.LOUIS CARDS",
                              0,
                              0,
                              0,
                              0,
                              0,
                              0,
                              0};
  writeBytes(folder + "/OWNERMAS", ownerFileBytes(owners, kMaxOwners));
  writeBytes(folder + "/TMPLAYER", playerFileBytes(players, kMaxPlayers, Split::kUpdate));
}

SeasonDays::SeasonDays(const std::string& folder, bool journalled)
    : quiet_(std::make_unique<Quiet>()), disk_(folder) {
  if (journalled) journal_ = startJournal(folder, disk_);
  // The cast gives both branches one type; the session keeps using the chosen store, so the store
  // must outlive it.
  FileStore& files = journal_ ? static_cast<FileStore&>(*journal_) : disk_;
  session_ = std::make_unique<Session>(quiet_->console, quiet_->printer, files);
  if (journal_) session_->keepCommitsIn(*journal_, *journal_);
}

SeasonDays::~SeasonDays() {
  // Runs before the members are destroyed, while the session and the disk store still exist.
  if (journal_) journal_->finishSession();
}

void SeasonDays::enterDay(int day) {
  Session& s = *session_;
  date_ = "DAY " + std::to_string(day);
  s.commits().begin(CommitName::statsRun());
  s.commits().rename(CommitName::stats(date_));
  loadOwners(s);
  // The session lives on from day to day, so the last day's points must be cleared before new
  // entries are credited.
  for (int o = 1; o <= kMaxOwners; ++o) s.dailyOwnerPoints[o] = 0;
  s.runRecord().startRun(date_);
  createStatsFile(s);
  loadPlayers(s);
  for (int p = 1; p <= kMaxPlayers; ++p) {
    PlayerRecord& player = s.players[p];
    PlayerRecord e;
    // Player 1 on day 1 gets 5 at bats, 1 run, 3 hits, 2 RBI and no home run. Hits stay within 0
    // to 3 and at bats within 3 to 5, so hits never exceed at bats.
    e.atBatsOrStrikeouts = float(3 + (p + day) % 3);
    e.runs = float((p * day) % 3);
    e.hits = float((p + 2 * day) % 4);
    e.rbi = float((p + day) % 3);
    e.homeRuns = float((p * 7 + day) % 5 == 0);
    player.atBatsOrStrikeouts += e.atBatsOrStrikeouts;
    player.runs += e.runs;
    player.hits += e.hits;
    player.rbi += e.rbi;
    player.homeRuns += e.homeRuns;
    // Scored from the day's figures in e, not from the season totals just raised in player.
    e.totalPoints = battingPoints(e.atBatsOrStrikeouts, e.runs, e.hits, e.rbi, e.homeRuns);
    creditEntry(player, e.totalPoints, s.owners, s.dailyOwnerPoints);
    const StatsEntry entry = statsEntryOf(player, e);
    appendStatsEntry(s, entry);
    keepRunEntry(s, p, player, entry);
  }
}

void SeasonDays::endDay() {
  Session& s = *session_;
  // Done before the commit ends, so the rewritten files belong to the same commit as the day's
  // entries.
  rewriteAtEndOfRun(s, date_, kMaxOwners, kMaxPlayers);
  s.commits().end();
}

void SeasonDays::reportDay() {
  Session& s = *session_;
  s.commits().begin(CommitName::menuItem("daily report"));
  s.channels.openForAppend(kStatsFile);
  s.channels.write(kStatsFile, kPlayerTerminatorLine);
  s.channels.close(kStatsFile);
  s.commits().end();
}

}  // namespace league::testing
