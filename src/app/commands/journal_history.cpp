/*
 * Puts a journal opened for reading behind the LeagueHistory interface, turning each commit into
 * an entry of number, cause and time and leaving out its file names. openJournalHistory makes this
 * adapter, which owns the journal for as long as it lives. currentFiles needs no journal and
 * gathers the folder's data files into the same FolderState form.
 */
#include "app/commands/journal_history.h"

#include "console/league_error.h"
#include "league/channels.h"
#include "league/journal/journal.h"
#include "league/posix_file_store.h"

namespace league {
namespace {

// Each call is one read transaction of the journal; the commits it names never change, so the
// history and the states read after it are of one moment.
class JournalHistory : public LeagueHistory {
 public:
  // The journal must not be null, as the methods use it untested; openJournalHistory sees to that.
  explicit JournalHistory(std::unique_ptr<Journal> journal) : journal_(std::move(journal)) {}

  std::vector<HistoryEntry> history() override {
    std::vector<HistoryEntry> entries;
    for (CommitInfo& c : journal_->history())
      entries.push_back({c.number, std::move(c.what), c.unixTime});
    return entries;
  }
  FolderState stateAfter(std::int64_t commit) override { return journal_->stateAfter(commit); }
  void eachCommit(const std::function<void(const HistoryEntry&, const FolderState&,
                                           const FolderState&)>& visit) override {
    journal_->eachCommit(
        [&](const CommitInfo& c, const FolderState& before, const FolderState& after) {
          visit({c.number, c.what, c.unixTime}, before, after);
        });
  }

 private:
  std::unique_ptr<Journal> journal_;
};

}  // namespace

std::unique_ptr<LeagueHistory> openJournalHistory(const std::string& folder) {
  std::unique_ptr<Journal> journal = Journal::openForReading(folder);
  if (!journal) return nullptr;
  return std::make_unique<JournalHistory>(std::move(journal));
}

FolderState currentFiles(const std::string& folder) {
  PosixFileStore store(folder);
  FolderState files;
  for (const DataFile& f : kDataFiles) {
    try {
      files[f.name] = store.readAll(f.name);
    } catch (const LeagueError& e) {
      // Only a missing file becomes nothing. Any other error goes up to the caller, so an
      // unreadable file is not mistaken for an absent one.
      if (e.number != kErrFileNotFound) throw;
      files[f.name] = std::nullopt;
    }
  }
  return files;
}

}  // namespace league
