#include "app/commands/daily_reprint.h"

#include <map>
#include <memory>

#include "console/console.h"
#include "console/league_error.h"
#include "menu/session.h"
#include "stats/daily_report.h"

namespace league {
namespace {

// A folder that exists only in memory: the files of one day, changed by nobody else.
class MemoryFileStore : public FileStore {
 public:
  explicit MemoryFileStore(const LeagueFiles& files) {
    for (const auto& [name, bytes] : files)
      if (bytes) files_[name] = *bytes;
  }

  std::string readAll(const std::string& name) override {
    auto it = files_.find(name);
    if (it == files_.end()) throw LeagueError(kErrFileNotFound);
    return it->second;
  }
  std::unique_ptr<FileWriter> rewrite(const std::string& name) override {
    return std::make_unique<Writer>(files_, name, false);
  }
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name, const std::string&) override {
    return rewrite(name);
  }
  std::unique_ptr<FileWriter> append(const std::string& name) override {
    return std::make_unique<Writer>(files_, name, true);
  }
  bool exists(const std::string& name) override { return files_.contains(name); }
  void remove(const std::string& name) override { files_.erase(name); }

 private:
  class Writer : public FileWriter {
   public:
    Writer(std::map<std::string, std::string>& files, std::string name, bool append)
        : files_(files), name_(std::move(name)), append_(append) {
      if (append_) files_[name_];
    }
    void write(std::string_view bytes) override {
      if (append_)
        files_[name_] += bytes;
      else
        pending_ += bytes;
    }
    void finish() override {}
    void commit() override {
      if (!append_) files_[name_] = std::move(pending_);
    }

   private:
    std::map<std::string, std::string>& files_;
    std::string name_;
    bool append_;
    std::string pending_;
  };

  std::map<std::string, std::string> files_;
};

// The report asks for a key only on its "no records" screens; each is answered at once.
class NoRecordsKeys : public KeySource {
 public:
  int waitKey() override {
    ++asked;
    return kKeyEnter;
  }
  std::optional<int> pollKey() override { return std::nullopt; }
  int asked = 0;
};

}  // namespace

Reprint reprintDailyReport(const LeagueFiles& files, Printer& printer) {
  auto totals = files.find(kDailyTotalsFile.name);
  if (totals == files.end() || !totals->second) return Reprint::kNoDailyTotals;
  MemoryFileStore store(files);
  NoRecordsKeys keys;
  NoDisplay display;
  Console console(keys, display);
  Session session(console, printer, store);
  session.pause = [](std::chrono::milliseconds) {};
  try {
    reportDailyStats(session);
  } catch (const LeagueError&) {
    session.channels.closeAll();
    printer.abandonJob();
    throw;
  }
  printer.endJob();
  if (keys.asked == 0) return Reprint::kPrinted;
  // The report's own test: no owner in the first slot means it printed nothing.
  return session.owners[1].teamNumber == 0 ? Reprint::kNoOwners : Reprint::kOwnersOnly;
}

}  // namespace league
