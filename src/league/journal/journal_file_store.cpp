#include "league/journal/journal_file_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/league_error.h"
#include "league/channels.h"
#include "league/journal/folder_recovery.h"
#include "league/record_format.h"

namespace league {
namespace {

[[noreturn]] void raiseClosed(const std::string& name) {
  throw LeagueError(100 + EBADF, "write " + name + ": the file is closed");
}

}  // namespace

// A data file's new bytes, held until the commit ends. A rewrite is held whole when it is
// committed; an append adds each write to the held file at once, as it would reach a file.
class JournalFileStore::HeldWriter final : public FileWriter {
 public:
  HeldWriter(JournalFileStore& store, std::string name, bool append)
      : store_(store), name_(std::move(name)), append_(append) {
    if (append_) {
      FileBytes now = store_.current(name_);
      store_.held_[name_] = now ? *now : std::string();
    }
  }
  void write(std::string_view bytes) override {
    if (closed_) raiseClosed(name_);
    if (append_) {
      *store_.held_[name_] += bytes;
    } else {
      bytes_ += bytes;
    }
  }
  void finish() override {
    if (closed_) raiseClosed(name_);
  }
  void commit() override {
    if (closed_) raiseClosed(name_);
    closed_ = true;
    if (!append_) store_.held_[name_] = std::move(bytes_);
  }

 private:
  JournalFileStore& store_;
  std::string name_;
  bool append_;
  bool closed_ = false;
  std::string bytes_;
};

JournalFileStore::JournalFileStore(FileStore& inner, std::string folder)
    : ForwardingFileStore(inner), inner_(inner), folder_(std::move(folder)) {}

JournalFileStore::~JournalFileStore() = default;

bool JournalFileStore::held(const std::string& name) const {
  return held_.count(name) || behind_.count(name);
}

FileBytes JournalFileStore::current(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end()) return it->second;
  if (auto it = behind_.find(name); it != behind_.end()) return it->second;
  if (!inner_.exists(name)) return std::nullopt;
  return inner_.readAll(name);
}

std::string JournalFileStore::readAll(const std::string& name) {
  if (!held(name)) return inner_.readAll(name);
  FileBytes bytes = current(name);
  if (!bytes) throw LeagueError(kErrFileNotFound, "open " + folder_ + "/" + name);
  return *bytes;
}

bool JournalFileStore::exists(const std::string& name) {
  if (!held(name)) return inner_.exists(name);
  return current(name).has_value();
}

void JournalFileStore::checkWritable() {
  if (::access(folder_.c_str(), W_OK) != 0) {
    const int err = errno;
    throw LeagueError(fileErrorNumber(err), "write " + folder_ + ": " + std::strerror(err));
  }
}

std::unique_ptr<FileWriter> JournalFileStore::rewrite(const std::string& name) {
  if (!open_ || !isJournalledFile(name)) return inner_.rewrite(name);
  checkWritable();
  return std::make_unique<HeldWriter>(*this, name, false);
}

std::unique_ptr<FileWriter> JournalFileStore::append(const std::string& name) {
  if (!open_ || !isJournalledFile(name)) return inner_.append(name);
  checkWritable();
  return std::make_unique<HeldWriter>(*this, name, true);
}

void JournalFileStore::remove(const std::string& name) {
  if (!open_ || !isJournalledFile(name)) return inner_.remove(name);
  checkWritable();
  held_[name] = std::nullopt;
}

std::unique_ptr<Journal> JournalFileStore::openJournal() {
  if (asked_) return std::move(asked_);
  recoverIfNeeded();
  return Journal::openForWriting(folder_);
}

void JournalFileStore::recoverIfNeeded() {
  if (!needsRecovery_) return;
  recoverFolder(folder_, inner_);
  needsRecovery_ = false;
}

void JournalFileStore::catchUp() {
  if (behind_.empty()) return;
  putInPlace(inner_, behind_, /*synced=*/false);
  behind_.clear();
}

NewCommit JournalFileStore::outsideChanges() {
  return {CommitName::changedOutside().text(), readDataFiles(inner_)};
}

void JournalFileStore::begin(const CommitName& what) {
  asked_.reset();
  open_ = true;
  what_ = what;
  held_.clear();
}

void JournalFileStore::rename(const CommitName& what) {
  what_ = what;
}

void JournalFileStore::end() {
  if (!open_) return;
  if (held_.empty() && !runActive_) {
    asked_.reset();
    open_ = false;
    return;
  }
  std::unique_ptr<Journal> j = runJournal_ ? std::move(runJournal_) : openJournal();
  asked_.reset();
  catchUp();
  NewCommit outside = outsideChanges();
  bool seasonStart = false;
  if (what_.kind() == CommitKind::kNewYear) {
    // A new year starts a season unless the league it replaces held no owners: a new year
    // run again after one that failed, or on a league never entered.
    const FileBytes owners = j->latestState()[kOwnerMaster.name];
    seasonStart = owners && *owners != kOwnerTerminatorLine;
  }
  recordOrFind(j, {outside, {what_.text(), held_, seasonStart}},
               runActive_ ? RunOnRecord::kEnd : RunOnRecord::kKeep, &known_);
  // The commit point is passed: from here on the commit stands.
  j.reset();
  FolderState changed = std::move(held_);
  held_.clear();
  open_ = false;
  runActive_ = false;
  // Files the folder already holds as they are now recorded stay.
  for (auto it = changed.begin(); it != changed.end();) {
    auto there = outside.changes.find(it->first);
    const bool same = there != outside.changes.end() && there->second == it->second;
    it = same ? changed.erase(it) : std::next(it);
  }
  try {
    putInPlace(inner_, changed, /*synced=*/false, /*compare=*/false);
  } catch (const LeagueError&) {
    for (auto& [name, bytes] : changed) behind_[name] = bytes;
  }
}

void JournalFileStore::commitSoFar() {
  if (!open_) return;
  end();
  open_ = true;
}

void JournalFileStore::drop() noexcept {
  // A run's entries stay on record, in its log; TMSTATS.TMP was never written.
  held_.clear();
  open_ = false;
  runActive_ = false;
  runJournal_.reset();
  asked_.reset();
}

std::optional<UnfinishedRun> JournalFileStore::unfinishedRun() {
  try {
    std::unique_ptr<Journal> j = openJournal();
    std::optional<UnfinishedRun> run = j->continuableRun();
    // Only on the league as it was when the run began: files changed since in the folder
    // (removed, edited by hand) are a league the run's entries were not typed for.
    if (run) {
      catchUp();
      const FolderState latest = j->latestState();
      if (readDataFiles(inner_) != latest) run.reset();
    }
    // The run that is asked about next, continued or started, goes on with this connection:
    // opening one costs more than the whole run's entries.
    if (open_) asked_ = std::move(j);
    return run;
  } catch (const LeagueError&) {
    // A journal that cannot be opened now has no run to offer; the run's start says why.
    return std::nullopt;
  }
}

void JournalFileStore::startRun(std::string_view date) {
  std::unique_ptr<Journal> j = openJournal();
  catchUp();
  // The run starts from the league as the folder holds it: the run is continued later only
  // while that is still the journal's latest state.
  recordOrFind(j, {outsideChanges()}, RunOnRecord::kKeep, &known_);
  // Once a day, before the operator's entries rather than at the run's end.
  j->shortenLog();
  j->startRun(date);
  runJournal_ = std::move(j);
  runActive_ = true;
}

void JournalFileStore::continueRun() {
  std::unique_ptr<Journal> j = openJournal();
  catchUp();
  recordOrFind(j, {outsideChanges()}, RunOnRecord::kKeep, &known_);
  j->continueRun();
  runJournal_ = std::move(j);
  runActive_ = true;
}

void JournalFileStore::addRunEntry(std::string_view bytes) {
  if (runJournal_) runJournal_->addRunEntry(bytes);
}

void JournalFileStore::dropRun() {
  openJournal()->dropRun();
}

void JournalFileStore::finishSession() noexcept {
  // A run the program could not finish stays on record, for the next item 6 to offer.
  held_.clear();
  open_ = false;
  runActive_ = false;
  runJournal_.reset();
  asked_.reset();
  try {
    std::unique_ptr<Journal> j = openJournal();
    catchUp();
    // The journal is left as one file, LEAGUE.DB, for whoever copies the folder next: the
    // entries of a run left unfinished go into it from their log.
    j->foldRunLog();
    j->foldLogOnClose();
    if (!j->unapplied()) return;
    for (const std::string& name : journalledFileNames()) inner_.sync(name);
    j->markApplied();
  } catch (const LeagueError&) {
    // Left for the next start-up, which rolls the commit forward.
  }
}

std::unique_ptr<JournalFileStore> startJournal(const std::string& folder, FileStore& inner) {
  if (!folderCanBeWritten(folder)) {
    // Looked at all the same: a damaged or foreign journal is refused here as anywhere.
    Journal::openForReading(folder);
    return nullptr;
  }
  auto store = std::make_unique<JournalFileStore>(inner, folder);
  try {
    recoverFolder(folder, inner);
  } catch (const LeagueError& e) {
    // A disk that is full, or not ready, now: the league can still be looked at, and the
    // first save tries again (and shows the disk's screen if it still cannot).
    if (e.number != kErrDiskFull && e.number != kErrDiskNotReady && e.number != kErrWriteProtected)
      throw;
    store->needsRecovery_ = true;
  }
  return store;
}

}  // namespace league
