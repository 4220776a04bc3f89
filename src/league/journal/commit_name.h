// What made a commit. The journal records it as a text ("what"), and every such text is made
// here and read back here, nowhere else:
//
//   new year                       main-menu item 1
//   owner entry, player entry,     the other menu items that save, by name
//   owner update, player update,
//   daily report
//   stats <date>                   the end of a stats-entry run or an imported day; "stats"
//                                  alone while the run's date is not yet known
//   undo N, restore N              the commands of those names
//   teams today, teams 1990,       league teams giving the league a club list
//   teams own list
//   changed outside the program    files found different from the journal's latest state
//   put back as commit N left it   the roll-forward after bytes edited by hand were recorded
//   journal rebuilt from the files as they were   the last commit of a rebuilt journal
//
// The texts are the journal's record format: journals written before keep reading as they
// were, so a text once recorded never changes its form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace league {

enum class CommitKind {
  kMenuItem,  // a menu item's saves, named after the item
  kNewYear,
  kStats,
  kUndo,
  kRestore,
  kChangedOutside,
  kClubList,
};

class CommitName {
 public:
  static CommitName newYear();
  static CommitName menuItem(std::string_view item);  // "owner entry"
  // A stats-entry run before its date is typed.
  static CommitName statsRun();
  static CommitName stats(std::string_view date);
  static CommitName undo(std::int64_t undone);
  static CommitName restore(std::int64_t restored);
  static CommitName changedOutside();
  // Files put back as commit N left them after bytes edited by hand were recorded before the
  // start-up's roll-forward; and the files as they were when a journal was rebuilt. Both
  // change files as a menu item's commit does and are read back as one.
  static CommitName putBack(std::int64_t commit);
  static CommitName rebuilt();
  // league teams: "today", "1990" or "own list".
  static CommitName clubList(std::string_view list);
  // A recorded text read back; one of no other kind is a menu item's.
  static CommitName read(std::string_view what);

  CommitKind kind() const { return kind_; }
  // The text as the journal records it.
  const std::string& text() const { return text_; }
  // kStats: the date the day was entered under ("" for "stats" alone).
  const std::string& date() const { return date_; }
  // kUndo, kRestore: the commit undone or restored.
  std::int64_t target() const { return target_; }

  bool operator==(const CommitName&) const = default;

 private:
  CommitName(CommitKind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  CommitKind kind_;
  std::string text_;
  std::string date_;
  std::int64_t target_ = 0;
};

}  // namespace league
