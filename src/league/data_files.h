// The league's data files: each one's name and the file channel it always uses, the table of
// all of them, and a folder's files as bytes. A data file the league gains is one more row of
// kDataFiles.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

namespace league {

struct DataFile {
  int channel;
  const char* name;
};

inline constexpr DataFile kOwnerMaster{1, "OWNERMAS"};
inline constexpr DataFile kPlayerMaster{2, "TMPLAYER"};
inline constexpr DataFile kStatsFile{3, "TMSTATS.TMP"};
inline constexpr DataFile kDailyTotalsFile{4, "DAILYTOT.TMP"};
// The league's own club list (club_file.h); a league without one has no such file.
inline constexpr DataFile kClubFile{5, "CLUBLIST"};

// Every data file, in this order wherever they are listed.
inline constexpr std::array kDataFiles = {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile,
                                          kClubFile};

using FileBytes = std::optional<std::string>;          // nullopt: the file does not exist
using FolderState = std::map<std::string, FileBytes>;  // by data-file name

}  // namespace league
