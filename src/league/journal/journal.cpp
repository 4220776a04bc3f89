#include "league/journal/journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <set>
#include <utility>

#include "console/league_error.h"
#include "league/channels.h"
#include "league/file_store.h"

namespace league {
namespace {

constexpr const char* kSchema = R"sql(
  CREATE TABLE blobs(id INTEGER PRIMARY KEY, hash INTEGER NOT NULL, bytes BLOB NOT NULL);
  CREATE INDEX blobs_by_hash ON blobs(hash);
  CREATE TABLE commits(number INTEGER PRIMARY KEY, time INTEGER NOT NULL, what TEXT NOT NULL,
                       season_start INTEGER NOT NULL);
  CREATE TABLE changes(file TEXT NOT NULL, commit_number INTEGER NOT NULL, blob INTEGER,
                       PRIMARY KEY(file, commit_number)) WITHOUT ROWID;
  CREATE INDEX changes_by_commit ON changes(commit_number);
  CREATE TABLE applied(id INTEGER PRIMARY KEY CHECK(id = 1), through INTEGER NOT NULL);
  INSERT INTO applied VALUES(1, 0);
  CREATE TABLE run(id INTEGER PRIMARY KEY CHECK(id = 1), date TEXT NOT NULL,
                   base INTEGER NOT NULL, token INTEGER);
  CREATE TABLE run_entries(seq INTEGER PRIMARY KEY, bytes BLOB NOT NULL);
)sql";

// FNV-1a: a blob's key for finding an identical one already stored.
std::int64_t hashOf(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<std::int64_t>(h);
}

int errorNumberOf(sqlite3* db, int rc) {
  if (db) {
    const int err = sqlite3_system_errno(db);
    if (err != 0 && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_CORRUPT &&
        (rc & 0xff) != SQLITE_NOTADB)
      return fileErrorNumber(err);
  }
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return kErrDiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kErrWriteProtected;
    case SQLITE_IOERR:
      return kErrDiskNotReady;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return 100 + EBUSY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return 100 + EBADMSG;
    case SQLITE_CANTOPEN:
      return kErrWriteProtected;
    default:
      return 100 + EIO;
  }
}

[[noreturn]] void raiseFor(sqlite3* db, int rc, std::string_view step, const std::string& path) {
  std::string message = std::string(step) + " " + path + ": ";
  message += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw LeagueError(errorNumberOf(db, rc), message);
}

// The journal is opened without following a link and must be a regular file. False when it
// does not exist.
bool checkJournalFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    const int err = errno;
    throw LeagueError(fileErrorNumber(err), "open " + path + ": " + std::strerror(err));
  }
  struct stat st {};
  const int rc = ::fstat(fd, &st);
  const int err = errno;
  ::close(fd);
  if (rc != 0) throw LeagueError(fileErrorNumber(err), "stat " + path + ": " + std::strerror(err));
  if (!S_ISREG(st.st_mode)) throw LeagueError(kErrNotAPlainFile, path + " is not a plain file");
  return true;
}

}  // namespace

// A prepared statement with its values bound in order; finalized when it ends.
class Journal::Statement {
 public:
  Statement(Journal& j, const char* sql) : j_(j) {
    j_.check(sqlite3_prepare_v2(j_.db_, sql, -1, &stmt_, nullptr), "prepare");
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  Statement& bind(std::int64_t value) {
    j_.check(sqlite3_bind_int64(stmt_, ++index_, value), "bind");
    return *this;
  }
  Statement& bindText(std::string_view text) {
    j_.check(sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT),
             "bind");
    return *this;
  }
  Statement& bindBlob(std::string_view bytes) {
    // A zero-length blob still needs a non-null pointer, or it would be stored as NULL.
    static const char kEmpty = 0;
    j_.check(sqlite3_bind_blob(stmt_, ++index_, bytes.empty() ? &kEmpty : bytes.data(),
                               static_cast<int>(bytes.size()), SQLITE_TRANSIENT),
             "bind");
    return *this;
  }
  Statement& bindNull() {
    j_.check(sqlite3_bind_null(stmt_, ++index_), "bind");
    return *this;
  }

  // Ready to be run again with new values.
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    index_ = 0;
  }

  // True while there is a row.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    j_.check(rc, "step");
    return false;
  }
  void run() {
    while (step()) {
    }
  }

  std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
  bool isNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string bytes(int column) {
    const void* p = sqlite3_column_blob(stmt_, column);
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : "";
  }

 private:
  Journal& j_;
  sqlite3_stmt* stmt_ = nullptr;
  int index_ = 0;
};

// A transaction, rolled back unless committed. A write transaction takes the write lock at
// once, so what it reads stays true until it commits.
class Journal::Transaction {
 public:
  Transaction(Journal& j, bool write) : j_(j) {
    Statement(j_, write ? "BEGIN IMMEDIATE" : "BEGIN").run();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (!done_) sqlite3_exec(j_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    Statement(j_, "COMMIT").run();
    done_ = true;
  }

 private:
  Journal& j_;
  bool done_ = false;
};

Journal::Journal(sqlite3* db, std::string folder, bool writable)
    : db_(db), folder_(std::move(folder)), writable_(writable) {
  struct stat st {};
  if (::stat((folder_ + "/" + kJournalName).c_str(), &st) == 0) {
    identity_ = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    journalMode_ = st.st_mode & 07777;
  }
}

Journal::~Journal() {
  sqlite3_close_v2(db_);
}

void Journal::requireWritable() {
  if (!writable_)
    throw LeagueError(kErrWriteProtected, folder_ + "/" + kJournalName + " is open for reading");
}

void Journal::check(int rc, std::string_view step) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  raiseFor(db_, rc, step, folder_ + "/" + kJournalName);
}

void Journal::exec(const char* sql) {
  check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql);
}

namespace {

sqlite3* openDatabase(const std::string& path, int flags, bool foldLogOnClose = false) {
  sqlite3* db = nullptr;
  // A connection is used by one thread only: it needs no locking of its own.
  const int rc = sqlite3_open_v2(path.c_str(), &db,
                                 flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = "open " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int number = errorNumberOf(db, rc);
    sqlite3_close_v2(db);
    throw LeagueError(number, message);
  }
  sqlite3_extended_result_codes(db, 1);
  // A checkpoint costs syncs of its own; closing after every commit must not add one each
  // time. The log is folded into the journal file now and then by the automatic checkpoint.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, foldLogOnClose ? 0 : 1, nullptr);
  sqlite3_busy_timeout(db, 5000);
  return db;
}

}  // namespace

std::unique_ptr<Journal> Journal::openForReading(const std::string& folder) {
  const std::string path = folder + "/" + kJournalName;
  if (!checkJournalFile(path)) return nullptr;
  // A reader that may write the folder is opened so that, closing last, it leaves the journal
  // as one file again (it never writes a commit: the Journal refuses that); in a folder it
  // cannot write it only reads.
  sqlite3* db = nullptr;
  try {
    db = openDatabase(path, SQLITE_OPEN_READWRITE, /*foldLogOnClose=*/true);
  } catch (const LeagueError&) {
    db = openDatabase(path, SQLITE_OPEN_READONLY);
  }
  std::unique_ptr<Journal> j(new Journal(db, folder, /*writable=*/false));
  j->createOrCheckSchema();
  return j;
}

std::unique_ptr<Journal> Journal::openForWriting(const std::string& folder) {
  const std::string path = folder + "/" + kJournalName;
  // The journal and its log are created beside the data files: a folder that cannot be
  // written cannot take a commit. Said here with the folder's own reason.
  if (::access(folder.c_str(), W_OK) != 0) {
    const int err = errno;
    throw LeagueError(fileErrorNumber(err), "write " + folder + ": " + std::strerror(err));
  }
  const bool existed = checkJournalFile(path);
  try {
    std::unique_ptr<Journal> j(
        new Journal(openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), folder, true));
    j->exec("PRAGMA journal_mode = WAL");
    // Every commit is synced before it counts.
    j->exec("PRAGMA synchronous = FULL");
    j->syncEach_ = true;
    j->createOrCheckSchema();
    return j;
  } catch (const LeagueError&) {
    // A journal that could not be made (a full disk) leaves nothing behind.
    if (!existed)
      for (const char* suffix : {"", "-wal", "-shm"}) ::unlink((path + suffix).c_str());
    throw;
  }
}

void Journal::createOrCheckSchema() {
  std::int64_t format = 0;
  {
    Statement s(*this, "PRAGMA user_version");
    if (s.step()) format = s.integer(0);
  }
  if (format == kJournalFormat) return;
  if (format != 0)
    throw LeagueError(100 + EPROTO, folder_ + "/" + kJournalName + ": journal format " +
                                        std::to_string(format) + " is not known");
  if (!writable_) throw LeagueError(100 + EPROTO, folder_ + "/" + kJournalName + " is empty");
  Transaction t(*this, true);
  {
    // Another writer may have created it meanwhile; the write lock settles that.
    Statement s(*this, "PRAGMA user_version");
    if (s.step() && s.integer(0) == kJournalFormat) return;
  }
  exec(kSchema);
  exec(("PRAGMA user_version = " + std::to_string(kJournalFormat)).c_str());
  t.commit();
}

std::vector<std::string> Journal::filesOf(std::int64_t number) {
  std::vector<std::string> files;
  Statement s(*this, "SELECT file FROM changes WHERE commit_number = ? ORDER BY file");
  s.bind(number);
  while (s.step()) files.push_back(s.bytes(0));
  return files;
}

std::vector<CommitInfo> Journal::history() {
  Transaction t(*this, false);
  std::vector<CommitInfo> commits;
  std::map<std::int64_t, std::size_t> at;
  {
    Statement s(*this, "SELECT number, time, what, season_start FROM commits ORDER BY number");
    while (s.step()) {
      at[s.integer(0)] = commits.size();
      commits.push_back({s.integer(0), s.integer(1), s.bytes(2), {}, s.integer(3) != 0});
    }
  }
  Statement s(*this, "SELECT commit_number, file FROM changes ORDER BY commit_number, file");
  while (s.step()) {
    auto it = at.find(s.integer(0));
    if (it != at.end()) commits[it->second].files.push_back(s.bytes(1));
  }
  t.commit();
  return commits;
}

std::optional<CommitInfo> Journal::commit(std::int64_t number) {
  Transaction t(*this, false);
  std::optional<CommitInfo> info;
  {
    Statement s(*this, "SELECT number, time, what, season_start FROM commits WHERE number = ?");
    s.bind(number);
    if (s.step()) info = CommitInfo{s.integer(0), s.integer(1), s.bytes(2), {}, s.integer(3) != 0};
  }
  if (info) info->files = filesOf(number);
  t.commit();
  return info;
}

std::int64_t Journal::latestNumber() {
  Statement s(*this, "SELECT coalesce(max(number), 0) FROM commits");
  return s.step() ? s.integer(0) : 0;
}

FolderState Journal::stateAt(std::int64_t number) {
  FolderState state;
  for (const DataFile& f : kDataFiles) state[f.name] = std::nullopt;
  // For each file, its change in the latest commit up to `number`.
  // With max(), the other columns of a group come from the row that holds the maximum.
  Statement s(*this,
              "SELECT l.file, l.blob IS NULL, b.bytes FROM "
              "(SELECT file, max(commit_number), blob FROM changes WHERE commit_number <= ? "
              " GROUP BY file) l LEFT JOIN blobs b ON b.id = l.blob");
  s.bind(number);
  while (s.step()) {
    if (s.integer(1)) {
      state[s.bytes(0)] = std::nullopt;
    } else {
      state[s.bytes(0)] = s.bytes(2);
    }
  }
  return state;
}

FolderState Journal::stateAfter(std::int64_t number) {
  Transaction t(*this, false);
  FolderState state = stateAt(number);
  t.commit();
  return state;
}

void Journal::eachCommit(
    const std::function<void(const CommitInfo&, const FolderState&, const FolderState&)>& visit) {
  Transaction t(*this, false);
  std::vector<CommitInfo> commits;
  {
    Statement s(*this, "SELECT number, time, what, season_start FROM commits ORDER BY number");
    while (s.step())
      commits.push_back({s.integer(0), s.integer(1), s.bytes(2), {}, s.integer(3) != 0});
  }
  FolderState before, after;
  for (const DataFile& f : kDataFiles) before[f.name] = after[f.name] = std::nullopt;
  Statement s(*this,
              "SELECT c.commit_number, c.file, c.blob IS NULL, b.bytes FROM changes c "
              "LEFT JOIN blobs b ON b.id = c.blob ORDER BY c.commit_number, c.file");
  bool row = s.step();
  for (CommitInfo& commit : commits) {
    // Changes of a commit the list above does not hold (none, in a sound journal) are passed.
    while (row && s.integer(0) < commit.number) row = s.step();
    for (; row && s.integer(0) == commit.number; row = s.step()) {
      std::string file = s.bytes(1);
      commit.files.push_back(file);
      after[file] = s.integer(2) ? FileBytes() : FileBytes(s.bytes(3));
    }
    visit(commit, before, after);
    for (const std::string& file : commit.files) before[file] = after[file];
  }
  t.commit();
}

FolderState Journal::latestState() {
  Transaction t(*this, false);
  FolderState state = stateAt(latestNumber());
  t.commit();
  return state;
}

std::int64_t Journal::storeBlob(std::string_view bytes) {
  const std::int64_t hash = hashOf(bytes);
  {
    Statement s(*this, "SELECT id, bytes FROM blobs WHERE hash = ?");
    s.bind(hash);
    while (s.step())
      if (s.bytes(1) == bytes) return s.integer(0);
  }
  Statement s(*this, "INSERT INTO blobs(hash, bytes) VALUES(?, ?)");
  s.bind(hash).bindBlob(bytes).run();
  return sqlite3_last_insert_rowid(db_);
}

std::vector<std::int64_t> Journal::record(const std::vector<NewCommit>& commits, RunOnRecord run,
                                          KnownState* known) {
  requireWritable();
  recordBase_ = -1;
  syncEachTransaction(true);
  Transaction t(*this, true);
  std::int64_t number = latestNumber();
  recordBase_ = number;
  const bool current =
      known && known->number == number && known->journal == identity_ && !identity_.empty();
  FolderState state = current ? std::move(known->state) : stateAt(number);
  // Known again only once this transaction is committed.
  if (known) *known = {-1, {}, {}};
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::vector<std::int64_t> recorded;
  for (const NewCommit& c : commits) {
    std::vector<std::pair<std::string, const FileBytes*>> changed;
    for (const auto& [name, bytes] : c.changes) {
      auto it = state.find(name);
      const FileBytes before = it == state.end() ? std::nullopt : it->second;
      if (before != bytes) changed.emplace_back(name, &bytes);
    }
    if (changed.empty()) continue;
    ++number;
    Statement(*this, "INSERT INTO commits(number, time, what, season_start) VALUES(?, ?, ?, ?)")
        .bind(number)
        .bind(now)
        .bindText(c.what)
        .bind(c.seasonStart || number == 1 ? 1 : 0)
        .run();
    for (const auto& [name, bytes] : changed) {
      Statement s(*this, "INSERT INTO changes(file, commit_number, blob) VALUES(?, ?, ?)");
      s.bindText(name).bind(number);
      if (*bytes) {
        s.bind(storeBlob(**bytes));
      } else {
        s.bindNull();
      }
      s.run();
      state[name] = *bytes;
    }
    recorded.push_back(number);
  }
  if (run == RunOnRecord::kEnd) {
    Statement(*this, "DELETE FROM run").run();
    Statement(*this, "DELETE FROM run_entries").run();
  }
  t.commit();
  if (run == RunOnRecord::kEnd) endRunLog();
  if (known) *known = {number, identity_, std::move(state)};
  return recorded;
}

std::optional<std::int64_t> Journal::unapplied() {
  Transaction t(*this, false);
  std::int64_t through = 0;
  {
    Statement s(*this, "SELECT through FROM applied");
    if (s.step()) through = s.integer(0);
  }
  const std::int64_t latest = latestNumber();
  t.commit();
  if (latest > through) return through + 1;
  return std::nullopt;
}

void Journal::markApplied() {
  requireWritable();
  syncEachTransaction(true);
  Transaction t(*this, true);
  Statement(*this, "UPDATE applied SET through = ?").bind(latestNumber()).run();
  t.commit();
}

// The run's row; the token names the run log that holds its entries, if any.
struct Journal::RunRow {
  std::string date;
  std::int64_t base = 0;
  std::optional<std::uint64_t> token;
};

bool Journal::runHasToken() {
  Statement s(*this, "PRAGMA table_info(run)");
  while (s.step())
    if (s.bytes(1) == "token") return true;
  return false;
}

std::optional<Journal::RunRow> Journal::runRow() {
  const bool withToken = runHasToken();
  Statement s(*this,
              withToken ? "SELECT date, base, token FROM run" : "SELECT date, base FROM run");
  if (!s.step()) return std::nullopt;
  RunRow row{s.bytes(0), s.integer(1), std::nullopt};
  if (withToken && !s.isNull(2)) row.token = static_cast<std::uint64_t>(s.integer(2));
  return row;
}

std::string Journal::runLogPath() const {
  return folder_ + "/" + kJournalName + kRunLogSuffix;
}

void Journal::startRun(std::string_view date) {
  requireWritable();
  syncEachTransaction(true);
  runLog_.reset();
  Transaction t(*this, true);
  if (!runHasToken()) Statement(*this, "ALTER TABLE run ADD COLUMN token INTEGER").run();
  const RunLogName name{newRunLogToken(), latestNumber(), std::string(date)};
  // The log is made ready (an earlier run's cleared or removed) before the run is on record:
  // a disk too full for it leaves no run on record.
  runLog_ = RunLog::start(runLogPath(), name, journalMode_);
  try {
    Statement(*this, "DELETE FROM run_entries").run();
    Statement(*this, "INSERT OR REPLACE INTO run(id, date, base, token) VALUES(1, ?, ?, ?)")
        .bindText(date)
        .bind(name.base)
        .bind(static_cast<std::int64_t>(name.token))
        .run();
    t.commit();
  } catch (const LeagueError&) {
    endRunLog();
    throw;
  }
}

void Journal::foldRunLog(std::optional<std::uint64_t> token) {
  requireWritable();
  syncEachTransaction(true);
  runLog_.reset();
  const std::string path = runLogPath();
  {
    Transaction t(*this, true);
    std::optional<RunRow> row = runRow();
    std::optional<std::vector<std::string>> entries;
    if (row && row->token) entries = RunLog::read(path, {*row->token, row->base, row->date});
    if (!row) {
      t.commit();
    } else {
      if (entries && !entries->empty()) {
        Statement s(*this, "INSERT INTO run_entries(bytes) VALUES(?)");
        for (const std::string& e : *entries) {
          s.bindBlob(e).run();
          s.reset();
        }
      }
      if (!runHasToken()) Statement(*this, "ALTER TABLE run ADD COLUMN token INTEGER").run();
      Statement u(*this, "UPDATE run SET token = ?");
      if (token) {
        u.bind(static_cast<std::int64_t>(*token));
      } else {
        u.bindNull();
      }
      u.run();
      t.commit();
    }
  }
  // The journal holds the entries now and no longer names the log. A run that goes on
  // clears it for its new entries (RunLog::start).
  if (!token) RunLog::remove(path);
}

void Journal::foldRunLog() {
  if (!RunLog::exists(runLogPath())) return;
  foldRunLog(std::nullopt);
}

void Journal::continueRun() {
  requireWritable();
  std::optional<RunRow> row;
  {
    Transaction t(*this, false);
    row = runRow();
    t.commit();
  }
  if (!row) return;
  const RunLogName name{newRunLogToken(), row->base, row->date};
  foldRunLog(name.token);
  runLog_ = RunLog::start(runLogPath(), name, journalMode_);
}

void Journal::addRunEntry(std::string_view bytes) {
  requireWritable();
  if (!runLog_) continueRun();
  if (runLog_) {
    runLog_->add(bytes);
    return;
  }
  // No run on record: the entry is kept in the journal all the same.
  Statement(*this, "INSERT INTO run_entries(bytes) VALUES(?)").bindBlob(bytes).run();
}

void Journal::syncEachTransaction(bool on) {
  if (on == syncEach_) return;
  exec(on ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  syncEach_ = on;
}

std::optional<UnfinishedRun> Journal::unfinishedRun() {
  Transaction t(*this, false);
  std::optional<UnfinishedRun> run = readRun();
  t.commit();
  return run;
}

std::optional<UnfinishedRun> Journal::continuableRun() {
  Transaction t(*this, false);
  std::optional<UnfinishedRun> run = readRun();
  if (run && run->base != latestNumber()) run.reset();
  t.commit();
  return run;
}

std::optional<UnfinishedRun> Journal::readRun() {
  std::optional<UnfinishedRun> run;
  const std::optional<RunRow> row = runRow();
  if (row) {
    run = UnfinishedRun{row->date, row->base, {}};
    Statement s(*this, "SELECT bytes FROM run_entries ORDER BY seq");
    while (s.step()) run->entries.push_back(s.bytes(0));
    if (row->token) {
      std::optional<std::vector<std::string>> logged =
          RunLog::read(runLogPath(), {*row->token, row->base, row->date});
      if (logged)
        for (std::string& e : *logged) run->entries.push_back(std::move(e));
    }
  }
  return run;
}

void Journal::endRunLog() noexcept {
  if (runLog_) {
    // Left in place, cleared, for the session's next run; the end of the program removes it.
    runLog_->retire();
    runLog_.reset();
    return;
  }
  try {
    RunLog::remove(runLogPath());
  } catch (const LeagueError&) {
    // Named by no run on record: removed by the next start or run.
  }
}

void Journal::dropRun() {
  requireWritable();
  syncEachTransaction(true);
  Transaction t(*this, true);
  Statement(*this, "DELETE FROM run").run();
  Statement(*this, "DELETE FROM run_entries").run();
  t.commit();
  endRunLog();
}

void Journal::foldLogOnClose() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

std::vector<std::int64_t> recordOrFind(std::unique_ptr<Journal>& j,
                                       const std::vector<NewCommit>& commits, RunOnRecord run,
                                       KnownState* known) {
  const std::string folder = j->folder();
  try {
    return j->record(commits, run, known);
  } catch (const LeagueError&) {
    // The latest commit as the failed transaction found it; a failure before it read one
    // recorded nothing.
    const std::int64_t before = j->recordBase_;
    if (before < 0) throw;
    // The failed connection goes first, so that the fresh one reads the log as it is on disk.
    j.reset();
    std::unique_ptr<Journal> again;
    try {
      again = Journal::openForWriting(folder);
    } catch (const LeagueError&) {
      try {
        again = Journal::openForReading(folder);
      } catch (const LeagueError&) {
      }
    }
    const std::int64_t after = again ? again->latestNumber() : before;
    if (after <= before) throw;
    // The folder's lock keeps every other writer out: what is there is this transaction.
    std::vector<std::int64_t> numbers;
    for (std::int64_t n = before + 1; n <= after; ++n) numbers.push_back(n);
    j = std::move(again);
    return numbers;
  }
}

void Journal::checkpoint() {
  requireWritable();
  check(sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
        "checkpoint");
}

void Journal::shortenLog() noexcept {
  if (!writable_) return;
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::int64_t Journal::sizeOnDisk() {
  std::int64_t total = 0;
  for (const char* suffix : {"", "-wal"}) {
    struct stat st {};
    if (::stat((folder_ + "/" + kJournalName + suffix).c_str(), &st) == 0) total += st.st_size;
  }
  return total;
}

}  // namespace league
