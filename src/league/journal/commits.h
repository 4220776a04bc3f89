// What the main menu and the stats-entry run see of the journal beneath the data files.
//
// The main menu opens a commit around each menu function: every data file the function saves
// is held back until the function returns, and then recorded and put in place together as one
// commit. A function abandoned by the error trap drops its commit, so none of its saves
// reaches a data file. A folder without a journal (one that cannot be written) gets
// DirectCommits: the session's saves then go straight to the files, as each save always has.
//
// The stats-entry run also keeps its finished entries in the journal while it goes on (its
// RunRecord), so that a run the program could not finish (killed, stopped by a signal, the
// terminal gone) can be continued at the next item 6. Without a journal, NoRunRecord keeps
// none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/journal/commit_name.h"

namespace league {

struct UnfinishedRun {
  std::string date;                  // the date typed at the start of the run
  std::int64_t base = 0;             // the latest commit when the run started
  std::vector<std::string> entries;  // each finished entry, in order, as its run wrote it
};

class Commits {
 public:
  virtual ~Commits() = default;

  // A menu function's saves begin; they become one commit named `what`.
  virtual void begin(const CommitName& what) = 0;
  // The commit's name, once the function knows it ("stats <date>").
  virtual void rename(const CommitName& what) = 0;
  // The function returned: its saves are recorded and put in place. A failure before they
  // are recorded raises its error number and changes nothing; once recorded they are never
  // reported as failed.
  virtual void end() = 0;
  // What the function has saved so far is committed now, before a screen that says it is
  // done; anything it saves later is a commit of its own.
  virtual void commitSoFar() = 0;
  // The function was abandoned: nothing it saved reaches a data file.
  virtual void drop() noexcept = 0;
};

// The commit scope of a folder without a journal: every save has already gone straight to the
// store, so there is nothing to hold back, record or drop.
class DirectCommits final : public Commits {
 public:
  void begin(const CommitName&) override {}
  void rename(const CommitName&) override {}
  void end() override {}
  void commitSoFar() override {}
  void drop() noexcept override {}
};

// The stats-entry run's record of its finished entries.
class RunRecord {
 public:
  virtual ~RunRecord() = default;

  // The run on record that the latest commit can continue, if any.
  virtual std::optional<UnfinishedRun> unfinishedRun() = 0;
  // A stats-entry run begins (replacing any on record). Its TMSTATS.TMP is held with the
  // other files until the run's commit; its entries are kept as they are finished.
  virtual void startRun(std::string_view date) = 0;
  // The run on record goes on in this function, with its entries so far.
  virtual void continueRun() = 0;
  virtual void addRunEntry(std::string_view bytes) = 0;
  virtual void dropRun() = 0;
};

// The run record of a folder without a journal: nothing is kept, so no run is ever found.
class NoRunRecord final : public RunRecord {
 public:
  std::optional<UnfinishedRun> unfinishedRun() override { return std::nullopt; }
  void startRun(std::string_view) override {}
  void continueRun() override {}
  void addRunEntry(std::string_view) override {}
  void dropRun() override {}
};

}  // namespace league
