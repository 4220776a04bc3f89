#include "stats/per_day_files.h"

#include <cstdint>
#include <cstring>

#include "console/league_error.h"
#include "league/record_format.h"
#include "menu/master_files.h"

namespace league {
namespace {

constexpr std::string_view kWritingToFiles = "WRITING TO FILES";

}  // namespace

StatsEntry statsEntryOf(const PlayerRecord& player, const PlayerRecord& entry) {
  StatsEntry e = player;
  for (float PlayerRecord::*number : kStatNumbers) e.*number = entry.*number;
  return e;
}

std::string statsEntryLines(const StatsEntry& e) {
  return playerRecordLines(e, Split::kOneLine);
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

namespace {

// The compact form of a run entry starts with this byte; the text form starts with a number.
constexpr char kCompactEntry = '\x01';

void putFloat(std::string& out, float x) {
  char b[sizeof x];
  std::memcpy(b, &x, sizeof x);
  out.append(b, sizeof x);
}

void putText(std::string& out, const std::string& text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  char b[sizeof length];
  std::memcpy(b, &length, sizeof length);
  out.append(b, sizeof length);
  out += text;
}

// Reads the compact form; an entry cut short raises what reading past a file's end does.
class CompactReader {
 public:
  explicit CompactReader(std::string_view bytes) : in_(bytes) {}
  float number() {
    float x;
    std::memcpy(&x, take(sizeof x).data(), sizeof x);
    return x;
  }
  std::string text() {
    std::uint32_t length;
    std::memcpy(&length, take(sizeof length).data(), sizeof length);
    return std::string(take(length));
  }
  bool atEnd() const { return at_ == in_.size(); }

 private:
  std::string_view take(std::size_t n) {
    if (n > in_.size() - at_) throw LeagueError(kErrPastEndOfFile, "a run entry cut short");
    const std::string_view part = in_.substr(at_, n);
    at_ += n;
    return part;
  }
  std::string_view in_;
  std::size_t at_ = 0;
};

void putPlayer(std::string& out, const PlayerRecord& p) {
  putFloat(out, p.ownerNumber);
  putText(out, p.positionCode);
  putText(out, p.playerName);
  putText(out, p.mlbTeam);
  for (float PlayerRecord::*number : kStatNumbers) putFloat(out, p.*number);
}

PlayerRecord readPlayer(CompactReader& in) {
  PlayerRecord p;
  p.ownerNumber = in.number();
  p.positionCode = in.text();
  p.playerName = in.text();
  p.mlbTeam = in.text();
  for (float PlayerRecord::*number : kStatNumbers) p.*number = in.number();
  return p;
}

// The text form, in which runs were kept before the compact one.
RunEntry readRunEntryText(std::string bytes) {
  RecordReader in(std::move(bytes));
  RunEntry e;
  e.playerSlot = static_cast<int>(in.readNumber());
  e.ownerSlot = static_cast<int>(in.readNumber());
  e.ownerSeasonPoints = in.readNumber();
  e.ownerDailyPoints = in.readNumber();
  e.player = readPlayerRecord(in);
  e.entry = readPlayerRecord(in);
  return e;
}

}  // namespace

// Every value as the run holds it in memory, bit for bit: a run continued from its entries
// goes on from exactly the numbers an uninterrupted run has.
std::string runEntryBytes(const RunEntry& e) {
  std::string bytes(1, kCompactEntry);
  bytes.reserve(160);
  putFloat(bytes, static_cast<float>(e.playerSlot));
  putFloat(bytes, static_cast<float>(e.ownerSlot));
  putFloat(bytes, e.ownerSeasonPoints);
  putFloat(bytes, e.ownerDailyPoints);
  putPlayer(bytes, e.player);
  putPlayer(bytes, e.entry);
  return bytes;
}

RunEntry readRunEntry(std::string bytes) {
  if (bytes.empty() || bytes[0] != kCompactEntry) return readRunEntryText(std::move(bytes));
  CompactReader in(std::string_view(bytes).substr(1));
  RunEntry e;
  e.playerSlot = static_cast<int>(in.number());
  e.ownerSlot = static_cast<int>(in.number());
  e.ownerSeasonPoints = in.number();
  e.ownerDailyPoints = in.number();
  e.player = readPlayer(in);
  e.entry = readPlayer(in);
  if (!in.atEnd()) throw LeagueError(kErrPastEndOfFile, "a run entry with bytes after its end");
  return e;
}

void keepRunEntry(Session& s, int playerSlot, const PlayerRecord& player, const StatsEntry& entry) {
  RunEntry e;
  e.playerSlot = playerSlot;
  e.player = player;
  e.entry = entry;
  if (std::optional<int> slot = ownerSlotOf(player)) {
    e.ownerSlot = *slot;
    e.ownerSeasonPoints = s.owners[*slot].seasonPoints;
    e.ownerDailyPoints = s.dailyOwnerPoints[*slot];
  }
  s.runRecord().addRunEntry(runEntryBytes(e));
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
