// The FileStore of a folder with a journal: the console program's store.
//
// Inside a commit (begin() to end(), the main menu's scope around one menu function) every
// rewrite or append of a data file is held in memory, and reads of that file see the held
// bytes, so the menu functions work exactly as on the files themselves. end() then, in this
// order:
//   1. records as "changed outside the program" any data file that differs from the
//      journal's latest state;
//   2. records the function's commit (the commit point: one synced transaction);
//   3. puts the changed files in place (a temporary file and a rename each). They are not
//      synced one by one: the journal holds their bytes and knows the commit may still be
//      behind on disk, so a crash from here on is finished by the next start-up.
// A failure before the commit point raises its error and changes no data file. After it,
// nothing is reported as failed: a file that could not be put in place is read from the
// journal's bytes and written again before the next commit, or at the next start-up.
//
// Files that are not data files (the new year's .BAK copies, the printer file) go straight
// to the folder. A stats-entry run's TMSTATS.TMP is held like any other data file and put in
// place by the run's commit; each entry finished meanwhile is kept in the journal's run log,
// so a run that does not reach its commit has touched no data file and loses no entry.
#pragma once

#include <memory>
#include <string>

#include "league/file_store.h"
#include "league/forwarding_file_store.h"
#include "league/journal/commits.h"
#include "league/journal/journal.h"

namespace league {

class JournalFileStore final : public ForwardingFileStore, public Commits, public RunRecord {
 public:
  JournalFileStore(FileStore& inner, std::string folder);
  ~JournalFileStore() override;

  std::string readAll(const std::string& name) override;
  std::unique_ptr<FileWriter> rewrite(const std::string& name) override;
  std::unique_ptr<FileWriter> append(const std::string& name) override;
  bool exists(const std::string& name) override;
  void remove(const std::string& name) override;

  void begin(const CommitName& what) override;
  void rename(const CommitName& what) override;
  void end() override;
  void commitSoFar() override;
  void drop() noexcept override;
  std::optional<UnfinishedRun> unfinishedRun() override;
  void startRun(std::string_view date) override;
  void continueRun() override;
  void addRunEntry(std::string_view bytes) override;
  void dropRun() override;

  // The end of the program: every commit put in place is made durable and marked so in the
  // journal. Best effort; what cannot be done here is done by the next start-up.
  void finishSession() noexcept;

 private:
  class HeldWriter;

  bool held(const std::string& name) const;
  // The file's bytes as the league stands: held, behind on disk, or the folder's own.
  FileBytes current(const std::string& name);
  // A rewrite or append of a data file raises what opening one in the folder would.
  void checkWritable();
  // Files an earlier commit could not put in place are written first.
  void catchUp();
  std::unique_ptr<Journal> openJournal();
  // The data files as they are in the folder, as a commit of whatever differs from the
  // journal.
  NewCommit outsideChanges();

  // The start-up's recovery could not be done (a full or read-only disk): done first by the
  // next commit.
  void recoverIfNeeded();
  bool needsRecovery_ = false;
  friend std::unique_ptr<JournalFileStore> startJournal(const std::string&, FileStore&);

  FileStore& inner_;
  std::string folder_;
  bool open_ = false;
  CommitName what_ = CommitName::menuItem("");
  FolderState held_;    // the files this commit writes
  FolderState behind_;  // recorded files the folder does not hold yet
  KnownState known_;    // the journal's latest state as this store last recorded it
  bool runActive_ = false;
  std::unique_ptr<Journal> runJournal_;  // open for the entries while a run goes on
  std::unique_ptr<Journal> asked_;       // opened to ask for the run on record, kept for it
};

// The start-up of a folder's journal, once the folder's lock is held: the folder recovered
// (recoverFolder) and its journalled store over `inner`. Null for a folder that cannot be
// written, which is used without a journal: looking and printing work, and every save meets
// the write-protected disk as it would without one. Raises the error of a file or journal that
// cannot be used, with a message naming it.
std::unique_ptr<JournalFileStore> startJournal(const std::string& folder, FileStore& inner);

}  // namespace league
