/*
 * Makes the text and kind that name a commit, and reads such a text back into its kind with its
 * date or commit number. The building functions and read() share the same constants, so changing
 * one makes texts recorded earlier read as menu items. read() tries the fixed texts first, then
 * the prefixes, and takes whatever is left as a menu item, so no text is refused.
 */
#include "league/journal/commit_name.h"

#include <charconv>
#include <optional>
#include <utility>

namespace league {
namespace {

constexpr std::string_view kNewYearText = "new year";
constexpr std::string_view kStatsText = "stats";
constexpr std::string_view kUndoPrefix = "undo ";
constexpr std::string_view kRestorePrefix = "restore ";
constexpr std::string_view kChangedOutsideText = "changed outside the program";
constexpr std::string_view kClubListPrefix = "teams ";
constexpr std::string_view kClubLists[] = {"today", "1990", "own list"};

// The commit number after `prefix`, when the rest of the text is a number and nothing else.
std::optional<std::int64_t> numberAfter(std::string_view what, std::string_view prefix) {
  if (!what.starts_with(prefix)) return std::nullopt;
  std::string_view digits = what.substr(prefix.size());
  std::int64_t n = 0;
  // Parsing stops at the first character that does not fit, so the end is checked too: "undo 12"
  // gives 12 and "undo 12x" gives nothing. A number too large for 64 bits sets the error.
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    return std::nullopt;
  return n;
}

}  // namespace

CommitName CommitName::newYear() {
  return {CommitKind::kNewYear, std::string(kNewYearText)};
}

CommitName CommitName::menuItem(std::string_view item) {
  return {CommitKind::kMenuItem, std::string(item)};
}

CommitName CommitName::statsRun() {
  return {CommitKind::kStats, std::string(kStatsText)};
}

CommitName CommitName::stats(std::string_view date) {
  CommitName name(CommitKind::kStats, std::string(kStatsText) + " " + std::string(date));
  name.date_ = date;
  return name;
}

CommitName CommitName::undo(std::int64_t undone) {
  CommitName name(CommitKind::kUndo, std::string(kUndoPrefix) + std::to_string(undone));
  name.target_ = undone;
  return name;
}

CommitName CommitName::restore(std::int64_t restored) {
  CommitName name(CommitKind::kRestore, std::string(kRestorePrefix) + std::to_string(restored));
  name.target_ = restored;
  return name;
}

CommitName CommitName::changedOutside() {
  return {CommitKind::kChangedOutside, std::string(kChangedOutsideText)};
}

// Being a menu item, this keeps the commit number in its text only and sets no target_.
CommitName CommitName::putBack(std::int64_t commit) {
  return menuItem("put back as commit " + std::to_string(commit) + " left it");
}

CommitName CommitName::rebuilt() {
  return menuItem("journal rebuilt from the files as they were");
}

// A word outside kClubLists is still written, but read() returns that text as a menu item.
CommitName CommitName::clubList(std::string_view list) {
  return {CommitKind::kClubList, std::string(kClubListPrefix) + std::string(list)};
}

CommitName CommitName::read(std::string_view what) {
  if (what == kNewYearText) return newYear();
  if (what == kChangedOutsideText) return changedOutside();
  if (what == kStatsText) return statsRun();
  // The blank is required: "stats 4/12" gives the date "4/12", while "statsbook" ends as a menu
  // item.
  if (what.starts_with(kStatsText) && what.size() > kStatsText.size() &&
      what[kStatsText.size()] == ' ')
    return stats(what.substr(kStatsText.size() + 1));
  if (auto n = numberAfter(what, kUndoPrefix)) {
    CommitName name = undo(*n);
    name.text_ = what;  // as recorded, leading zeros and all
    return name;
  }
  if (auto n = numberAfter(what, kRestorePrefix)) {
    CommitName name = restore(*n);
    // For "restore 007" the target is 7, and restore() alone would have written "restore 7".
    name.text_ = what;
    return name;
  }
  if (what.starts_with(kClubListPrefix))
    for (std::string_view list : kClubLists)
      if (what.substr(kClubListPrefix.size()) == list) return clubList(list);
  return menuItem(what);
}

}  // namespace league
