/*
 * Turns a list of club texts into the club file's bytes and back, and chooses the ClubList a
 * league plays with. Loading runs in stages: readClubFile checks the form of the lines,
 * clubListFault checks the texts themselves, and clubListOf then picks the kind of list. The first
 * fault found on the way is thrown as a LeagueError.
 */
#include "league/club_file.h"

#include <set>

#include "console/league_error.h"

namespace league {
namespace {

// A text as two clubs are told apart: upper case, without blanks.
std::string likeness(std::string_view text) {
  std::string k;
  for (char c : text) {
    if (c == ' ') continue;
    k.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return k;
}

[[noreturn]] void damaged(int line, const std::string& reason) {
  throw LeagueError(kErrDamagedClubList,
                    std::string(kClubFileName) + ":" + std::to_string(line) + ": " + reason);
}

}  // namespace

std::optional<ClubListFault> clubListFault(const std::vector<std::string>& texts) {
  if (texts.empty()) return ClubListFault{0, "the list holds no club"};
  if (texts.size() > kMaxClubs)
    return ClubListFault{static_cast<int>(kMaxClubs) + 1,
                         "a list holds at most " + std::to_string(kMaxClubs) + " clubs"};
  std::set<std::string> seen;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    const int line = static_cast<int>(i) + 1;
    if (text.empty()) return ClubListFault{line, "a club's text is empty"};
    if (text.size() > kMaxClubTextLength)
      return ClubListFault{line, "a club's text is at most " + std::to_string(kMaxClubTextLength) +
                                     " characters long"};
    for (char c : text) {
      if (c == '"') return ClubListFault{line, "a club's text cannot hold a double quote"};
      // Bytes above 127 are refused whether char is signed or not: they compare as negative or as
      // more than 126.
      if (c < 32 || c > 126)
        return ClubListFault{line, "a club's text holds printable characters only"};
    }
    if (likeness(text).empty()) return ClubListFault{line, "a club's text is only blanks"};
    // Likenesses are compared, not texts: "Red Sox" and "REDSOX" both give REDSOX, so the second
    // is refused.
    if (!seen.insert(likeness(text)).second)
      return ClubListFault{line, "\"" + text + "\" is a club of the list already"};
  }
  return std::nullopt;
}

// Does not check the texts. An empty one would read back as the end of the list, so they should
// have passed clubListFault first.
std::string clubFileBytes(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += "\"" + text + "\"\r\n";
  return out += "\"\"\r\n";
}

std::string clubFileBytes(const ClubList& list) {
  std::vector<std::string> texts;
  for (const Club& club : list) texts.push_back(club.text);
  return clubFileBytes(texts);
}

std::vector<std::string> readClubFile(std::string_view bytes) {
  std::vector<std::string> texts;
  int line = 0;
  std::size_t pos = 0;
  for (;;) {
    ++line;
    if (pos >= bytes.size()) damaged(line, "the file ends before its last line, \"\"");
    const std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string_view::npos) damaged(line, "the line does not end in CR LF");
    const std::string_view l = bytes.substr(pos, end - pos);
    pos = end + 2;
    // The length test also refuses a lone quote, which is both front and back, and keeps size() -
    // 2 below from wrapping around.
    if (l.size() < 2 || l.front() != '"' || l.back() != '"')
      damaged(line, "the line is not a text in double quotes");
    const std::string_view text = l.substr(1, l.size() - 2);
    if (text.empty()) break;
    texts.emplace_back(text);
    if (texts.size() > kMaxClubs) break;
  }
  if (texts.size() <= kMaxClubs && pos != bytes.size())
    damaged(line + 1, "the file goes on after its last line, \"\"");
  // Each text took one line, so the fault's line is also the file's; a file holding only the
  // closing line reports 0.
  if (const std::optional<ClubListFault> fault = clubListFault(texts))
    damaged(fault->line, fault->reason);
  return texts;
}

ClubList clubListOf(const std::vector<std::string>& texts) {
  const ClubList& today = todaysClubs();
  bool isToday = texts.size() == today.size();
  // Equal sizes, tested first, keep today[i] in range.
  for (std::size_t i = 0; isToday && i < texts.size(); ++i) isToday = texts[i] == today[i].text;
  if (isToday) return today;
  return ClubList::ownList(texts);
}

ClubList loadClubList(FileStore& files) {
  if (!files.exists(kClubFileName)) return builtIn1990Clubs();
  return clubListOf(readClubFile(files.readAll(kClubFileName)));
}

std::string_view clubListKindText(ClubList::Kind kind) {
  switch (kind) {
    case ClubList::Kind::kBuiltIn1990:
      return "the built-in list of 1990";
    case ClubList::Kind::kToday:
      return "today's list";
    case ClubList::Kind::kOwn:
      break;
  }
  return "the league's own list";
}

}  // namespace league
