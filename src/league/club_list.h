// The major-league clubs a league's roster entries can belong to, in the order the team-list
// screens number them, each with the other names a box score or a spreadsheet gives it.
//
// Two lists are built in: the 26 clubs of 1990, spelled exactly as TMPLAYER has always held
// them, and the 30 clubs of today, written the same way (capitals, at most 18 characters,
// abbreviated as the 1990 list abbreviates). A league may also keep a list of its own.
//
// A name is looked up ignoring case, blanks, full stops, apostrophes (straight, or the curly
// one in UTF-8) and hyphens: "St. Louis Cardinals", "st louis cardinals", "ST.LOUIS CARDS",
// "Cardinals", "STL" and "SLN" all find the same club. A code can belong to one or both of two
// code tables: the league's common abbreviations (KC, SD, CWS, NYM, ...) and Retrosheet's
// three-letter codes (KCA, SDN, CHA, NYN, ...).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace league {

// The code tables a code comes from, as bits: a code can be in both.
enum CodeTable : unsigned {
  kNotACode = 0,
  kLeagueCodes = 1,      // ARI, ATH, CHC, CWS, KC, LAA, LAD, NYM, NYY, SD, SF, TB, WSH, ...
  kRetrosheetCodes = 2,  // ARI, ATH, CHN, CHA, KCA, ANA, LAN, NYN, NYA, SDN, SFN, TBA, WAS, ...
};

struct ClubCode {
  std::string code;
  unsigned tables = kNotACode;  // CodeTable bits
};

struct Club {
  std::string text;                     // as the list writes it, e.g. "N.Y. METS"
  std::vector<std::string> otherNames;  // full name, nickname, city, codes, the other list's
                                        // text, earlier names
  std::vector<ClubCode> codes;          // the codes among otherNames, with their tables
};

class ClubList {
 public:
  enum class Kind {
    kBuiltIn1990,  // the 26 clubs of 1990, built in
    kToday,        // the 30 clubs of today, built in
    kOwn,          // a list of the league's own
  };

  // One club a name can stand for: by its text or a name that is no code (byName), and/or as
  // a code of the given tables.
  struct Match {
    std::size_t club = 0;
    unsigned tables = kNotACode;
    bool byName = false;
  };

  ClubList() = default;
  ClubList(Kind kind, std::vector<Club> clubs);

  // A list of the league's own from its texts alone: each text that is a club of either
  // built-in list (by its text or any other name) takes that club's other names and codes.
  static ClubList ownList(const std::vector<std::string>& texts);

  Kind kind() const { return kind_; }
  std::size_t size() const { return clubs_.size(); }
  const Club& operator[](std::size_t i) const { return clubs_.at(i); }
  auto begin() const { return clubs_.begin(); }
  auto end() const { return clubs_.end(); }

  // The club (index from 0) whose text is exactly `text`.
  std::optional<std::size_t> findText(std::string_view text) const;
  // The club a name stands for, by its text or any other name; nothing when the name is no
  // club's, or when it is several clubs' (a code two clubs share in different tables).
  std::optional<std::size_t> find(std::string_view name) const;
  // The same, counting a code only from the given tables (CodeTable bits): names that are no
  // codes are always counted.
  std::optional<std::size_t> find(std::string_view name, unsigned tables) const;
  // Every club a name can stand for, once each, with the tables it is a code of for that club.
  std::vector<Match> matches(std::string_view name) const;
  // The tables (CodeTable bits) a name is a code of, for any club of the list.
  unsigned codeTables(std::string_view name) const;

  // A name as it is compared: upper case, without blanks, full stops, apostrophes (' and
  // U+2019) and hyphens.
  static std::string key(std::string_view name);

 private:
  void index();

  Kind kind_ = Kind::kOwn;
  std::vector<Club> clubs_;
  std::unordered_map<std::string, std::vector<Match>> byKey_;
};

// The 26 clubs of 1990, exactly as player entry has always written them.
const ClubList& builtIn1990Clubs();
// The 30 clubs of today.
const ClubList& todaysClubs();

}  // namespace league
