// The season page in a real browser: headless Chromium lays out index.html at a phone's and a
// desktop's size, and a script of the test's own measures what it laid out (text boxes that
// touch, the charts' labels, the standings, the rosters' totals, the roster log, anything that
// sticks out); axe-core checks its accessibility; screenshots are kept for a person to look
// at; and the page is printed on A4 and on Letter. Skipped, with a message, where Chromium
// (or, for its one test, axe-core) is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "export/commit_account.h"
#include "export/exports.h"
#include "export/season_fixture.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

std::optional<std::string> findChromium() {
  if (::access("/usr/bin/chromium", X_OK) == 0) return "/usr/bin/chromium";
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = dir + "/chromium";
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Chromium with a fresh profile of its own, nothing fetched in the background, its output in
// a file. A browser that has not finished after a generous time is stopped, with all its
// processes, and the test fails instead of hanging.
class Browser {
 public:
  explicit Browser(std::string program) : program_(std::move(program)) {}

  // The standard output of one run; fails the test when Chromium fails.
  std::string run(std::vector<std::string> arguments) {
    TempDir profile;
    std::vector<std::string> all = {program_,
                                    "--headless",
                                    "--disable-gpu",
                                    "--disable-quic",
                                    "--no-first-run",
                                    "--disable-background-networking",
                                    "--disable-component-update",
                                    "--disable-sync",
                                    "--user-data-dir=" + profile.path()};
    if (::geteuid() == 0) all.push_back("--no-sandbox");
    // A container's small /dev/shm would make a long page crash the renderer.
    all.push_back("--disable-dev-shm-usage");
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::string outPath = output_.file("stdout"), errPath = output_.file("stderr");

    pid_t child = ::fork();
    if (child == 0) {
      ::setpgid(0, 0);
      int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int in = ::open("/dev/null", O_RDONLY);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    EXPECT_GT(child, 0);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (;;) {
      pid_t done = ::waitpid(child, &status, WNOHANG);
      if (done == child) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(-child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "chromium did not finish within 90 s";
        return "";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Whatever the browser left running in its group goes with it.
    ::kill(-child, SIGKILL);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "chromium failed: " << slurp(errPath);
    return slurp(outPath);
  }

  std::string dumpDom(const std::string& file, const std::string& windowSize = "1280,900") {
    return run({"--window-size=" + windowSize, "--dump-dom", "file://" + file});
  }

 private:
  std::string program_;
  TempDir output_;
};

// The width and height of a PNG, from its header.
std::pair<int, int> pngSize(const std::string& png) {
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {be32(16), be32(20)};
}

// What follows each occurrence of `before`, up to the first of the `stop` characters.
std::vector<std::string> captures(const std::string& text, const std::string& before,
                                  const std::string& stop) {
  std::vector<std::string> out;
  for (std::size_t at = text.find(before); at != std::string::npos;
       at = text.find(before, at + 1)) {
    std::size_t start = at + before.size();
    std::size_t end = text.find_first_of(stop, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  return out;
}

// Where a file of the run is kept for a person to look at: the tests' output folder in the
// build tree, made when missing.
std::string keptFile(const std::string& name) {
  std::string dir = std::string(LEAGUE_TEST_OUTPUT_DIR) + "/season-page";
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

// axe-core, where the set-up installs it under the source tree, or where LEAGUE_AXE_CORE says.
std::optional<std::string> findAxe() {
  if (const char* env = std::getenv("LEAGUE_AXE_CORE"); env && *env)
    return ::access(env, R_OK) == 0 ? std::optional<std::string>(env) : std::nullopt;
  std::string path = std::string(LEAGUE_SOURCE_DIR) + "/.deps/node_modules/axe-core/axe.min.js";
  if (::access(path.c_str(), R_OK) == 0) return path;
  return std::nullopt;
}

// The number a cell shows: "1,234" is 1234.
double shown(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return std::stod(text);
}

std::string grouped(float x) {
  return groupedNumber(x);
}

// What the test's own script measures in the page, laid out in a frame of the given width:
// the widths, every chart's text boxes that touch, its day labels, and the standings, rosters
// and roster log as the reader sees them.
constexpr std::string_view kMeasure = R"(
<script>
window.addEventListener('load', () => {
  const d = document.getElementById('f').contentDocument;
  const shown = e => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
  const text = (e, s) => { const x = e.querySelector(s); return x ? x.textContent : null; };
  const out = { pageWidth: d.documentElement.scrollWidth, frameWidth: d.documentElement.clientWidth,
    scrolling: [...d.querySelectorAll('.scroll')].filter(e => e.scrollWidth > e.clientWidth).length,
    tables: d.querySelectorAll('table').length, charts: [] };
  for (const svg of d.querySelectorAll('svg.chart')) {
    if (!shown(svg)) continue;
    const frame = svg.getBoundingClientRect();
    const boxes = [...svg.querySelectorAll('text')].filter(shown)
        .map(t => [t.textContent, t.getBoundingClientRect()]);
    const touching = [], outside = [];
    for (let i = 0; i < boxes.length; ++i) {
      const a = boxes[i][1];
      if (a.left < frame.left - 0.5 || a.right > frame.right + 0.5 || a.top < frame.top - 0.5 ||
          a.bottom > frame.bottom + 0.5) outside.push(boxes[i][0]);
      for (let j = i + 1; j < boxes.length; ++j) {
        const b = boxes[j][1];
        if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
            b.top < a.bottom - 0.5) touching.push(boxes[i][0] + ' / ' + boxes[j][0]);
      }
    }
    out.charts.push({ id: svg.id, touching, outside, texts: boxes.length,
      dayLabels: [...svg.querySelectorAll('.day-label')].map(t => t.textContent),
      names: [...svg.querySelectorAll('.name')].map(t => t.textContent),
      vertices: [...svg.querySelectorAll('polyline')].map(l => l.points.numberOfItems) });
  }
  out.standings = [...d.querySelectorAll('#standings tbody tr')].map(tr => ({
    rank: text(tr, '.rank'), owner: text(tr, '.owner'),
    change: [...tr.querySelector('.change').children].map(c => c.textContent) }));
  out.rosters = [...d.querySelectorAll('.roster')].map(r => ({
    owner: text(r, 'h3 .owner'), points: text(r, 'h3 .points'), total: text(r, '.total'),
    rows: [...r.querySelectorAll('tbody tr')].map(tr => [text(tr, '.code'), text(tr, 'td.points'),
        [...tr.querySelectorAll('.club span')].filter(shown).map(s => s.textContent).join('|')]) }));
  out.log = [...d.querySelectorAll('#roster-log .move')].map(e => e.textContent);
  document.getElementById('out').textContent = JSON.stringify(out).replace(/</g, '\\u003c');
});
</script>)";

std::string attributeEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// The text of the element with id `id` in a dumped DOM (a script's text is dumped as it is).
std::string scriptText(const std::string& dom, const std::string& id) {
  std::string open = "<script type=\"application/json\" id=\"" + id + "\">";
  std::size_t at = dom.find(open);
  if (at == std::string::npos) return "";
  at += open.size();
  return dom.substr(at, dom.find("</script>", at) - at);
}

class SeasonPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::optional<std::string> program = findChromium();
    if (!program) GTEST_SKIP() << "chromium is not installed: the season page is not rendered";
    browser.emplace(*program);
  }

  static std::string html(const MadeUpSeason& season) {
    PageOptions options;
    options.title = "The Hot Stove League";
    options.version = "2.01";
    return seasonPage(viewOf(snapshotOf(season)), options);
  }

  // Writes the page of a made-up season; returns its path.
  std::string page(const MadeUpSeason& season, const std::string& name, std::string extra = "") {
    std::string bytes = html(season);
    if (!extra.empty()) bytes.insert(bytes.rfind("</body>"), extra);
    dir.write(name, bytes);
    return dir.file(name);
  }

  // The page laid out `width` pixels wide, as the measuring script saw it.
  nlohmann::json measure(const std::string& page, int width, int height) {
    std::string probe =
        "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" style=\"border:0\" "
        "width=\"" +
        std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" srcdoc=\"" +
        attributeEscaped(page) + "\"></iframe><script type=\"application/json\" id=\"out\">" +
        "</script>" + std::string(kMeasure) + "</body></html>";
    std::string name = "probe" + std::to_string(++probes) + ".html";
    dir.write(name, probe);
    std::string dom = browser->dumpDom(dir.file(name), "1400,900");
    std::string json = scriptText(dom, "out");
    EXPECT_FALSE(json.empty()) << "the measuring script did not run";
    return json.empty() ? nlohmann::json::object() : nlohmann::json::parse(json);
  }

  TempDir dir;
  std::optional<Browser> browser;
  int probes = 0;
};

const MadeUpSeason& fullSeason() {
  static const MadeUpSeason season = madeUpSeason(20, 200, 162);
  return season;
}

const std::vector<std::pair<int, int>> kScreens = {{390, 844}, {1280, 900}};

// Whether `label` is the day's date or the date cut short where it ends in an ellipsis.
bool isDayLabel(const std::string& label, const std::vector<std::string>& dates) {
  const std::string ellipsis = "\xE2\x80\xA6";
  for (const std::string& date : dates) {
    if (label == date) return true;
    if (label.ends_with(ellipsis) &&
        date.starts_with(label.substr(0, label.size() - ellipsis.size())))
      return true;
  }
  return false;
}

// The whole season at a phone's and a desktop's size: the standings in order, the charts'
// labels apart and inside them, every axis label a day's, a line with a point a day for
// every owner, the rosters adding up, the roster log, and nothing sticking out sideways.
TEST_F(SeasonPageInBrowser, AWholeSeasonReadsRightAtBothSizes) {
  const MadeUpSeason& season = fullSeason();
  std::vector<OwnerRecord> expected = season.owners;
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return a.seasonPoints != b.seasonPoints ? a.seasonPoints > b.seasonPoints
                                            : a.teamNumber < b.teamNumber;
  });
  for (auto [width, height] : kScreens) {
    SCOPED_TRACE(width);
    nlohmann::json m = measure(html(season), width, height);
    ASSERT_TRUE(m.contains("charts"));
    EXPECT_LE(m["pageWidth"].get<int>(), m["frameWidth"].get<int>());
    EXPECT_EQ(m["scrolling"], 0);

    ASSERT_EQ(m["standings"].size(), 20u);
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(m["standings"][i]["owner"], expected[i].ownerName);
    EXPECT_EQ(m["standings"][0]["rank"], "1");

    // Two charts, each drawn once for this width.
    ASSERT_EQ(m["charts"].size(), 2u);
    for (const auto& chart : m["charts"]) {
      SCOPED_TRACE(chart["id"].get<std::string>());
      EXPECT_EQ(chart["touching"], nlohmann::json::array());
      EXPECT_EQ(chart["outside"], nlohmann::json::array());
      std::vector<std::string> labels = chart["dayLabels"];
      EXPECT_GE(labels.size(), width < 500 ? 2u : 4u);
      for (const std::string& label : labels) EXPECT_TRUE(isDayLabel(label, season.dates)) << label;
      // The first day and the last are always named.
      EXPECT_TRUE(isDayLabel(labels.front(), {season.dates.front()}));
      EXPECT_TRUE(isDayLabel(labels.back(), {season.dates.back()}));
      std::vector<int> vertices = chart["vertices"];
      EXPECT_EQ(vertices, std::vector<int>(20, 162));
      EXPECT_EQ(chart["names"].size(), 20u);
    }

    // Every roster's total line says what its entries add up to.
    ASSERT_EQ(m["rosters"].size(), 20u);
    std::size_t entries = 0;
    for (const auto& roster : m["rosters"]) {
      const std::string owner = roster["owner"];
      SCOPED_TRACE(owner);
      const OwnerRecord& o =
          *std::find_if(season.owners.begin(), season.owners.end(),
                        [&](const OwnerRecord& x) { return x.ownerName == owner; });
      double credited = 0, notCredited = 0;
      bool anyNotCredited = false;
      for (const auto& row : roster["rows"]) {
        ++entries;
        const std::string code = row[0];
        EXPECT_TRUE(code == "batter" || code == "pitching staff" || code == "batter, not credited")
            << code;
        EXPECT_FALSE(row[2].get<std::string>().empty()) << "no club shown";
        (code == "batter, not credited" ? notCredited : credited) += shown(row[1]);
        anyNotCredited |= code == "batter, not credited";
      }
      EXPECT_EQ(roster["points"], grouped(o.seasonPoints) + " points");
      std::string total = roster["total"];
      std::string expectedTotal = grouped(o.seasonPoints) + " points credited";
      if (static_cast<float>(o.seasonPoints - credited) != 0)
        expectedTotal += " (" + grouped(static_cast<float>(credited)) + " by these entries, " +
                         grouped(static_cast<float>(o.seasonPoints - credited)) +
                         " by entries since moved, recoded or changed)";
      if (anyNotCredited)
        expectedTotal +=
            "; " + grouped(static_cast<float>(notCredited)) + " more on I entries, not credited";
      EXPECT_EQ(total, expectedTotal);
    }
    EXPECT_EQ(entries, 200u);

    // The roster log: the accounts' roster moves, newest first.
    std::vector<std::string> log;
    for (const RosterMove& move : rosterLogOf(season)) log.push_back(move.text);
    EXPECT_EQ(m["log"].get<std::vector<std::string>>(), log);
    EXPECT_EQ(m["log"][0], "PLAYER 11 (BOSTON): code R \xE2\x86\x92 I");
  }
}

// The longest texts the keyboard allows, without a blank to break them at, stay inside the
// page and apart on the charts.
TEST_F(SeasonPageInBrowser, TheLongestTextsStayInside) {
  MadeUpSeason season = fullSeason();
  const std::string longest(255, 'W');
  season.owners[0].ownerName = season.owners[0].teamName = longest;
  season.players[0].playerName = season.players[0].mlbTeam = longest;
  season.dates.back() = longest;
  season.dates.front() = longest;
  for (auto [width, height] : kScreens) {
    SCOPED_TRACE(width);
    nlohmann::json m = measure(html(season), width, height);
    ASSERT_TRUE(m.contains("charts"));
    EXPECT_GT(m["frameWidth"].get<int>(), width - 30);
    EXPECT_LE(m["pageWidth"].get<int>(), m["frameWidth"].get<int>());
    EXPECT_EQ(m["scrolling"], 0);
    for (const auto& chart : m["charts"]) {
      EXPECT_EQ(chart["touching"], nlohmann::json::array()) << chart["id"];
      EXPECT_EQ(chart["outside"], nlohmann::json::array()) << chart["id"];
      for (const std::string& label : chart["dayLabels"].get<std::vector<std::string>>())
        EXPECT_TRUE(isDayLabel(label, season.dates)) << label;
    }
  }
}

// The change of rank since the day before, across ties on either day: equal points share a
// rank, and the next rank counts everyone above.
TEST_F(SeasonPageInBrowser, RankChangesAcrossATie) {
  MadeUpSeason season = madeUpSeason(5, 10, 2);
  // Day 1: 10 10 6 4 2, ranks 1 1 3 4 5. Day 2: 11 12 13 4 4, ranks 3 2 1 4 4.
  season.dayPoints = {{10, 10, 6, 4, 2}, {1, 2, 7, 0, 2}};
  const std::vector<float> totals = {11, 12, 13, 4, 4};
  for (std::size_t o = 0; o < 5; ++o) season.owners[o].seasonPoints = totals[o];
  nlohmann::json m = measure(html(season), 1280, 900);
  ASSERT_EQ(m["standings"].size(), 5u);
  struct Row {
    std::string owner, rank, sign, words;
  };
  const std::vector<Row> expected = {
      {season.owners[2].ownerName, "1",
       "\xE2\x96\xB2"
       "2",
       "up 2 places"},
      {season.owners[1].ownerName, "2",
       "\xE2\x96\xBC"
       "1",
       "down 1 place"},
      {season.owners[0].ownerName, "3",
       "\xE2\x96\xBC"
       "2",
       "down 2 places"},
      {season.owners[3].ownerName, "4", "\xE2\x80\x93", "no change"},
      {season.owners[4].ownerName, "4",
       "\xE2\x96\xB2"
       "1",
       "up 1 place"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m["standings"][i]["owner"], expected[i].owner);
    EXPECT_EQ(m["standings"][i]["rank"], expected[i].rank);
    EXPECT_EQ(m["standings"][i]["change"],
              (std::vector<std::string>{expected[i].sign, expected[i].words}));
  }
}

TEST_F(SeasonPageInBrowser, AnEmptyLeagueReadsRightAtBothSizes) {
  const MadeUpSeason empty = madeUpSeason(0, 0, 0);
  for (auto [width, height] : kScreens) {
    nlohmann::json m = measure(html(empty), width, height);
    ASSERT_TRUE(m.contains("charts"));
    EXPECT_LE(m["pageWidth"].get<int>(), m["frameWidth"].get<int>());
    EXPECT_EQ(m["charts"].size(), 0u);
    EXPECT_EQ(m["tables"], 0);
    EXPECT_EQ(m["rosters"].size(), 0u);
    EXPECT_EQ(m["log"].size(), 0u);
  }
  std::string dom = browser->dumpDom(page(empty, "empty.html"));
  EXPECT_NE(dom.find("No stats entered yet this season."), std::string::npos);
  EXPECT_NE(dom.find("No teams yet."), std::string::npos);
  EXPECT_NE(dom.find("No roster moves yet this season."), std::string::npos);
}

// Screenshots at a phone's and a desktop's size, for a whole season and an empty league,
// kept in the build tree's tests/output/season-page/ for a person to look at.
TEST_F(SeasonPageInBrowser, Screenshots) {
  for (auto [name, season] :
       {std::pair{"season", fullSeason()}, std::pair{"empty-league", madeUpSeason(0, 0, 0)}}) {
    std::string file = page(season, std::string(name) + ".html");
    for (auto [width, height] : kScreens) {
      std::string shot = keptFile(std::string(name) + "-" + std::to_string(width) + "x" +
                                  std::to_string(height) + ".png");
      std::filesystem::remove(shot);
      browser->run({"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                    "--hide-scrollbars", "--screenshot=" + shot, "file://" + file});
      std::string png = slurp(shot);
      EXPECT_EQ(pngSize(png), std::pair(width, height)) << shot;
      // A page drawn, not a blank: its image does not compress to almost nothing.
      EXPECT_GT(png.size(), 5000u) << shot;
    }
  }
}

// axe-core's checks of the page, run in the browser at both sizes: no violation at all.
TEST_F(SeasonPageInBrowser, PassesAxeAtBothSizes) {
  std::optional<std::string> axe = findAxe();
  if (!axe)
    GTEST_SKIP() << "axe-core is not installed (npm install --prefix .deps --no-save axe-core@4, "
                    "or LEAGUE_AXE_CORE=path/to/axe.min.js): the page's accessibility is not "
                    "checked";
  const std::string axeSource = slurp(*axe);
  ASSERT_FALSE(axeSource.empty());
  for (auto [name, season] :
       {std::pair{"season", fullSeason()}, std::pair{"empty", madeUpSeason(0, 0, 0)}}) {
    for (auto [width, height] : kScreens) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(width));
      // The page with axe in it, run inside a frame of the width; the result written back to
      // the outer page, where the dump finds it.
      std::string checked = html(season);
      std::string run =
          "<script>" + axeSource +
          "</script><script>axe.run(document, {resultTypes: ['violations']}).then(r => {"
          "parent.document.getElementById('out').textContent = JSON.stringify(r.violations.map("
          "v => ({id: v.id, help: v.help, nodes: v.nodes.slice(0, 5).map(n => n.target.join(' '))"
          "}))).replace(/</g, '\\\\u003c'); }, e => { parent.document.getElementById('out')"
          ".textContent = JSON.stringify([{id: 'axe failed', help: String(e)}]); });</script>";
      checked.insert(checked.rfind("</body>"), run);
      std::string probe =
          "<!DOCTYPE html><html lang=\"en\"><head><title>probe</title></head><body "
          "style=\"margin:0\"><script type=\"application/json\" id=\"out\"></script>"
          "<iframe id=\"f\" title=\"page\" style=\"border:0\" width=\"" +
          std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" srcdoc=\"" +
          attributeEscaped(checked) + "\"></iframe></body></html>";
      std::string file = "axe-" + std::string(name) + std::to_string(width) + ".html";
      dir.write(file, probe);
      std::string dom = browser->run({"--window-size=1400,900", "--virtual-time-budget=60000",
                                      "--dump-dom", "file://" + dir.file(file)});
      std::string json = scriptText(dom, "out");
      ASSERT_FALSE(json.empty()) << "axe did not report";
      nlohmann::json violations = nlohmann::json::parse(json);
      EXPECT_EQ(violations, nlohmann::json::array()) << violations.dump(2);
    }
  }
}

// The page printed on A4 and on Letter, as a printer set to either would take it.
TEST_F(SeasonPageInBrowser, PrintsOnA4AndLetter) {
  for (auto [paper, box] : {std::pair{"A4", "/MediaBox [0 0 594.95996 841.91998]"},
                            std::pair{"letter", "/MediaBox [0 0 612 792]"}}) {
    std::string file = page(fullSeason(), std::string(paper) + ".html",
                            std::string("<style>@page { size: ") + paper + "; }</style>");
    std::string pdf = dir.file(std::string(paper) + ".pdf");
    browser->run({"--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + file});
    std::string bytes = slurp(pdf);
    ASSERT_TRUE(bytes.starts_with("%PDF")) << paper;
    std::size_t pages = 0;
    for (const std::string& after : captures(bytes, "/Type /Page", "\n"))
      pages += !after.starts_with("s");
    EXPECT_GE(pages, 3u) << paper;
    EXPECT_LE(pages, 30u) << paper;
    EXPECT_EQ("/MediaBox [" + captures(bytes, "/MediaBox [", "]").at(0) + "]", box) << paper;
  }
}

}  // namespace
}  // namespace league::testing
