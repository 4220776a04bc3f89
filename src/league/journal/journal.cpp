#include "league/journal/journal.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <set>
#include <thread>
#include <utility>

#include "console/league_error.h"
#include "league/channels.h"
#include "league/file_store.h"
#include "league/folder_lock.h"
#include "league/journal/commit_name.h"
#include "league/posix_file_store.h"
#include "league/quoted_text.h"

namespace league {

const std::vector<std::string>& journalledFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const DataFile& f : kDataFiles) v.emplace_back(f.name);
    return v;
  }();
  return names;
}

bool isJournalledFile(std::string_view name) {
  for (const std::string& n : journalledFileNames())
    if (n == name) return true;
  return false;
}

JournalDamaged::JournalDamaged(const std::string& journal, std::string what)
    : LeagueError(100 + EBADMSG,
                  journal + " cannot be trusted: " + what +
                      "; the league's files are untouched: 'league journal check' says more, "
                      "'league journal rebuild' keeps it aside and starts a new journal from "
                      "the files as they are"),
      path(journal),
      problem(std::move(what)) {}

namespace {

// The objects of the journal's schema; anything else in the file is no journal's.
struct SchemaObject {
  const char* type;
  const char* name;
  std::vector<const char*> columns;  // a table's, in order
};
const std::vector<SchemaObject>& schemaObjects() {
  static const std::vector<SchemaObject> objects = {
      {"table", "blobs", {"id", "hash", "bytes"}},
      {"index", "blobs_by_hash", {}},
      {"table", "commits", {"number", "time", "what", "season_start"}},
      {"table", "changes", {"file", "commit_number", "blob"}},
      {"index", "changes_by_commit", {}},
      {"table", "applied", {"id", "through"}},
      {"table", "run", {"id", "date", "base", "token"}},
      {"table", "run_entries", {"seq", "bytes"}},
  };
  return objects;
}

// What a description or a date may hold: no control bytes, at most kLongestWhat bytes.
std::optional<std::string> textFault(std::string_view text) {
  if (text.size() > kLongestWhat)
    return "a text of " + std::to_string(text.size()) + " bytes (at most " +
           std::to_string(kLongestWhat) + ")";
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return std::string("a text with control bytes");
  return std::nullopt;
}

// A path as a file: URI, for an opening that takes URI parameters.
std::string uriOf(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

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

// Whether the process has a file-size limit (ulimit -f). SQLite does not keep the errno of a
// write that failed with EFBIG for its caller, so under such a limit a failed write or
// growth of the journal is taken for what it nearly always is there: the file could grow no
// more, as on a full disk.
bool fileSizeLimited() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

int errorNumberOf(sqlite3* db, int rc) {
  if ((rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE || rc == SQLITE_IOERR_SHMSIZE) &&
      fileSizeLimited())
    return kErrDiskFull;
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
  if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
    throw JournalDamaged(path, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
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
  if (!copyFolder_.empty()) {
    for (const char* suffix : {"", "-wal", "-shm"})
      ::unlink((copyFolder_ + "/" + kJournalName + suffix).c_str());
    ::rmdir(copyFolder_.c_str());
  }
  if (sharedLock_ >= 0) ::close(sharedLock_);
}

std::string Journal::path() const {
  return folder_ + "/" + kJournalName;
}

void Journal::damaged(std::string problem) const {
  throw JournalDamaged(path(), std::move(problem));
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
  // The file may come from anywhere: its schema runs no function and no trigger of its own,
  // and no statement can damage it on purpose.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // A checkpoint costs syncs of its own; closing after every commit must not add one each
  // time. The log is folded into the journal file now and then by the automatic checkpoint.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, foldLogOnClose ? 0 : 1, nullptr);
  sqlite3_busy_timeout(db, 5000);
  return db;
}

}  // namespace

namespace {

// Whether an error of opening a journal for reading may be that of a place that cannot be
// written (its write-ahead index cannot be made: write-protected, full, missing and not to be
// created) rather than of the journal itself. A journal busy with a writer is not.
bool cannotWriteBeside(const LeagueError& e) {
  return e.number != 100 + EBUSY;
}

// The folder's lock held shared, so that no writer changes the journal while it is read;
// waited for a little while a writer's commit ends. -1 when a writer keeps it.
int lockShared(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    throw LeagueError(fileErrorNumber(err), "open " + folder + ": " + std::strerror(err));
  }
  for (int tries = 0; tries < 100; ++tries) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(fd);
  return -1;
}

bool nonEmpty(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// `from` copied to `to`, created new; false when it cannot be.
bool copyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = out >= 0;
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += w;
    }
  }
  ::close(in);
  if (out >= 0 && ::close(out) != 0) ok = false;
  return ok;
}

}  // namespace

std::unique_ptr<Journal> Journal::openReadOnly(const std::string& folder) {
  const std::string path = folder + "/" + kJournalName;
  if (!checkJournalFile(path)) return nullptr;
  try {
    // A reader that may write the folder is opened so that, closing last, it leaves the
    // journal as one file again (it never writes a commit: the Journal refuses that).
    sqlite3* db = nullptr;
    if (::access(folder.c_str(), W_OK) == 0 && ::access(path.c_str(), W_OK) == 0) {
      try {
        db = openDatabase(path, SQLITE_OPEN_READWRITE, /*foldLogOnClose=*/true);
      } catch (const LeagueError&) {
      }
    }
    if (!db) db = openDatabase(path, SQLITE_OPEN_READONLY);
    std::unique_ptr<Journal> j(new Journal(db, folder, /*writable=*/false));
    j->createOrCheckSchema();
    return j;
  } catch (const JournalDamaged&) {
    throw;
  } catch (const LeagueError& e) {
    if (!cannotWriteBeside(e)) throw;
  }
  // The write-ahead index cannot be made here (a folder or disk that cannot be written, a
  // full disk): the journal is read as it lies, with the folder's lock held shared so that no
  // writer changes it meanwhile. The lock this process holds already does that too.
  int lock = -1;
  if (!FolderLock::heldByThisProcess(folder)) {
    lock = lockShared(folder);
    if (lock < 0)
      throw LeagueError(100 + EBUSY, path +
                                         " is being changed by the league program running "
                                         "in its folder; try again when it has saved");
  }
  std::string copy;
  sqlite3* db = nullptr;
  try {
    if (nonEmpty(path + "-wal")) {
      // Commits still in the write-ahead log, which an immutable opening would not see: the
      // journal and its log are read from a private copy.
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/league-journal-XXXXXX";
      if (!::mkdtemp(pattern.data())) {
        const int err = errno;
        throw LeagueError(
            fileErrorNumber(err),
            "read " + path + ": no room for a copy of its log: " + std::strerror(err));
      }
      copy = pattern;
      if (!copyFile(path, copy + "/" + kJournalName) ||
          !copyFile(path + "-wal", copy + "/" + kJournalName + "-wal"))
        throw LeagueError(kErrDiskFull, "read " + path + ": no room for a copy of its log");
      db = openDatabase(copy + "/" + kJournalName, SQLITE_OPEN_READWRITE);
    } else {
      db = openDatabase(uriOf(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
  } catch (...) {
    if (!copy.empty()) {
      for (const char* suffix : {"", "-wal", "-shm"})
        ::unlink((copy + "/" + kJournalName + suffix).c_str());
      ::rmdir(copy.c_str());
    }
    if (lock >= 0) ::close(lock);
    throw;
  }
  std::unique_ptr<Journal> j(new Journal(db, folder, /*writable=*/false));
  j->copyFolder_ = copy;
  j->sharedLock_ = lock;
  j->createOrCheckSchema();
  return j;
}

std::unique_ptr<Journal> Journal::openForReading(const std::string& folder) {
  std::unique_ptr<Journal> j = openReadOnly(folder);
  if (j) j->validate();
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
  bool existed = checkJournalFile(path);
  if (!existed) {
    // Made here rather than by SQLite, with the mode of the league's files and, as root, the
    // folder's owner: its log and index take both from it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          newFileMode(folder));
    if (fd < 0) {
      const int err = errno;
      if (err != EEXIST)
        throw LeagueError(fileErrorNumber(err), "create " + path + ": " + std::strerror(err));
      existed = true;
    } else {
      const int err = takeFolderLook(fd, folder);
      ::close(fd);
      if (err) {
        ::unlink(path.c_str());
        throw LeagueError(fileErrorNumber(err), "create " + path + ": " + std::strerror(err));
      }
    }
  }
  try {
    std::unique_ptr<Journal> j(
        new Journal(openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), folder, true));
    // Looked at before anything is written: another program's file is left exactly as it is.
    j->createOrCheckSchema();
    j->exec("PRAGMA journal_mode = WAL");
    // Every commit is synced before it counts.
    j->exec("PRAGMA synchronous = FULL");
    j->syncEach_ = true;
    j->validate();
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
    damaged("its format is " + std::to_string(format) + ", which this program does not know");
  std::int64_t objects = 0;
  {
    Statement s(*this, "SELECT count(*) FROM sqlite_schema");
    if (s.step()) objects = s.integer(0);
  }
  // Another program's SQLite file is never given the league's tables.
  if (objects != 0) damaged("it is another program's SQLite file, not a league journal");
  if (!writable_) throw LeagueError(100 + EPROTO, folder_ + "/" + kJournalName + " is empty");
  Transaction t(*this, true);
  {
    // Another writer may have created it meanwhile; the write lock settles that.
    Statement s(*this, "PRAGMA user_version");
    if (s.step() && s.integer(0) == kJournalFormat) return;
  }
  {
    Statement s(*this, "SELECT count(*) FROM sqlite_schema");
    if (s.step() && s.integer(0) != 0)
      damaged("it is another program's SQLite file, not a league journal");
  }
  exec(kSchema);
  exec(("PRAGMA user_version = " + std::to_string(kJournalFormat)).c_str());
  t.commit();
}

void Journal::validate() {
  Transaction t(*this, false);
  // The schema: the journal's objects and nothing else, each table with its columns.
  {
    std::set<std::string> seen;
    Statement s(*this, "SELECT type, name FROM sqlite_schema");
    while (s.step()) {
      const std::string type = s.bytes(0);
      const std::string name = s.bytes(1);
      bool known = type == "index" && name.starts_with("sqlite_autoindex_");
      for (const SchemaObject& o : schemaObjects())
        if (type == o.type && name == o.name) known = true;
      if (!known) damaged("it holds " + shownText(type) + " " + shownText(name) + ", no journal's");
      seen.insert(name);
    }
    for (const SchemaObject& o : schemaObjects()) {
      if (!seen.count(o.name)) damaged(std::string("its ") + o.type + " " + o.name + " is missing");
      if (o.columns.empty()) continue;
      std::vector<std::string> columns;
      Statement c(*this, "SELECT name FROM pragma_table_info(?)");
      c.bindText(o.name);
      while (c.step()) columns.push_back(c.bytes(0));
      std::vector<std::string> expected(o.columns.begin(), o.columns.end());
      // A journal made before the run log has no token column.
      if (std::string_view(o.name) == "run" && columns.size() == 3) expected.pop_back();
      if (columns != expected) damaged(std::string("its table ") + o.name + " is not a journal's");
    }
  }
  // The commits: numbered 1, 2, 3, ... in order, each with a time, a short printable
  // description and a season mark.
  std::int64_t latest = 0;
  {
    Statement s(*this,
                "SELECT typeof(number), number, typeof(time), time, typeof(what), "
                "CAST(what AS BLOB), typeof(season_start), season_start FROM commits "
                "ORDER BY number");
    while (s.step()) {
      const std::string n = std::to_string(latest + 1);
      if (s.bytes(0) != "integer" || s.integer(1) != latest + 1)
        damaged("its commits are not numbered in order after commit " + std::to_string(latest));
      if (s.bytes(2) != "integer" || s.integer(3) < 0 || s.integer(3) > 253402300799)
        damaged("commit " + n + " has no time");
      if (s.bytes(4) != "text") damaged("commit " + n + " has no description");
      if (std::optional<std::string> fault = textFault(s.bytes(5)))
        damaged("commit " + n + "'s description is " + *fault);
      if (s.bytes(6) != "integer" || (s.integer(7) != 0 && s.integer(7) != 1))
        damaged("commit " + n + " has no season mark");
      ++latest;
    }
  }
  // The files of each commit: data files only, of a commit there is, with bytes there are.
  {
    Statement s(*this,
                "SELECT typeof(file), CAST(file AS BLOB), typeof(commit_number), commit_number, "
                "typeof(blob), blob IS NULL OR EXISTS(SELECT 1 FROM blobs b WHERE b.id = blob) "
                "FROM changes");
    while (s.step()) {
      const std::string file = s.bytes(1);
      if (s.bytes(0) != "text" || !isJournalledFile(file))
        damaged("a commit names the file \"" + shownText(file) + "\", which is no data file");
      if (s.bytes(2) != "integer" || s.integer(3) < 1 || s.integer(3) > latest)
        damaged("a change of " + file + " belongs to no commit");
      const std::string blobType = s.bytes(4);
      if ((blobType != "integer" && blobType != "null") || s.integer(5) == 0)
        damaged("a change of " + file + " names bytes the journal does not hold");
    }
  }
  {
    Statement s(*this,
                "SELECT id, typeof(bytes), length(bytes) FROM blobs "
                "WHERE typeof(bytes) <> 'blob' OR length(bytes) > ? OR typeof(hash) <> 'integer' "
                "LIMIT 1");
    s.bind(static_cast<std::int64_t>(kLargestBlob));
    if (s.step()) {
      if (s.bytes(1) == "blob" && s.integer(2) > static_cast<std::int64_t>(kLargestBlob))
        damaged("it holds a file of " + std::to_string(s.integer(2)) + " bytes (at most " +
                std::to_string(kLargestBlob) + ")");
      damaged("its stored file " + std::to_string(s.integer(0)) + " is not a file's bytes");
    }
  }
  {
    Statement s(*this, "SELECT typeof(id), id, typeof(through), through FROM applied");
    int rows = 0;
    while (s.step()) {
      ++rows;
      if (s.bytes(0) != "integer" || s.integer(1) != 1 || s.bytes(2) != "integer" ||
          s.integer(3) < 0 || s.integer(3) > latest)
        damaged("its mark of the commits put in place names no commit");
    }
    if (rows != 1) damaged("its mark of the commits put in place is missing");
  }
  {
    const bool withToken = runHasToken();
    Statement s(*this, withToken ? "SELECT typeof(id), id, typeof(date), CAST(date AS BLOB), "
                                   "typeof(base), base, typeof(token) FROM run"
                                 : "SELECT typeof(id), id, typeof(date), CAST(date AS BLOB), "
                                   "typeof(base), base, 'null' FROM run");
    int rows = 0;
    while (s.step()) {
      ++rows;
      if (s.bytes(0) != "integer" || s.integer(1) != 1 || s.bytes(2) != "text" ||
          textFault(s.bytes(3)) || s.bytes(4) != "integer" || s.integer(5) < 0 ||
          s.integer(5) > latest || (s.bytes(6) != "integer" && s.bytes(6) != "null"))
        damaged("its unfinished stats-entry run is not one this program keeps");
    }
    if (rows > 1) damaged("it holds more than one unfinished stats-entry run");
  }
  {
    Statement s(*this,
                "SELECT 1 FROM run_entries WHERE typeof(seq) <> 'integer' OR "
                "typeof(bytes) NOT IN ('blob', 'text') OR length(CAST(bytes AS BLOB)) > ? LIMIT 1");
    s.bind(static_cast<std::int64_t>(kLargestBlob));
    if (s.step()) damaged("an entry of its unfinished stats-entry run is not an entry");
  }
  t.commit();
}

void Journal::checkPages() {
  Statement s(*this, "PRAGMA quick_check(1)");
  if (s.step() && s.bytes(0) != "ok") damaged("SQLite's check finds " + shownText(s.bytes(0)));
}

Journal::CheckResult Journal::check(const std::string& folder) {
  std::unique_ptr<Journal> j = openReadOnly(folder);
  if (!j) throw LeagueError(kErrFileNotFound, folder + "/" + kJournalName + " does not exist");
  {
    Statement s(*j, "PRAGMA integrity_check(20)");
    std::string problems;
    while (s.step()) {
      const std::string line = s.bytes(0);
      if (line == "ok") continue;
      if (!problems.empty()) problems += "; ";
      problems += shownText(line);
    }
    if (!problems.empty()) j->damaged("SQLite's integrity check finds " + problems);
  }
  j->validate();
  return {j->latestNumber()};
}

Journal::RebuildResult Journal::rebuild(const std::string& folder, const FolderState& files) {
  const std::string path = folder + "/" + kJournalName;
  RebuildResult result;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) throw LeagueError(kErrNotAPlainFile, path + " is not a plain file");
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string aside = path + ".damaged-" + stamp;
    for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n)
      aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    // The log and index go with it, so that SQLite can still read it there.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (::rename((path + suffix).c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT) {
        const int err = errno;
        throw LeagueError(fileErrorNumber(err),
                          "rename " + path + suffix + ": " + std::strerror(err));
      }
    }
    result.keptAs = aside;
  }
  // The old commits that can still be read whole, in order: a commit's description and each
  // of its files checked as an opening checks them.
  std::vector<NewCommit> commits;
  if (!result.keptAs.empty()) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((uriOf(result.keptAs) + "?mode=ro").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
      sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
      sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
      sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
      sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
      std::vector<std::int64_t> numbers;
      sqlite3_stmt* s = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT number FROM commits ORDER BY number", -1, &s, nullptr) ==
          SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) numbers.push_back(sqlite3_column_int64(s, 0));
      }
      sqlite3_finalize(s);
      for (std::int64_t number : numbers) {
        NewCommit c;
        bool whole = sqlite3_prepare_v2(db,
                                        "SELECT CAST(what AS BLOB), season_start, time FROM "
                                        "commits WHERE number = ?",
                                        -1, &s, nullptr) == SQLITE_OK;
        if (whole) {
          sqlite3_bind_int64(s, 1, number);
          whole = sqlite3_step(s) == SQLITE_ROW;
          if (whole) {
            const char* w = static_cast<const char*>(sqlite3_column_blob(s, 0));
            c.what.assign(w ? w : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            c.seasonStart = sqlite3_column_int64(s, 1) == 1;
            const std::int64_t t = sqlite3_column_int64(s, 2);
            c.unixTime = t > 0 && t <= 253402300799 ? t : 0;
            whole = !textFault(c.what);
          }
        }
        sqlite3_finalize(s);
        s = nullptr;
        if (whole)
          whole = sqlite3_prepare_v2(db,
                                     "SELECT CAST(c.file AS BLOB), c.blob IS NULL, b.id IS NULL, "
                                     "typeof(b.bytes), length(b.bytes), b.bytes FROM changes c "
                                     "LEFT JOIN blobs b ON b.id = c.blob WHERE c.commit_number = ?",
                                     -1, &s, nullptr) == SQLITE_OK;
        if (whole) {
          sqlite3_bind_int64(s, 1, number);
          int rc;
          while (whole && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            const char* f = static_cast<const char*>(sqlite3_column_blob(s, 0));
            const std::string file(f ? f : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
            if (!isJournalledFile(file)) {
              whole = false;
            } else if (sqlite3_column_int(s, 1)) {
              c.changes[file] = std::nullopt;
            } else if (sqlite3_column_int(s, 2) ||
                       std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) !=
                           "blob" ||
                       sqlite3_column_int64(s, 4) > static_cast<std::int64_t>(kLargestBlob)) {
              whole = false;
            } else {
              const char* b = static_cast<const char*>(sqlite3_column_blob(s, 5));
              c.changes[file] =
                  std::string(b ? b : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 5)));
            }
          }
          if (whole && rc != SQLITE_DONE) whole = false;
        }
        sqlite3_finalize(s);
        s = nullptr;
        if (whole && !c.changes.empty()) {
          commits.push_back(std::move(c));
        } else {
          ++result.lost;
        }
      }
      sqlite3_close_v2(db);
    }
  }
  std::unique_ptr<Journal> j = openForWriting(folder);
  // The old commits are one transaction, the files as they are the next.
  result.copied = static_cast<std::int64_t>(commits.size());
  if (!commits.empty()) {
    const std::vector<std::int64_t> recorded = j->record(commits);
    result.copied = static_cast<std::int64_t>(recorded.size());
  }
  j->record({{CommitName::rebuilt().text(), files}});
  j->markApplied();
  result.latest = j->latestNumber();
  j->checkpoint();
  return result;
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
  for (const std::string& name : journalledFileNames()) state[name] = std::nullopt;
  // For each file, its change in the latest commit up to `number`.
  // With max(), the other columns of a group come from the row that holds the maximum.
  Statement s(*this,
              "SELECT l.file, l.blob IS NULL, b.bytes FROM "
              "(SELECT file, max(commit_number), blob FROM changes WHERE commit_number <= ? "
              " GROUP BY file) l LEFT JOIN blobs b ON b.id = l.blob");
  s.bind(number);
  while (s.step()) {
    // Only a data file is ever taken from the journal (validate() refused any other).
    if (!isJournalledFile(s.bytes(0))) continue;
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
        .bind(c.unixTime > 0 ? c.unixTime : now)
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
  // A run that never finished an entry (one refused while the league was loaded) has nothing
  // to go on with.
  if (run && (run->base != latestNumber() || run->entries.empty())) run.reset();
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
