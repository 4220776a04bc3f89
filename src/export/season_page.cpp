// index.html: the season on one page that needs nothing else. The styles and the chart are
// inline (CSS and SVG), and nothing is fetched: no scripts, fonts or images from elsewhere.
// The page narrows to a phone's width, and prints on A4 or Letter alike (the printer's paper
// size is kept; the margins fit both).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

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
p.lead, p.empty, figcaption { color: var(--muted); margin: 0.25rem 0; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-size: 0.9rem; }
th, td { padding: 0.3rem 0.45rem; border-bottom: 1px solid var(--rule); text-align: left; vertical-align: top; }
th { font-weight: 600; background: var(--band); white-space: nowrap; }
td.text { overflow-wrap: anywhere; }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tbody tr:nth-child(even) td { background: #fafbfd; }
figure { margin: 0; }
svg.chart { display: block; width: 100%; height: auto; max-width: 48rem; }
svg.chart text { font-family: inherit; fill: var(--ink); }
svg.chart .grid { stroke: var(--rule); stroke-width: 1; }
svg.chart .axis { stroke: var(--ink); stroke-width: 1.5; }
svg.chart polyline { fill: none; stroke-width: 2; stroke-linejoin: round; stroke-linecap: round; }
ol.legend { list-style: none; padding: 0; margin: 0.5rem 0 0; display: grid;
  grid-template-columns: repeat(auto-fill, minmax(13rem, 1fr)); gap: 0.2rem 1rem; font-size: 0.85rem; }
ol.legend li { overflow-wrap: anywhere; }
ol.legend svg { vertical-align: middle; margin-right: 0.35rem; }
ol.legend .team, td .team { color: var(--muted); }
td .team { display: block; font-size: 0.85em; }
.rosters { max-width: 48rem; }
.roster h3 .points { color: var(--muted); font-weight: 400; }
footer { color: var(--muted); font-size: 0.8rem; margin: 2rem 0 1rem; }
@media (max-width: 36rem) {
  main { padding: 0.6rem; }
  h1 { font-size: 1.35rem; }
  table { font-size: 0.8rem; }
  th, td { padding: 0.25rem 0.3rem; }
  .wide { display: none; }
  svg.chart .tick { font-size: 21px; }
  svg.chart .axis-label { font-size: 22px; }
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
  .rosters { max-width: none; }
  .wide { display: table-cell; }
}
)";

// Twenty owners need twenty lines that tell apart: ten colours, drawn solid and then dashed.
constexpr std::array<std::string_view, 10> kColours = {
    "#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
    "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22",
};
constexpr std::string_view kDash = "6 4";

// The chart's drawing area, in the SVG's own units.
constexpr double kWidth = 640, kHeight = 360;
constexpr double kLeft = 84, kRight = 26, kTop = 16, kBottom = 60;
// Every day gets a dot as well as its place on the line while the dots stay apart.
constexpr std::size_t kMaxDaysWithDots = 60;

void escape(std::string& out, std::string_view text) {
  for (char c : text) {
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
  return x ? plainNumber(*x) : "";
}

// Coordinates with one decimal at most: enough for a screen, and short.
std::string coordinate(double v) {
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1).ptr;
  std::string t(buffer, end);
  if (t.ends_with(".0")) t.resize(t.size() - 2);
  if (t == "-0") t = "0";
  return t;
}

// A step of 1, 2 or 5 times a power of ten that cuts the span into at most `most` parts.
double niceStep(double span, int most) {
  if (span <= 0) return 1;
  double raw = span / most;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return std::max(1.0, m * power);
  return std::max(1.0, 10 * power);
}

std::string tickLabel(double v) {
  return plainNumber(static_cast<float>(v));
}

std::size_t colourIndex(std::size_t ownerIndex) {
  return ownerIndex % kColours.size();
}
bool dashed(std::size_t ownerIndex) {
  return ownerIndex / kColours.size() % 2 == 1;
}

void lineStyle(std::string& out, std::size_t ownerIndex) {
  out += " stroke=\"";
  out += kColours[colourIndex(ownerIndex)];
  out += "\"";
  if (dashed(ownerIndex)) {
    out += " stroke-dasharray=\"";
    out += kDash;
    out += "\"";
  }
}

class Page {
 public:
  explicit Page(const LeagueView& v) : v_(v) {
    // Colours follow team-number order, so an owner keeps his colour from one export to
    // the next whatever the standings.
    for (const OwnerRecord& o : v_.owners) teams_.push_back(o.teamNumber);
    std::sort(teams_.begin(), teams_.end());
  }

  std::string render() {
    out_ += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out_ += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out_ += "<title>League standings</title>\n<style>";
    out_ += kStyle;
    out_ += "</style>\n</head>\n<body>\n<main>\n";
    header();
    standings();
    chart();
    latestDay();
    rosters();
    out_ += "<footer>";
    if (v_.commit) out_ += "Exported from journal commit " + std::to_string(*v_.commit) + ".";
    out_ += "</footer>\n</main>\n</body>\n</html>\n";
    return std::move(out_);
  }

 private:
  std::size_t ownerIndex(float team) const {
    return static_cast<std::size_t>(std::lower_bound(teams_.begin(), teams_.end(), team) -
                                    teams_.begin());
  }

  // The owner's name, and the team's name under it in smaller print.
  static std::string ownerCell(const OwnerRecord& o) {
    return "<td class=\"text\"><span class=\"owner\">" + esc(o.ownerName) +
           "</span><span class=\"team\">" + esc(o.teamName) + "</span></td>";
  }

  void header() {
    out_ += "<header>\n<h1>League standings</h1>\n<p class=\"lead\">";
    if (v_.days.empty()) {
      out_ += "No stats day yet this season.";
    } else {
      const SeasonDay& last = v_.days.back();
      out_ += "After day " + std::to_string(last.number);
      if (!last.date.empty()) out_ += " (" + esc(last.date) + ")";
      out_ += ":";
    }
    out_ += " " + std::to_string(v_.owners.size()) +
            (v_.owners.size() == 1 ? " team, " : " teams, ") + std::to_string(v_.players.size()) +
            (v_.players.size() == 1 ? " player." : " players.");
    out_ += "</p>\n</header>\n";
  }

  void standings() {
    out_ += "<section id=\"standings\">\n<h2>Standings</h2>\n";
    if (v_.standings.empty()) {
      out_ += "<p class=\"empty\">No teams yet.</p>\n</section>\n";
      return;
    }
    out_ +=
        "<div class=\"scroll\"><table>\n<thead><tr><th class=\"num\">Rank</th>"
        "<th class=\"num\">#</th><th>Owner and team</th><th class=\"num\">Season</th>"
        "<th class=\"num\">Latest day</th></tr></thead>\n<tbody>\n";
    for (const Standing& s : v_.standings) {
      out_ += "<tr><td class=\"num\">" + std::to_string(s.rank) + "</td><td class=\"num\">" +
              plainNumber(s.owner.teamNumber) + "</td>" + ownerCell(s.owner) +
              "<td class=\"num\">" + plainNumber(s.owner.seasonPoints) + "</td><td class=\"num\">" +
              optionalNumber(s.latestDayPoints) + "</td></tr>\n";
    }
    out_ += "</tbody>\n</table></div>\n</section>\n";
  }

  void chart() {
    out_ += "<section id=\"season-chart\">\n<h2>Season points by stats day</h2>\n";
    if (v_.days.empty() || v_.owners.empty()) {
      out_ += "<p class=\"empty\">The chart starts with the season's first stats day.</p>\n";
      out_ += "</section>\n";
      return;
    }
    double low = 0, high = 0;
    for (const SeasonDay& d : v_.days)
      for (const OwnerDayPoints& o : d.owners)
        if (o.seasonPoints) {
          low = std::min(low, static_cast<double>(*o.seasonPoints));
          high = std::max(high, static_cast<double>(*o.seasonPoints));
        }
    double step = niceStep(high - low, 6);
    low = std::floor(low / step) * step;
    high = std::max(low + step, std::ceil(high / step) * step);
    const std::size_t n = v_.days.size();
    const double plotWidth = kWidth - kLeft - kRight, plotHeight = kHeight - kTop - kBottom;
    auto x = [&](std::size_t i) {
      return n == 1 ? kLeft + plotWidth / 2 : kLeft + plotWidth * static_cast<double>(i) / (n - 1);
    };
    auto y = [&](double v) { return kTop + plotHeight * (high - v) / (high - low); };

    out_ +=
        "<figure>\n<svg class=\"chart\" viewBox=\"0 0 " + coordinate(kWidth) + " " +
        coordinate(kHeight) +
        "\" role=\"img\" aria-labelledby=\"chart-title\" xmlns=\"http://www.w3.org/2000/svg\">\n";
    out_ += "<title id=\"chart-title\">Season points of every team after each stats day</title>\n";
    bool dots = n <= kMaxDaysWithDots;
    if (dots) {
      out_ += "<defs>";
      for (std::size_t c = 0; c < kColours.size(); ++c) {
        out_ += "<marker id=\"dot" + std::to_string(c) +
                "\" viewBox=\"0 0 6 6\" refX=\"3\" refY=\"3\" markerWidth=\"6\" "
                "markerHeight=\"6\" markerUnits=\"userSpaceOnUse\"><circle cx=\"3\" cy=\"3\" "
                "r=\"2.5\" fill=\"";
        out_ += kColours[c];
        out_ += "\"/></marker>";
      }
      out_ += "</defs>\n";
    }

    // The value axis: grid lines and their labels.
    out_ += "<g class=\"y-axis tick\" font-size=\"13\" text-anchor=\"end\">\n";
    for (double v = low; v <= high + step / 2; v += step) {
      std::string yy = coordinate(y(v));
      out_ += "<line class=\"grid\" x1=\"" + coordinate(kLeft) + "\" x2=\"" +
              coordinate(kWidth - kRight) + "\" y1=\"" + yy + "\" y2=\"" + yy + "\"/>";
      out_ += "<text x=\"" + coordinate(kLeft - 6) + "\" y=\"" + yy + "\" dy=\"0.35em\">" +
              tickLabel(v) + "</text>\n";
    }
    out_ += "</g>\n";
    // The day axis: a label every few days, always the first and the last.
    double dayStep = niceStep(static_cast<double>(n), 8);
    out_ += "<g class=\"x-axis tick\" font-size=\"13\" text-anchor=\"middle\">\n";
    std::string base = coordinate(kHeight - kBottom);
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t day = i + 1;
      bool labelled = day == 1 || day == n ||
                      (day % static_cast<std::size_t>(dayStep) == 0 &&
                       static_cast<double>(n - day) >= dayStep / 2);
      if (!labelled) continue;
      std::string xx = coordinate(x(i));
      out_ += "<line class=\"axis\" x1=\"" + xx + "\" x2=\"" + xx + "\" y1=\"" + base + "\" y2=\"" +
              coordinate(kHeight - kBottom + 5) + "\"/>";
      out_ += "<text x=\"" + xx + "\" y=\"" + coordinate(kHeight - kBottom + 24) + "\">" +
              std::to_string(v_.days[i].number) + "</text>\n";
    }
    out_ += "</g>\n";
    out_ += "<line class=\"axis\" x1=\"" + coordinate(kLeft) + "\" x2=\"" + coordinate(kLeft) +
            "\" y1=\"" + coordinate(kTop) + "\" y2=\"" + base + "\"/>\n";
    out_ += "<line class=\"axis\" x1=\"" + coordinate(kLeft) + "\" x2=\"" +
            coordinate(kWidth - kRight) + "\" y1=\"" + base + "\" y2=\"" + base + "\"/>\n";
    out_ += "<text class=\"axis-label\" x=\"" + coordinate(kLeft + plotWidth / 2) + "\" y=\"" +
            coordinate(kHeight - 8) +
            "\" font-size=\"14\" text-anchor=\"middle\">Stats day</text>\n";
    out_ += "<text class=\"axis-label\" transform=\"translate(20 " +
            coordinate(kTop + plotHeight / 2) +
            ") rotate(-90)\" font-size=\"14\" text-anchor=\"middle\">Season points</text>\n";

    // One line per owner, a vertex for every day that lists the owner's season points.
    out_ += "<g class=\"lines\">\n";
    for (const Standing& s : v_.standings) {
      std::size_t index = ownerIndex(s.owner.teamNumber);
      out_ += "<polyline data-team=\"" + plainNumber(s.owner.teamNumber) + "\"";
      lineStyle(out_, index);
      if (dots) {
        std::string marker = "url(#dot" + std::to_string(colourIndex(index)) + ")";
        out_ += " marker-start=\"" + marker + "\" marker-mid=\"" + marker + "\" marker-end=\"" +
                marker + "\"";
      }
      out_ += " points=\"";
      bool first = true;
      for (std::size_t i = 0; i < n; ++i) {
        const OwnerDayPoints* d = v_.days[i].owner(s.owner.teamNumber);
        if (!d || !d->seasonPoints) continue;
        if (!first) out_ += ' ';
        first = false;
        out_ += coordinate(x(i)) + "," + coordinate(y(*d->seasonPoints));
      }
      out_ += "\"><title>" + esc(s.owner.ownerName) + ": " + plainNumber(s.owner.seasonPoints) +
              " points</title></polyline>\n";
    }
    out_ += "</g>\n</svg>\n";

    // The legend, in the order of the standings.
    out_ += "<ol class=\"legend\">\n";
    for (const Standing& s : v_.standings) {
      std::size_t index = ownerIndex(s.owner.teamNumber);
      out_ +=
          "<li><svg width=\"28\" height=\"10\" viewBox=\"0 0 28 10\" aria-hidden=\"true\">"
          "<line x1=\"1\" y1=\"5\" x2=\"27\" y2=\"5\" stroke-width=\"3\"";
      lineStyle(out_, index);
      out_ += "/></svg><span class=\"owner\">" + esc(s.owner.ownerName) +
              "</span> <span class=\"team\">(" + esc(s.owner.teamName) + ")</span></li>\n";
    }
    out_ += "</ol>\n<figcaption>Season points after each stats day, day 1 to day " +
            std::to_string(v_.days.back().number) + ".</figcaption>\n</figure>\n</section>\n";
  }

  void latestDay() {
    out_ += "<section id=\"latest-day\">\n<h2>";
    if (v_.days.empty()) {
      out_ += "Latest stats day</h2>\n<p class=\"empty\">No stats day yet.</p>\n</section>\n";
      return;
    }
    const SeasonDay& day = v_.days.back();
    out_ += "Day " + std::to_string(day.number);
    if (!day.date.empty()) out_ += ": " + esc(day.date);
    out_ += "</h2>\n";
    if (v_.owners.empty()) {
      out_ += "<p class=\"empty\">No teams yet.</p>\n</section>\n";
      return;
    }
    // Highest points of the day first, ties in team-number order.
    std::vector<const OwnerRecord*> order;
    for (const OwnerRecord& o : v_.owners) order.push_back(&o);
    auto points = [&](const OwnerRecord* o) {
      const OwnerDayPoints* d = day.owner(o->teamNumber);
      return d && d->points ? *d->points : -INFINITY;
    };
    std::stable_sort(order.begin(), order.end(), [&](const OwnerRecord* a, const OwnerRecord* b) {
      if (points(a) != points(b)) return points(a) > points(b);
      return a->teamNumber < b->teamNumber;
    });
    out_ +=
        "<div class=\"scroll\"><table>\n<thead><tr><th class=\"num\">#</th>"
        "<th>Owner and team</th><th class=\"num\">Day points</th><th class=\"num\">Season</th></tr>"
        "</thead>\n<tbody>\n";
    for (const OwnerRecord* o : order) {
      const OwnerDayPoints* d = day.owner(o->teamNumber);
      out_ += "<tr><td class=\"num\">" + plainNumber(o->teamNumber) + "</td>" + ownerCell(*o) +
              "<td class=\"num\">" + optionalNumber(d ? d->points : std::nullopt) +
              "</td><td class=\"num\">" + optionalNumber(d ? d->seasonPoints : std::nullopt) +
              "</td></tr>\n";
    }
    out_ += "</tbody>\n</table></div>\n</section>\n";
  }

  void rosters() {
    out_ += "<section id=\"rosters\">\n<h2>Rosters</h2>\n";
    if (v_.owners.empty()) {
      out_ += "<p class=\"empty\">No teams yet.</p>\n</section>\n";
      return;
    }
    out_ += "<div class=\"rosters\">\n";
    for (const Standing& s : v_.standings) {
      const OwnerRecord& o = s.owner;
      out_ += "<div class=\"roster\">\n<h3>" + plainNumber(o.teamNumber) + ". " + esc(o.ownerName) +
              " &middot; " + esc(o.teamName) + " <span class=\"points\">" +
              plainNumber(o.seasonPoints) + " points</span></h3>\n";
      bool any = false;
      for (const PlayerRecord& p : v_.players) {
        if (p.ownerNumber != o.teamNumber) continue;
        if (!any) {
          out_ +=
              "<div class=\"scroll\"><table>\n<thead><tr><th>Player</th><th>Cd</th>"
              "<th class=\"wide\">MLB team</th><th class=\"num\">R</th><th class=\"num\">H</th>"
              "<th class=\"num\">RBI</th><th class=\"num\">HR</th><th class=\"num\">BB</th>"
              "<th class=\"num\">AB/SO</th><th class=\"num\">Pts</th></tr></thead>\n<tbody>\n";
          any = true;
        }
        out_ += "<tr><td class=\"text\">" + esc(p.playerName) + "</td><td>" + esc(p.positionCode) +
                "</td><td class=\"text wide\">" + esc(p.mlbTeam) + "</td><td class=\"num\">" +
                plainNumber(p.runs) + "</td><td class=\"num\">" + plainNumber(p.hits) +
                "</td><td class=\"num\">" + plainNumber(p.rbi) + "</td><td class=\"num\">" +
                plainNumber(p.homeRuns) + "</td><td class=\"num\">" + plainNumber(p.walks) +
                "</td><td class=\"num\">" + plainNumber(p.atBatsOrStrikeouts) +
                "</td><td class=\"num\">" + plainNumber(p.totalPoints) + "</td></tr>\n";
      }
      if (any)
        out_ += "</tbody>\n</table></div>\n";
      else
        out_ += "<p class=\"empty\">No players.</p>\n";
      out_ += "</div>\n";
    }
    out_ += "</div>\n</section>\n";
  }

  const LeagueView& v_;
  std::vector<float> teams_;
  std::string out_;
};

}  // namespace

std::string seasonPage(const LeagueView& view) {
  return Page(view).render();
}

}  // namespace league
