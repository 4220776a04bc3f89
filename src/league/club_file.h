// The league's own club list: CLUBLIST in the league's folder, beside the four data files.
//
// A league without the file keeps the built-in list of the 26 clubs of 1990, exactly as every
// league always has. The file holds one club a line, as a text in double quotes, in the order
// the team-list screens number them, ended by an empty text, each line ended by CR LF:
//
//   "ARIZ. DIAMONDBACKS"
//   "ATHLETICS"
//   ...
//   ""
//
// A list holds 1 to 39 clubs (three columns of 13 fit beside the player entry form), each of
// 1 to 18 printable characters with no double quote, no two alike ignoring case and blanks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/club_list.h"
#include "league/data_files.h"
#include "league/file_store.h"

namespace league {

inline constexpr const char* kClubFileName = kClubFile.name;
inline constexpr std::size_t kMaxClubs = 39;
inline constexpr std::size_t kMaxClubTextLength = 18;
// A CLUBLIST in the folder that holds no list the screens can show: cut short, not of the
// file's form, or a list that breaks its rules. Shown by the general error screen.
inline constexpr int kErrDamagedClubList = 141;

// Why a list of club texts cannot be a league's: the line (from 1) of the first text at fault
// (0: the list as a whole) and the reason.
struct ClubListFault {
  int line = 0;
  std::string reason;
};
std::optional<ClubListFault> clubListFault(const std::vector<std::string>& texts);

// The file's bytes for a list.
std::string clubFileBytes(const std::vector<std::string>& texts);
std::string clubFileBytes(const ClubList& list);

// The texts of a CLUBLIST; raises kErrDamagedClubList, with the line and the reason, for
// bytes that are not a sound list.
std::vector<std::string> readClubFile(std::string_view bytes);

// A list from its texts: today's built-in list when the texts are exactly today's, otherwise
// a list of the league's own (ClubList::ownList).
ClubList clubListOf(const std::vector<std::string>& texts);

// The league's list: the built-in 1990 list when the folder has no CLUBLIST, otherwise the
// file's. Raises the store's errors for a file that cannot be read (a link or a folder in its
// place among them) and kErrDamagedClubList for one that holds no sound list.
ClubList loadClubList(FileStore& files);

// The kind of list, in words: "the built-in list of 1990", "today's list", "the league's own".
std::string_view clubListKindText(ClubList::Kind kind);

}  // namespace league
