// The journal: LEAGUE.DB beside the four data files, the league's memory.
//
// Every change of the league is one commit: a number, the time, what made it ("stats JULY 4",
// "owner entry", "changed outside the program", "undo 41", ...) and the complete new bytes of
// every data file it changed (a file it removed is recorded as removed). So the folder as it
// stood after any commit can be brought back, byte for byte.
//
// A commit is recorded in one SQLite transaction, synced to disk before it counts: that is the
// commit point. Only then are the data files changed (the apply). A recorded commit stays
// "unapplied" until its files are known to be on disk in full; the start-up rolls such a
// commit forward, so a crash after the commit point finishes the commit instead of losing it.
//
// The journal also keeps the unfinished stats-entry run: its date, the commit it started from
// and every entry finished so far, until the run ends with its commit or is dropped. The run
// itself is a row of the journal; the entries finished while the program runs go to the run
// log beside it (LEAGUE.DB-run, see run_log.h), where keeping one costs a memory copy, and are
// folded into the journal when the program ends or starts again.
//
// A Journal is one connection. A reader sees one whole commit per call (each call is one read
// transaction), so a reading command can run beside the console program. A writer is opened for
// a commit and closed after it, so the journal is never held open for writing between commits.
// Every failure raises a LeagueError with the system's file error number (61 disk full, 70
// write-protected, 71 not ready, 100 + errno otherwise). SQL is never built from data: every
// value is a bound parameter.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/league_error.h"
#include "league/data_files.h"
#include "league/journal/commits.h"
#include "league/journal/run_log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace league {

inline constexpr const char* kJournalName = "LEAGUE.DB";
// The journal's layout; a journal of a later layout is refused rather than misread.
inline constexpr int kJournalFormat = 1;

// The league's own data files, the only files a journal row may name: OWNERMAS, TMPLAYER,
// TMSTATS.TMP, DAILYTOT.TMP. One list; a data file the league gains is one more row of it.
const std::vector<std::string>& journalledFileNames();
bool isJournalledFile(std::string_view name);

// What the journal takes from a commit's description and a file's bytes at most: a journal
// holding more is damaged, not trusted.
inline constexpr std::size_t kLongestWhat = 300;
inline constexpr std::size_t kLargestBlob = 16 * 1024 * 1024;

// The journal cannot be trusted: a damaged file, another program's SQLite file, a format this
// program does not know, or rows no league writes (a file that is not a data file, a number
// out of order, an oversized blob, a description with control bytes). Raised before anything
// read from it is applied, so the data files are untouched. what() is one line naming the
// journal, what is wrong and the way out.
struct JournalDamaged : LeagueError {
  JournalDamaged(const std::string& path, std::string problem);
  std::string path;
  std::string problem;  // what is wrong, in words
};

struct CommitInfo {
  std::int64_t number = 0;
  std::int64_t unixTime = 0;
  std::string what;
  std::vector<std::string> files;  // the files the commit changed, by name
  bool seasonStart = false;        // the first commit of a season (the first commit, a new year)
};

// One commit to record: what made it and the new bytes of the files it writes. Files whose
// bytes equal the journal's latest state are left out; a commit left with no file is not
// recorded at all.
struct NewCommit {
  std::string what;
  FolderState changes;
  bool seasonStart = false;
  // When it was made, as Unix time; 0 for now. A rebuilt journal keeps the old commits' times.
  std::int64_t unixTime = 0;
};

// The latest state as a writer last saw it, to spare reading it from the journal again. It is
// used only while the journal's latest commit is still `number`.
struct KnownState {
  std::int64_t number = -1;
  std::string journal;  // which journal file: a replaced one knows nothing of this state
  FolderState state;
};

// What recording a commit does with the unfinished run on record.
enum class RunOnRecord { kKeep, kEnd };

class Journal;

// Records as Journal::record does. A transaction that fails while it commits may still stand
// in the journal (its log was written and only the sync failed): the journal is then opened
// afresh and looked at, and the commits found there count as recorded, `j` being the fresh
// connection. Raises the failure only when nothing was recorded.
std::vector<std::int64_t> recordOrFind(std::unique_ptr<Journal>& j,
                                       const std::vector<NewCommit>& commits,
                                       RunOnRecord run = RunOnRecord::kKeep,
                                       KnownState* known = nullptr);

class Journal {
 public:
  // The journal of a folder for reading, or null when the folder has none. A journal that is
  // a symbolic link or not a regular file raises an error.
  static std::unique_ptr<Journal> openForReading(const std::string& folder);
  // The journal for writing, created when the folder has none yet.
  static std::unique_ptr<Journal> openForWriting(const std::string& folder);

  // What `league journal check` reports: the integrity check of the file, then every check
  // an opening makes. Raises JournalDamaged, or the error of a journal that cannot be read.
  struct CheckResult {
    std::int64_t commits = 0;
  };
  static CheckResult check(const std::string& folder);
  // SQLite's quick check of the file's pages, for the start-up before anything of it is
  // applied: a damaged page raises JournalDamaged here rather than halfway through.
  void checkPages();

  // `league journal rebuild`: the journal (damaged or not) is renamed aside, never removed,
  // and a new one made holding, in order, every commit of it that can still be read whole,
  // then one commit holding the data files as they are now. The folder's lock is held by the
  // caller.
  struct RebuildResult {
    std::string keptAs;  // the old journal's new name; empty when there was none
    std::int64_t copied = 0;
    std::int64_t lost = 0;
    std::int64_t latest = 0;
  };
  static RebuildResult rebuild(const std::string& folder, const FolderState& files);

  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  ~Journal();

  // Oldest first.
  std::vector<CommitInfo> history();
  std::optional<CommitInfo> commit(std::int64_t number);
  // 0 when there is no commit yet.
  std::int64_t latestNumber();
  // Every data file the journal knows (the four, and any other ever recorded) as it stood
  // right after commit `number`; 0 gives the state before the first commit (nothing exists).
  FolderState stateAfter(std::int64_t number);
  FolderState latestState();
  // Every commit, oldest first, with the data files as they stood right before it and right
  // after it, all read in one transaction (so of one moment, as history() is). For reading a
  // whole history's changes at the cost of reading each commit's files once.
  void eachCommit(const std::function<void(const CommitInfo& commit, const FolderState& before,
                                           const FolderState& after)>& visit);

  // The commit point: the commits, numbered in order, in one durable transaction, marked
  // unapplied. Returns the numbers of those recorded (empty when nothing changed). With
  // RunOnRecord::kEnd the unfinished run is ended in the same transaction.
  // With `known`, the state it holds stands for the latest one if still current, and it is
  // left holding the state after the commits.
  std::vector<std::int64_t> record(const std::vector<NewCommit>& commits,
                                   RunOnRecord run = RunOnRecord::kKeep,
                                   KnownState* known = nullptr);
  // The first commit whose files are not yet known to be on disk in full, if any.
  std::optional<std::int64_t> unapplied();
  // Every commit up to the latest is on disk in full.
  void markApplied();

  // The unfinished stats-entry run. A run started replaces any run on record, and its run
  // log is made ready for the entries.
  void startRun(std::string_view date);
  // The run on record goes on: the entries of its log so far are folded into the journal and
  // a new log takes the entries to come. Nothing is done when no run is on record.
  void continueRun();
  // One finished entry: a memory copy into the run log (the log of the run on record is made
  // ready first if this connection has none yet).
  void addRunEntry(std::string_view bytes);
  // The run on record with its entries: those folded into the journal, then those of its log.
  std::optional<UnfinishedRun> unfinishedRun();
  // The same, only while the latest commit is the one the run started from and the run has
  // at least one finished entry: a run is continued only on the league it started from.
  std::optional<UnfinishedRun> continuableRun();
  void dropRun();
  // The entries of the run log, if it is the log of the run on record, folded into the
  // journal, and the log removed; a log of no run on record is only removed. For the end of
  // the program and its start-up, so that the folder holds the journal as one file again.
  void foldRunLog();
  // Where the run log of the journal lies.
  std::string runLogPath() const;

  // Folds the write-ahead log into the journal file and empties it.
  void checkpoint();
  // Folds as much of the write-ahead log into the journal file as no reader holds, so that
  // the log starts again from its beginning: a connection opened when no other is open reads
  // the whole log first, and it costs that much less. Best effort: a log left long only costs.
  void shortenLog() noexcept;
  // When this connection is the last one to close, the log is folded into the journal file
  // and removed, so that the folder holds the journal as one file (LEAGUE.DB) again.
  void foldLogOnClose();
  const std::string& folder() const { return folder_; }
  // Bytes the journal file and its write-ahead log take on disk.
  std::int64_t sizeOnDisk();

 private:
  Journal(sqlite3* db, std::string folder, bool writable);
  static std::unique_ptr<Journal> openReadOnly(const std::string& folder);
  class Statement;
  class Transaction;

  void check(int rc, std::string_view step);
  void requireWritable();
  void exec(const char* sql);
  void createOrCheckSchema();
  // Every row checked before anything of it is used; raises JournalDamaged.
  void validate();
  [[noreturn]] void damaged(std::string problem) const;
  std::string path() const;
  std::vector<std::string> filesOf(std::int64_t number);
  std::int64_t storeBlob(std::string_view bytes);
  FolderState stateAt(std::int64_t number);
  void syncEachTransaction(bool on);
  // Whether the run's row has its log's token (a journal made before the run log has not).
  bool runHasToken();
  struct RunRow;
  std::optional<RunRow> runRow();
  std::optional<UnfinishedRun> readRun();
  // The log's entries into the journal and the run given `token` (none: the run keeps no
  // log), in one transaction; then the old log removed.
  void foldRunLog(std::optional<std::uint64_t> token);
  // After the run was ended or dropped: the log this connection holds is cleared and left
  // for the session's next run, any other removed. The run on record no longer names it, and
  // foldRunLog() removes it at the end of the program.
  void endRunLog() noexcept;

  sqlite3* db_;
  std::string folder_;
  std::string identity_;  // the journal file's device and inode
  bool writable_;
  bool syncEach_ = false;
  unsigned journalMode_ = 0600;  // the journal file's permissions, which its run log takes
  // The latest commit as the last record() found it inside its transaction; -1 when it
  // failed before that.
  std::int64_t recordBase_ = -1;
  friend std::vector<std::int64_t> recordOrFind(std::unique_ptr<Journal>&,
                                                const std::vector<NewCommit>&, RunOnRecord,
                                                KnownState*);
  std::unique_ptr<RunLog> runLog_;
  // A reader of a journal it cannot open as usual (its folder or disk cannot be written):
  // the folder's lock held shared, so no writer changes it, and the copy opened instead, if
  // one was made.
  int sharedLock_ = -1;
  std::string copyFolder_;
};

}  // namespace league
