// index.html: the season on one page that needs nothing else, for an owner opening it in the
// morning: whose league it is and how fresh, the standings with the latest day's points and
// the change of rank, the season's points and ranks as charts, the latest day's best entries,
// every roster with totals that add up, and the season's roster moves.
//
// The styles and the charts are inline (CSS and SVG), and nothing is fetched: no scripts,
// fonts or images from elsewhere. Hovering or focusing a chart's line brings it forward by
// CSS alone. The page narrows to a phone's width: each chart is drawn twice, for a wide and a
// narrow screen, so that its labels are placed for the size they are read at, and CSS shows
// the one that fits. It prints on A4 or Letter alike (the printer's paper size is kept; the
// margins fit both). Every chart has its figures as a table too, and every colour goes with
// a name, a dash or a sign, so that nothing is told by colour alone.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <map>
#include <set>

#include "export/commit_account.h"
#include "export/exports.h"
#include "export/plain_number.h"

namespace league {
namespace {

constexpr std::string_view kStyle = R"(
:root { color-scheme: light; --ink: #1d2433; --muted: #5b6475; --rule: #d5dae3; --band: #f3f5f9; }
* { box-sizing: border-box; }
body { margin: 0; font-family: system-ui, -apple-system, "Segoe UI", Roboto, sans-serif;
  color: var(--ink); background: #fff; line-height: 1.4; overflow-wrap: anywhere; }
main { max-width: 60rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.6rem; margin: 0.5rem 0 0.25rem; }
h2 { font-size: 1.2rem; margin: 1.75rem 0 0.5rem; border-bottom: 2px solid var(--ink); padding-bottom: 0.2rem; }
h3 { font-size: 1rem; margin: 1.25rem 0 0.4rem; }
p.lead, p.empty, p.note, figcaption { color: var(--muted); margin: 0.25rem 0; }
.vh { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; border: 0;
  overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-size: 0.9rem; }
th, td { padding: 0.3rem 0.45rem; border-bottom: 1px solid var(--rule); text-align: left; vertical-align: top; }
th { font-weight: 600; background: var(--band); }
td.text { overflow-wrap: anywhere; }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tbody tr:nth-child(even) td { background: #fafbfd; }
tfoot td { font-weight: 600; border-bottom: 0; }
.swatch { display: inline-block; vertical-align: middle; margin-right: 0.35rem; }
.change { white-space: nowrap; }
.short, .under { display: none; }
figure { margin: 0; }
svg.chart { display: block; width: 100%; height: auto; max-width: 56rem; }
svg.narrow { display: none; }
svg.chart text { font-family: inherit; fill: var(--ink); }
svg.chart .grid { stroke: var(--rule); stroke-width: 1; }
svg.chart .axis { stroke: var(--ink); stroke-width: 1.5; }
svg.chart .line { fill: none; stroke-width: 1.75; stroke-linejoin: round; stroke-linecap: round; }
svg.chart .lead-in { stroke-width: 1; stroke-dasharray: 2 2; }
svg.chart .leader .line { stroke-width: 4; }
svg.chart .leader .name { font-weight: 700; }
svg.chart .series { outline: none; }
svg.chart .lines:hover .series, svg.chart .lines:focus-within .series { opacity: 0.3; }
svg.chart .lines .series:hover, svg.chart .lines .series:focus { opacity: 1; }
svg.chart .series:hover .line, svg.chart .series:focus .line { stroke-width: 5; }
svg.chart .series:hover .name, svg.chart .series:focus .name { font-weight: 700; }
details { margin: 0.5rem 0 0; }
summary { cursor: pointer; color: var(--ink); }
.data { overflow-x: auto; max-height: 30rem; overflow-y: auto; }
.data table { font-size: 0.8rem; }
ol.log { list-style: none; padding: 0; margin: 0; }
ol.log li { padding: 0.25rem 0; border-bottom: 1px solid var(--rule); }
ol.log time { color: var(--muted); font-variant-numeric: tabular-nums; margin-right: 0.5rem; white-space: nowrap; }
.rosters { max-width: 56rem; }
.roster h3 .points { color: var(--muted); font-weight: 400; }
footer { color: var(--muted); font-size: 0.8rem; margin: 2rem 0 1rem; }
@media (max-width: 36rem) {
  main { padding: 0.6rem; }
  h1 { font-size: 1.35rem; }
  table { font-size: 0.8rem; }
  th, td { padding: 0.25rem 0.3rem; }
  .wide { display: none; }
  .full { display: none; }
  .short { display: inline; }
  .under { display: block; color: var(--muted); font-size: 0.9em; }
  svg.wide { display: none; }
  svg.narrow { display: block; }
}
@page { margin: 14mm 12mm; }
@media print {
  body { font-size: 9pt; }
  main { max-width: none; padding: 0; }
  h2 { break-after: avoid; }
  h3 { break-after: avoid; }
  .scroll { overflow: visible; }
  table { font-size: 8.5pt; }
  th { background: none; }
  tbody tr:nth-child(even) td { background: none; }
  tr, figure, .roster { break-inside: avoid; }
  thead { display: table-header-group; }
  svg.chart { max-width: 100%; }
  svg.wide { display: block; }
  svg.narrow { display: none; }
  .rosters { max-width: none; }
  .wide { display: table-cell; }
  .full { display: inline; }
  .short, .under { display: none; }
  details { display: none; }
}
)";

// Ten colours, each at least 5:1 against the page's white (so that a name written in it is
// as readable as the text), drawn solid for the first ten owners and dashed for the next ten.
constexpr std::array<std::string_view, 10> kColours = {
    "#1f5fa8", "#b8271e", "#2a7a2a", "#a0520a", "#6b3fa0",
    "#7a4a35", "#b0287a", "#0f6f7a", "#555555", "#6d6d00",
};
constexpr std::string_view kDash = "7 4";

// The codes as the scoring reads them.
constexpr std::string_view kPitchingCode = "P";
constexpr std::string_view kPitchingStaffName = "PITCHING STAFF";
constexpr std::string_view kNoOwnerCreditCode = "I";

// A chart's drawing, in the SVG's own units, for the width it is read at.
struct Layout {
  const char* name;  // "wide" or "narrow", the CSS class that shows it
  double width, left, right, top, bottom, plotHeight;  // right: the least room for the names
  double tickFont, nameFont;
  std::size_t nameChars;   // an end label longer than this is cut short, and one too wide
  double namesRoom;        // the most of the width the names may take
  std::size_t labelChars;  // a day label longer than this is cut short
};
constexpr Layout kWide = {"wide", 900, 70, 60, 16, 58, 330, 13, 13, 24, 260, 16};
constexpr Layout kNarrow = {"narrow", 380, 46, 40, 12, 50, 300, 11, 11, 16, 118, 10};

// Every day of up to this many gets a dot, while the dots stay apart.
constexpr std::size_t kMaxDaysWithDots = 60;

// Appends the text with HTML's special characters replaced. Both kinds of quote are covered, so
// the result also fits inside an attribute value.
void escape(std::string& out, std::string_view text) {
  for (char c : text) {
    // The control-character test needs the unsigned value: where char is signed, the bytes of a
    // UTF-8 letter are negative and would count as below 32. As it is, bytes from 128 up pass
    // through unchanged.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Control characters have no place in a page's text.
        if ((u < 32 && c != '\t' && c != '\n' && c != '\r') || u == 127)
          out += "&#xFFFD;";
        else
          out += c;
    }
  }
}

std::string esc(std::string_view text) {
  std::string out;
  escape(out, text);
  return out;
}

std::string optionalNumber(const std::optional<float>& x) {
  return x ? groupedNumber(*x) : "";
}

// Coordinates with one decimal at most: enough for a screen, and short.
std::string coordinate(double v) {
  char buffer[32];
  // to_chars ignores the locale, so the decimal sign is a point everywhere, as SVG requires; a
  // comma would split one coordinate into two.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1).ptr;
  std::string t(buffer, end);
  // 84 is first written as "84.0" and shortened to "84". A tiny negative such as -0.04 rounds to
  // "-0.0", becomes "-0" here and "0" on the next line.
  if (t.ends_with(".0")) t.resize(t.size() - 2);
  if (t == "-0") t = "0";
  return t;
}

// A step of 1, 2 or 5 times a power of ten that cuts the span into at most `most` parts.
double niceStep(double span, int most) {
  // A flat range has no logarithm to work from, so it gets the smallest step.
  if (span <= 0) return 1;
  double raw = span / most;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  // Tries the candidates in rising order and takes the first that is large enough. For a span of
  // 530 in 6 parts, raw is 88.3 and power 10; 10, 20 and 50 are too small, so the step is 100. No
  // step is below 1, which the day axis relies on when it uses the step as a whole-number divisor.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return std::max(1.0, m * power);
  // Reached when rounding in the logarithm or the power leaves even ten times the power just short
  // of raw.
  return std::max(1.0, 10 * power);
}

// How wide a text is drawn, in ems, on the generous side: capitals and digits of the wider
// sans-serif faces, a character of any other script as a whole em.
double textEms(std::string_view text) {
  double w = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if ((c & 0xC0) != 0x80) w += 1.0;
    } else if (c == 'W' || c == 'M' || c == 'm' || c == 'w') {
      w += 1.05;
    } else if (c >= 'A' && c <= 'Z') {
      w += 0.8;
    } else if (c >= '0' && c <= '9') {
      w += 0.66;
    } else if (c >= 'a' && c <= 'z') {
      w += 0.62;
    } else if (c == ' ' || c == '.' || c == ',' || c == '\'' || c == ':' || c == ';') {
      w += 0.36;
    } else {
      w += 0.8;
    }
  }
  return w;
}

// The text cut to `most` characters, an ellipsis marking the cut. A character is never split.
std::string cutShort(std::string_view text, std::size_t most) {
  std::size_t chars = 0, at = 0;
  for (; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && ++chars > most - 1) break;
  if (at >= text.size()) return std::string(text);
  // Whether the rest still holds more than the one character the ellipsis would replace.
  std::size_t rest = 0;
  for (std::size_t i = at; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++rest;
  if (rest <= 1) return std::string(text);
  return std::string(text.substr(0, at)) + "\xE2\x80\xA6";
}

// Wraps after ten owners: index 10 has the colour of index 0, and dashed() tells the two apart.
std::size_t colourIndex(std::size_t ownerIndex) {
  return ownerIndex % kColours.size();
}
// Indexes 0 to 9 are solid and 10 to 19 dashed. From 20 on the pattern repeats, so index 20 looks
// like index 0.
bool dashed(std::size_t ownerIndex) {
  return ownerIndex / kColours.size() % 2 == 1;
}

void strokeStyle(std::string& out, std::size_t ownerIndex) {
  out += " stroke=\"";
  out += kColours[colourIndex(ownerIndex)];
  out += "\"";
  if (dashed(ownerIndex)) {
    out += " stroke-dasharray=\"";
    out += kDash;
    out += "\"";
  }
}

std::string dayLabel(const SeasonDay& day) {
  return day.date.empty() ? "day " + std::to_string(day.number) : day.date;
}

std::string timeText(std::int64_t unixTime) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&t, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// What a roster entry's code means for its points.
std::string codeText(const PlayerRecord& p) {
  if (p.positionCode == kPitchingCode && p.playerName == kPitchingStaffName)
    return "pitching staff";
  if (p.positionCode == kNoOwnerCreditCode) return "batter, not credited";
  if (p.positionCode == kPitchingCode || p.positionCode == "R") return "batter";
  return "code " + p.positionCode;
}
bool credited(const PlayerRecord& p) {
  return p.positionCode != kNoOwnerCreditCode;
}

// A club's name on a phone: its nickname, the last word, or the last two where the last is
// too short to tell (RED SOX, A'S).
std::string clubShort(std::string_view club) {
  std::string_view t = club;
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  std::size_t space = t.rfind(' ');
  if (space == std::string_view::npos) return std::string(t);
  std::string_view last = t.substr(space + 1);
  if (last.size() <= 3) {
    std::size_t before = t.find_last_of(' ', space == 0 ? 0 : space - 1);
    if (before != std::string_view::npos && before < space)
      return std::string(t.substr(before + 1));
    return std::string(t);
  }
  return std::string(last);
}

// The text cut short until it is drawn no wider than `room` at `font` (and has at most
// `most` characters).
std::string fitted(std::string_view text, double font, double room, std::size_t most) {
  std::string t = cutShort(text, most);
  while (most > 2 && textEms(t) * font > room) t = cutShort(text, --most);
  return t;
}

// Label places on a line kept at least `gap` apart, as near their wishes as they can be,
// within [low, high] where the room allows. `wished` is in any order; the result matches it.
std::vector<double> spreadApart(const std::vector<double>& wished, double gap, double low,
                                double high) {
  std::vector<std::size_t> order(wished.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return wished[a] < wished[b]; });
  std::vector<double> at(wished.size());
  double previous = -INFINITY;
  for (std::size_t i : order) {
    at[i] = std::max({wished[i], previous + gap, low});
    previous = at[i];
  }
  double next = INFINITY;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    at[*it] = std::min({at[*it], next - gap, high});
    next = at[*it];
  }
  // Too many for the room: from the top down, each one gap below the one before.
  if (!order.empty() && at[order.front()] < low) {
    previous = low - gap;
    for (std::size_t i : order) at[i] = previous = std::max(at[i], previous + gap);
  }
  return at;
}

// One chart's figures: for each owner (in the standings' order), a value for each day or
// nothing where the day does not list him.
struct Series {
  const OwnerRecord* owner;
  std::size_t colour;  // the owner's index in team-number order
  bool leader;
  std::vector<std::optional<double>> values;
  std::string valueText;  // his latest value in words, for the line's name
};

class Page {
 public:
  Page(const LeagueView& v, const PageOptions& options) : v_(v), options_(options) {
    // Colours follow team-number order, so an owner keeps his colour from one export to
    // the next whatever the standings.
    for (const OwnerRecord& o : v_.owners) teams_.push_back(o.teamNumber);
    std::sort(teams_.begin(), teams_.end());
    for (const SeasonDay& d : v_.days) dayRanks_.push_back(ranksAfter(d));
  }

  std::string render() {
    out_.reserve(256 * 1024);
    out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out_ += "<title>" + esc(options_.title) + "</title>\n<style>";
    out_ += kStyle;
    out_ += "</style>\n</head>\n<body>\n<main>\n";
    header();
    standings();
    pointsChart();
    rankChart();
    daysBest();
    rosters();
    rosterLog();
    out_ += "<footer>";
    std::vector<std::string> parts;
    if (v_.commit) parts.push_back("Journal commit " + std::to_string(*v_.commit));
    if (!options_.version.empty()) parts.push_back("league " + esc(options_.version));
    for (std::size_t i = 0; i < parts.size(); ++i) out_ += (i ? " &middot; " : "") + parts[i];
    out_ += "</footer>\n</main>\n</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  // The position of a team number in sorted order, which decides colour and dash. The number must
  // be one of the view's owners; any other number would get the position of the next larger one.
  std::size_t ownerIndex(float team) const {
    return static_cast<std::size_t>(std::lower_bound(teams_.begin(), teams_.end(), team) -
                                    teams_.begin());
  }

  void swatch(std::size_t index) {
    out_ +=
        "<svg class=\"swatch\" width=\"22\" height=\"10\" viewBox=\"0 0 22 10\" "
        "aria-hidden=\"true\" focusable=\"false\"><line x1=\"1\" y1=\"5\" x2=\"21\" y2=\"5\" "
        "stroke-width=\"3\"";
    strokeStyle(out_, index);
    out_ += "/></svg>";
  }

  void header() {
    out_ += "<header>\n<h1>" + esc(options_.title) + "</h1>\n<p class=\"lead\">";
    if (v_.days.empty()) {
      out_ += "No stats entered yet this season.";
    } else {
      const SeasonDay& last = v_.days.back();
      out_ += "after the stats of " + esc(dayLabel(last));
      if (last.time) out_ += ", entered " + timeText(*last.time);
    }
    out_ += "</p>\n<p class=\"note\">" + std::to_string(v_.owners.size()) +
            (v_.owners.size() == 1 ? " team, " : " teams, ") + std::to_string(v_.players.size()) +
            (v_.players.size() == 1 ? " roster entry, " : " roster entries, ") +
            std::to_string(v_.days.size()) + (v_.days.size() == 1 ? " stats day." : " stats days.");
    out_ += "</p>\n</header>\n";
  }

  void changeCell(const Standing& s) {
    out_ += "<td class=\"num change\">";
    std::string sign, words;
    if (v_.days.size() < 2) {
      sign = "\xE2\x80\x93";  // –
      words = "no day before to compare";
    } else if (!s.rankBefore) {
      sign = "new";
      words = "not ranked the day before";
    } else if (*s.rankBefore > s.rank) {
      int by = *s.rankBefore - s.rank;
      sign = "\xE2\x96\xB2" + std::to_string(by);  // ▲
      words = "up " + std::to_string(by) + (by == 1 ? " place" : " places");
    } else if (*s.rankBefore < s.rank) {
      int by = s.rank - *s.rankBefore;
      sign = "\xE2\x96\xBC" + std::to_string(by);  // ▼
      words = "down " + std::to_string(by) + (by == 1 ? " place" : " places");
    } else {
      sign = "\xE2\x80\x93";
      words = "no change";
    }
    out_ += "<span aria-hidden=\"true\">" + sign + "</span><span class=\"vh\">" + words +
            "</span></td>";
  }

  void standings() {
    out_ += "<section id=\"standings\">\n<h2>Standings</h2>\n";
    if (v_.standings.empty()) {
      out_ += "<p class=\"empty\">No teams yet.</p>\n</section>\n";
      return;
    }
    out_ +=
        "<div class=\"scroll\"><table>\n<thead><tr><th class=\"num\" scope=\"col\">Rank</th>"
        "<th scope=\"col\">Owner</th><th class=\"wide\" scope=\"col\">Team</th>"
        "<th class=\"num\" scope=\"col\">Points</th><th class=\"num\" scope=\"col\"><span "
        "class=\"full\">Latest day</span><span class=\"short\">Day</span></th><th "
        "class=\"num\" scope=\"col\">Change</th></tr></thead>\n<tbody>\n";
    for (const Standing& s : v_.standings) {
      out_ += "<tr><td class=\"num rank\">" + std::to_string(s.rank) + "</td><td class=\"text\">";
      swatch(ownerIndex(s.owner.teamNumber));
      // On a phone the team goes under the owner, its column hidden.
      out_ += "<span class=\"owner\">" + esc(s.owner.ownerName) + "</span><span class=\"under\">" +
              esc(s.owner.teamName) + "</span></td><td class=\"text team wide\">" +
              esc(s.owner.teamName) + "</td><td class=\"num\">" +
              groupedNumber(s.owner.seasonPoints) + "</td><td class=\"num\">" +
              optionalNumber(s.latestDayPoints) + "</td>";
      changeCell(s);
      out_ += "</tr>\n";
    }
    out_ += "</tbody>\n</table></div>\n";
    out_ +=
        "<p class=\"note\">Points: the season's points credited to the team. Change: the "
        "team's move in the standings since the day before the latest (\xE2\x96\xB2 up, "
        "\xE2\x96\xBC down).</p>\n</section>\n";
  }

  std::vector<Series> seriesOf(bool ranks) const {
    std::vector<Series> all;
    for (std::size_t k = 0; k < v_.standings.size(); ++k) {
      const Standing& s = v_.standings[k];
      Series line{&s.owner, ownerIndex(s.owner.teamNumber), s.rank == 1, {}, {}};
      for (std::size_t i = 0; i < v_.days.size(); ++i) {
        if (ranks) {
          auto it = dayRanks_[i].find(s.owner.teamNumber);
          line.values.push_back(it == dayRanks_[i].end() ? std::nullopt
                                                         : std::optional<double>(it->second));
        } else {
          const OwnerDayPoints* d = v_.days[i].owner(s.owner.teamNumber);
          line.values.push_back(d && d->seasonPoints ? std::optional<double>(*d->seasonPoints)
                                                     : std::nullopt);
        }
      }
      std::optional<double> last;
      for (const auto& x : line.values)
        if (x) last = x;
      if (last)
        line.valueText = ranks ? "rank " + std::to_string(static_cast<int>(*last))
                               : groupedNumber(static_cast<float>(*last)) + " points";
      all.push_back(std::move(line));
    }
    return all;
  }

  // The day labels that fit under the axis without touching: every k-th day from the first
  // and the last day, for the smallest k that leaves them apart.
  std::vector<std::size_t> labelledDays(const Layout& l, const std::vector<double>& xs,
                                        const std::vector<std::string>& labels) const {
    const std::size_t n = xs.size();
    std::vector<double> half(n);
    for (std::size_t i = 0; i < n; ++i) half[i] = textEms(labels[i]) * l.tickFont / 2;
    const double gap = l.tickFont;
    auto centre = [&](std::size_t i) {
      return std::clamp(xs[i], half[i], std::max(half[i], l.width - half[i]));
    };
    for (std::size_t k = 1; k <= n; ++k) {
      std::vector<std::size_t> chosen;
      for (std::size_t i = 0; i < n; i += k) chosen.push_back(i);
      if (chosen.back() != n - 1) {
        // The last day always; the regular one before it goes if the two would touch.
        if (centre(n - 1) - half[n - 1] < centre(chosen.back()) + half[chosen.back()] + gap &&
            chosen.size() > 1)
          chosen.pop_back();
        chosen.push_back(n - 1);
      }
      bool apart = true;
      for (std::size_t j = 1; j < chosen.size() && apart; ++j)
        apart = centre(chosen[j]) - half[chosen[j]] >=
                centre(chosen[j - 1]) + half[chosen[j - 1]] + gap;
      if (apart) return chosen;
    }
    return {n - 1};
  }

  void chart(const Layout& l, const std::vector<Series>& all, bool ranks, const std::string& id,
             const std::string& description) {
    const std::size_t n = v_.days.size();
    // The names at the lines' ends get the room the widest of them needs, within bounds.
    std::vector<std::string> names;
    double widest = 0;
    for (const Series& s : all) {
      names.push_back(fitted(s.owner->ownerName, l.nameFont, l.namesRoom - 16, l.nameChars));
      widest = std::max(widest, textEms(names.back()) * l.nameFont);
    }
    const double right = std::max(l.right, widest + 16);
    // A rank chart of a few owners needs no more height than their names take.
    const double plotHeight =
        ranks ? std::clamp(static_cast<double>(all.size()) * 2.2 * l.nameFont, 120.0, l.plotHeight)
              : l.plotHeight;
    const double plotWidth = l.width - l.left - right;
    const double height = l.top + plotHeight + l.bottom;
    double low = 0, high = 1, step = 1;
    if (ranks) {
      low = 1;
      high = std::max<double>(2, static_cast<double>(all.size()));
    } else {
      low = 0;
      high = 0;
      for (const Series& s : all)
        for (const auto& x : s.values)
          if (x) {
            low = std::min(low, *x);
            high = std::max(high, *x);
          }
      step = niceStep(high - low, 6);
      low = std::floor(low / step) * step;
      high = std::max(low + step, std::ceil(high / step) * step);
    }
    auto x = [&](std::size_t i) {
      return n == 1 ? l.left + plotWidth / 2
                    : l.left + plotWidth * static_cast<double>(i) / static_cast<double>(n - 1);
    };
    // Ranks run downwards from 1 at the top; points upwards.
    auto y = [&](double v) {
      return ranks ? l.top + plotHeight * (v - low) / (high - low)
                   : l.top + plotHeight * (high - v) / (high - low);
    };
    const std::string base = coordinate(l.top + plotHeight);

    out_ += "<svg class=\"chart " + std::string(l.name) + "\" id=\"" + id + "-" + l.name +
            "\" viewBox=\"0 0 " + coordinate(l.width) + " " + coordinate(height) +
            "\" role=\"group\" aria-label=\"" + esc(description) +
            "\" xmlns=\"http://www.w3.org/2000/svg\">\n";
    bool dots = n <= kMaxDaysWithDots;
    std::string markerId = id + "-" + l.name + "-dot";
    if (dots) {
      out_ += "<defs>";
      for (std::size_t c = 0; c < kColours.size(); ++c) {
        out_ += "<marker id=\"" + markerId + std::to_string(c) +
                "\" viewBox=\"0 0 6 6\" refX=\"3\" refY=\"3\" markerWidth=\"6\" "
                "markerHeight=\"6\" markerUnits=\"userSpaceOnUse\"><circle cx=\"3\" cy=\"3\" "
                "r=\"2.5\" fill=\"";
        out_ += kColours[c];
        out_ += "\"/></marker>";
      }
      out_ += "</defs>\n";
    }

    // The value axis: grid lines and their labels (every rank while they stay apart).
    out_ += "<g class=\"y-axis\" font-size=\"" + coordinate(l.tickFont) +
            "\" text-anchor=\"end\" aria-hidden=\"true\">\n";
    std::vector<double> ticks;
    if (ranks) {
      int every = 1;
      while (plotHeight / (high - low) * every < l.tickFont * 1.3) every = every == 1 ? 2 : 5;
      ticks.push_back(1);
      for (int r = every; r <= static_cast<int>(high); r += every)
        if (r != 1) ticks.push_back(r);
    } else {
      for (double v = low; v <= high + step / 2; v += step) ticks.push_back(v);
    }
    for (double v : ticks) {
      std::string yy = coordinate(y(v));
      out_ += "<line class=\"grid\" x1=\"" + coordinate(l.left) + "\" x2=\"" +
              coordinate(l.left + plotWidth) + "\" y1=\"" + yy + "\" y2=\"" + yy + "\"/>";
      out_ += "<text class=\"tick\" x=\"" + coordinate(l.left - 6) + "\" y=\"" + yy +
              "\" dy=\"0.35em\">" + groupedNumber(static_cast<float>(v)) + "</text>\n";
    }
    out_ += "</g>\n";

    // The day axis: as many day labels as fit.
    std::vector<double> xs;
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < n; ++i) {
      xs.push_back(x(i));
      labels.push_back(cutShort(dayLabel(v_.days[i]), l.labelChars));
    }
    out_ += "<g class=\"x-axis\" font-size=\"" + coordinate(l.tickFont) +
            "\" text-anchor=\"middle\" aria-hidden=\"true\">\n";
    for (std::size_t i : labelledDays(l, xs, labels)) {
      double half = textEms(labels[i]) * l.tickFont / 2;
      double cx = std::clamp(xs[i], half, std::max(half, l.width - half));
      out_ += "<line class=\"axis\" x1=\"" + coordinate(xs[i]) + "\" x2=\"" + coordinate(xs[i]) +
              "\" y1=\"" + base + "\" y2=\"" + coordinate(l.top + plotHeight + 5) + "\"/>";
      out_ += "<text class=\"day-label\" x=\"" + coordinate(cx) + "\" y=\"" +
              coordinate(l.top + plotHeight + 8 + l.tickFont) + "\">" + esc(labels[i]) +
              "</text>\n";
    }
    out_ += "</g>\n";
    out_ += "<line class=\"axis\" x1=\"" + coordinate(l.left) + "\" x2=\"" + coordinate(l.left) +
            "\" y1=\"" + coordinate(l.top) + "\" y2=\"" + base + "\" aria-hidden=\"true\"/>\n";
    out_ += "<line class=\"axis\" x1=\"" + coordinate(l.left) + "\" x2=\"" +
            coordinate(l.left + plotWidth) + "\" y1=\"" + base + "\" y2=\"" + base +
            "\" aria-hidden=\"true\"/>\n";
    out_ += "<text class=\"axis-label\" x=\"" + coordinate(l.left + plotWidth / 2) + "\" y=\"" +
            coordinate(height - 6) + "\" font-size=\"" + coordinate(l.tickFont + 1) +
            "\" text-anchor=\"middle\" aria-hidden=\"true\">Stats day</text>\n";

    // Each owner's line with his name at its end, the names kept apart.
    std::vector<double> wished;
    std::vector<std::pair<double, double>> ends;
    for (const Series& s : all) {
      std::pair<double, double> end{l.left + plotWidth, y(ranks ? high : low)};
      for (std::size_t i = 0; i < n; ++i)
        if (s.values[i]) end = {x(i), y(*s.values[i])};
      ends.push_back(end);
      wished.push_back(end.second);
    }
    const double gap = l.nameFont * 1.2;
    std::vector<double> labelY = spreadApart(wished, gap, l.nameFont / 2, height - l.nameFont);
    const double labelX = l.left + plotWidth + 10;

    out_ += "<g class=\"lines\">\n";
    // The leader's line is drawn last, so that it lies on top.
    std::vector<std::size_t> order;
    for (std::size_t k = all.size(); k-- > 0;) order.push_back(k);
    for (std::size_t k : order) {
      const Series& s = all[k];
      out_ += "<g class=\"series" + std::string(s.leader ? " leader" : "") +
              "\" tabindex=\"0\" role=\"img\" aria-label=\"" + esc(s.owner->ownerName) + ", " +
              esc(s.owner->teamName) + (s.valueText.empty() ? "" : ": " + s.valueText) +
              (s.leader ? ", the leader" : "") + "\">";
      out_ += "<polyline class=\"line\"";
      strokeStyle(out_, s.colour);
      if (dots) {
        std::string marker = "url(#" + markerId + std::to_string(colourIndex(s.colour)) + ")";
        out_ += " marker-start=\"" + marker + "\" marker-mid=\"" + marker + "\" marker-end=\"" +
                marker + "\"";
      }
      out_ += " points=\"";
      bool first = true;
      for (std::size_t i = 0; i < n; ++i) {
        if (!s.values[i]) continue;
        if (!first) out_ += ' ';
        first = false;
        out_ += coordinate(x(i));
        out_ += ',';
        out_ += coordinate(y(*s.values[i]));
      }
      out_ += "\"/>";
      out_ += "<line class=\"lead-in\" x1=\"" + coordinate(ends[k].first + 2) + "\" y1=\"" +
              coordinate(ends[k].second) + "\" x2=\"" + coordinate(labelX - 2) + "\" y2=\"" +
              coordinate(labelY[k]) + "\"";
      strokeStyle(out_, s.colour);
      out_ += "/>";
      out_ += "<text class=\"name\" x=\"" + coordinate(labelX) + "\" y=\"" + coordinate(labelY[k]) +
              "\" dy=\"0.35em\" font-size=\"" + coordinate(l.nameFont) + "\" fill=\"";
      out_ += kColours[colourIndex(s.colour)];
      out_ += "\">" + esc(names[k]) + "</text></g>\n";
    }
    out_ += "</g>\n</svg>\n";
  }

  // The chart's figures as a table, for a reader who cannot see the chart.
  void figuresTable(const std::vector<Series>& all, bool ranks, const std::string& caption) {
    out_ += "<details><summary>" + caption + ", as a table</summary>\n";
    out_ += "<div class=\"data\" tabindex=\"0\" role=\"region\" aria-label=\"" + caption +
            "\"><table>\n<thead><tr><th scope=\"col\">Day</th>";
    for (const Series& s : all) out_ += "<th scope=\"col\">" + esc(s.owner->ownerName) + "</th>";
    out_ += "</tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < v_.days.size(); ++i) {
      out_ += "<tr><th scope=\"row\">" + esc(dayLabel(v_.days[i])) + "</th>";
      for (const Series& s : all) {
        out_ += "<td class=\"num\">";
        if (s.values[i])
          out_ += ranks ? std::to_string(static_cast<int>(*s.values[i]))
                        : groupedNumber(static_cast<float>(*s.values[i]));
        out_ += "</td>";
      }
      out_ += "</tr>\n";
    }
    out_ += "</tbody>\n</table></div>\n</details>\n";
  }

  void chartSection(bool ranks) {
    const std::string id = ranks ? "rank-chart" : "season-chart";
    const std::string heading =
        ranks ? "Rank after each stats day" : "Season points after each stats day";
    out_ += "<section id=\"" + id + "\">\n<h2>" + heading + "</h2>\n";
    if (v_.days.empty() || v_.owners.empty()) {
      out_ += "<p class=\"empty\">The chart starts with the season's first stats day.</p>\n";
      out_ += "</section>\n";
      return;
    }
    std::vector<Series> all = seriesOf(ranks);
    const std::string description = heading + ", " + dayLabel(v_.days.front()) + " to " +
                                    dayLabel(v_.days.back()) +
                                    ", one line for each team, named at its end";
    out_ += "<figure>\n";
    chart(kWide, all, ranks, id, description);
    chart(kNarrow, all, ranks, id, description);
    out_ += "<figcaption>" + esc(description) + (ranks ? "; equal points share a rank. " : ". ") +
            "The leader's line is drawn strongest; point at a line or move to it with the Tab "
            "key to bring it forward. Owners 11 to 20 are drawn dashed.</figcaption>\n";
    figuresTable(all, ranks,
                 ranks ? "Ranks after each stats day"
                       : "Season points after each "
                         "stats day");
    out_ += "</figure>\n</section>\n";
  }

  void pointsChart() { chartSection(false); }
  void rankChart() { chartSection(true); }

  // A roster entry's club, written as the league's list writes it.
  void clubCell(const std::string& team, const std::set<std::string>& ambiguous) {
    const std::string& club = v_.clubText(team);
    std::string shortName = clubShort(club);
    out_ += "<td class=\"text club\"><span class=\"full\">" + esc(club) + "</span>";
    if (ambiguous.count(shortName) || shortName == club)
      out_ += "<span class=\"short\">" + esc(club) + "</span>";
    else
      out_ += "<span class=\"short\">" + esc(shortName) + "</span>";
    out_ += "</td>";
  }

  // Short club names that would stand for two different clubs of the page.
  std::set<std::string> ambiguousShortNames() const {
    std::map<std::string, std::set<std::string>> clubs;
    for (const PlayerRecord& p : v_.players) {
      const std::string& club = v_.clubText(p.mlbTeam);
      clubs[clubShort(club)].insert(club);
    }
    for (const PlayerRecord& p : v_.latestEntries) {
      const std::string& club = v_.clubText(p.mlbTeam);
      clubs[clubShort(club)].insert(club);
    }
    std::set<std::string> out;
    for (const auto& [name, full] : clubs)
      if (full.size() > 1) out.insert(name);
    return out;
  }

  void daysBest() {
    out_ += "<section id=\"days-best\">\n<h2>";
    if (v_.days.empty()) {
      out_ += "The day's best</h2>\n<p class=\"empty\">No stats day yet.</p>\n</section>\n";
      return;
    }
    out_ += "The best of " + esc(dayLabel(v_.days.back())) + "</h2>\n";
    std::vector<const PlayerRecord*> best;
    for (const PlayerRecord& e : v_.latestEntries) best.push_back(&e);
    std::stable_sort(best.begin(), best.end(), [](const PlayerRecord* a, const PlayerRecord* b) {
      return a->totalPoints > b->totalPoints;
    });
    if (best.size() > 10) best.resize(10);
    if (best.empty()) {
      out_ += "<p class=\"empty\">No roster entry scored that day.</p>\n</section>\n";
      return;
    }
    std::set<std::string> ambiguous = ambiguousShortNames();
    out_ +=
        "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\">Player</th>"
        "<th scope=\"col\">Club</th><th scope=\"col\">Owner</th><th class=\"num\" "
        "scope=\"col\">Points</th></tr></thead>\n<tbody>\n";
    for (const PlayerRecord* e : best) {
      const OwnerRecord* o = v_.owner(e->ownerNumber);
      out_ += "<tr><td class=\"text\">" + esc(e->playerName) + "</td>";
      clubCell(e->mlbTeam, ambiguous);
      out_ += "<td class=\"text\">";
      if (o) {
        swatch(ownerIndex(o->teamNumber));
        out_ += esc(o->ownerName);
      } else {
        out_ += "owner " + plainNumber(e->ownerNumber);
      }
      out_ += "</td><td class=\"num\">" + groupedNumber(e->totalPoints);
      if (!credited(*e)) out_ += " <span class=\"note\">(not credited)</span>";
      out_ += "</td></tr>\n";
    }
    out_ += "</tbody>\n</table></div>\n</section>\n";
  }

  void rosters() {
    out_ += "<section id=\"rosters\">\n<h2>Rosters</h2>\n";
    if (v_.owners.empty()) {
      out_ += "<p class=\"empty\">No teams yet.</p>\n</section>\n";
      return;
    }
    out_ +=
        "<p class=\"note\">A batter's season: R runs, H hits, RBI runs batted in, HR home runs, "
        "AB at-bats. A pitching staff's: H hits, R runs and BB walks allowed, SO strikeouts. A "
        "batter not credited keeps his points on his own record; his owner gains nothing from "
        "him.</p>\n";
    std::set<std::string> ambiguous = ambiguousShortNames();
    out_ += "<div class=\"rosters\">\n";
    for (const Standing& s : v_.standings) {
      const OwnerRecord& o = s.owner;
      out_ += "<div class=\"roster\" id=\"team-" + plainNumber(o.teamNumber) + "\">\n<h3>";
      swatch(ownerIndex(o.teamNumber));
      out_ += "<span class=\"owner\">" + esc(o.ownerName) + "</span> &middot; " + esc(o.teamName) +
              " <span class=\"points\">" + groupedNumber(o.seasonPoints) + " points</span></h3>\n";
      double creditedSum = 0, notCredited = 0;
      bool any = false, anyNotCredited = false;
      for (const PlayerRecord& p : v_.players) {
        if (p.ownerNumber != o.teamNumber) continue;
        if (!any) {
          out_ +=
              "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\">Player</th>"
              "<th scope=\"col\">Club</th><th scope=\"col\">Code</th>"
              "<th class=\"num wide\" scope=\"col\">R</th><th class=\"num wide\" "
              "scope=\"col\">H</th><th class=\"num wide\" scope=\"col\">RBI</th><th "
              "class=\"num wide\" scope=\"col\">HR</th><th class=\"num wide\" "
              "scope=\"col\">BB</th><th class=\"num wide\" scope=\"col\">AB / SO</th>"
              "<th class=\"num\" scope=\"col\">Points</th></tr></thead>\n<tbody>\n";
          any = true;
        }
        if (credited(p)) {
          creditedSum += p.totalPoints;
        } else {
          notCredited += p.totalPoints;
          anyNotCredited = true;
        }
        out_ += "<tr><td class=\"text player\">" + esc(p.playerName) + "</td>";
        clubCell(p.mlbTeam, ambiguous);
        out_ += "<td class=\"text code\">" + esc(codeText(p)) + "</td><td class=\"num wide\">" +
                plainNumber(p.runs) + "</td><td class=\"num wide\">" + plainNumber(p.hits) +
                "</td><td class=\"num wide\">" + plainNumber(p.rbi) +
                "</td><td class=\"num wide\">" + plainNumber(p.homeRuns) +
                "</td><td class=\"num wide\">" + plainNumber(p.walks) +
                "</td><td class=\"num wide\">" + plainNumber(p.atBatsOrStrikeouts) +
                "</td><td class=\"num points\">" + groupedNumber(p.totalPoints) + "</td></tr>\n";
      }
      std::string total = groupedNumber(o.seasonPoints) + " points credited";
      const float others = static_cast<float>(o.seasonPoints - creditedSum);
      if (others != 0)
        total += " (" + groupedNumber(static_cast<float>(creditedSum)) + " by these entries, " +
                 groupedNumber(others) + " by entries since moved, recoded or changed)";
      if (anyNotCredited)
        total += "; " + groupedNumber(static_cast<float>(notCredited)) +
                 " more on I entries, not credited";
      if (any) {
        out_ += "</tbody>\n<tfoot><tr><td class=\"total\" colspan=\"10\">" + total +
                "</td></tr></tfoot>\n</table></div>\n";
      } else {
        out_ += "<p class=\"empty\">No players. <span class=\"total\">" + total + "</span></p>\n";
      }
      out_ += "</div>\n";
    }
    out_ += "</div>\n</section>\n";
  }

  void rosterLog() {
    out_ += "<section id=\"roster-log\">\n<h2>Roster moves</h2>\n";
    if (v_.rosterLog.empty()) {
      out_ += "<p class=\"empty\">No roster moves yet this season.</p>\n</section>\n";
      return;
    }
    out_ += "<ol class=\"log\">\n";
    for (const RosterMove& m : v_.rosterLog) {
      out_ += "<li>";
      if (m.time) {
        std::string when = timeText(*m.time);
        out_ += "<time>" + when + "</time>";
      }
      out_ += "<span class=\"move\">" + esc(m.text) + "</span></li>\n";
    }
    out_ += "</ol>\n</section>\n";
  }

  const LeagueView& v_;
  const PageOptions& options_;
  std::vector<float> teams_;
  std::vector<std::map<float, int>> dayRanks_;
  std::string out_;
};

}  // namespace

std::string seasonPage(const LeagueView& view, const PageOptions& options) {
  return Page(view, options).render();
}

}  // namespace league
