#include "stats/per_day_files.h"

#include "league/master_files.h"
#include "league/record_format.h"

namespace league {
namespace {

constexpr std::string_view kWritingToFiles = "WRITING TO FILES";

}  // namespace

StatsEntry statsEntryOf(const PlayerRecord& player, const EntryValues& entry) {
  return StatsEntry{player.ownerNumber, player.positionCode,
                    player.playerName,  player.mlbTeam,
                    entry.runs,         entry.hits,
                    entry.rbi,          entry.homeRuns,
                    entry.walks,        entry.atBatsOrStrikeouts,
                    entry.points};
}

std::string statsEntryLines(const StatsEntry& e) {
  RecordLine line;
  std::string out =
      line.number(e.ownerNumber).text(e.positionCode).text(e.playerName).text(e.mlbTeam).end();
  return out += line.number(e.runs)
                    .number(e.hits)
                    .number(e.rbi)
                    .number(e.homeRuns)
                    .number(e.walks)
                    .number(e.atBatsOrStrikeouts)
                    .number(e.points)
                    .end();
}

std::string ownerDailyTotalLine(const OwnerDailyTotal& t) {
  return RecordLine()
      .number(t.teamNumber)
      .text(t.ownerName)
      .text(t.teamName)
      .number(t.dailyPoints)
      .end();
}

std::string dailyTotalsFileBytes(std::string_view gameDate, const OwnerTable& owners,
                                 const DailyOwnerPoints& dailyOwnerPoints, int ownerCount) {
  std::string bytes = RecordLine().text(gameDate).end();
  for (int slot = 1; slot <= ownerCount; ++slot) {
    const OwnerRecord& owner = owners[slot];
    bytes += ownerDailyTotalLine(
        {owner.teamNumber, owner.ownerName, owner.teamName, dailyOwnerPoints[slot]});
  }
  return bytes += kDailyTotalTerminatorLine;
}

std::string runEntryBytes(const RunEntry& e) {
  std::string bytes = RecordLine()
                          .number(static_cast<float>(e.playerSlot))
                          .number(static_cast<float>(e.ownerSlot))
                          .number(e.ownerSeasonPoints)
                          .number(e.ownerDailyPoints)
                          .end();
  bytes += playerRecordLines(e.player, Split::kUpdate);
  return bytes += statsEntryLines(e.entry);
}

RunEntry readRunEntry(std::string bytes) {
  RecordReader in(std::move(bytes));
  RunEntry e;
  e.playerSlot = static_cast<int>(in.readNumber());
  e.ownerSlot = static_cast<int>(in.readNumber());
  e.ownerSeasonPoints = in.readNumber();
  e.ownerDailyPoints = in.readNumber();
  e.player = readPlayerRecord(in);
  // An entry is laid out like a player record.
  const PlayerRecord entry = readPlayerRecord(in);
  e.entry = StatsEntry{entry.ownerNumber, entry.positionCode,
                       entry.playerName,  entry.mlbTeam,
                       entry.runs,        entry.hits,
                       entry.rbi,         entry.homeRuns,
                       entry.walks,       entry.atBatsOrStrikeouts,
                       entry.totalPoints};
  return e;
}

void createStatsFile(Session& s) {
  // An empty rewrite replaces the last run's entries; the entries of this run are then
  // appended, so each one is on disk as soon as it is taken.
  s.channels.openForWriting(kStatsFile);
  s.channels.close(kStatsFile);
  s.channels.openForAppend(kStatsFile);
}

void appendStatsEntry(Session& s, const StatsEntry& entry) {
  s.channels.write(kStatsFile, statsEntryLines(entry));
}

void rewriteAtEndOfRun(Session& s, std::string_view gameDate, int ownerCount, int playerCount) {
  Channels& ch = s.channels;
  Console& con = s.console;
  ch.openForWriting(kOwnerMaster);
  ch.openForWriting(kDailyTotalsFile);
  con.clearScreen();
  con.writeAt(10, 10, kWritingToFiles);
  con.endLine();
  // Shown at once: the operator sees it while the files are written, not only at the next key.
  con.refresh();
  ch.write(kDailyTotalsFile,
           dailyTotalsFileBytes(gameDate, s.owners, s.dailyOwnerPoints, ownerCount));
  ch.write(kOwnerMaster, ownerFileBytes(s.owners, ownerCount));
  ch.finish(kOwnerMaster);
  ch.finish(kDailyTotalsFile);
  ch.openForWriting(kPlayerMaster);
  ch.write(kPlayerMaster, playerFileBytes(s.players, playerCount, Split::kUpdate));
  ch.finish(kPlayerMaster);
  // Every new file complete on disk, and the run's entries too, before any file is put in
  // place: up to here a failure leaves every file as it was.
  ch.close(kStatsFile);
  // The two master files go in place last and one right after the other, so that the only
  // failure that can part them is one between these two renames. DAILYTOT.TMP goes first:
  // without the master files it only shows a day that has not been counted yet.
  ch.close(kDailyTotalsFile);
  ch.close(kOwnerMaster);
  ch.close(kPlayerMaster);
}

}  // namespace league
