// The season page in a real browser: headless Chromium renders index.html, and the tests read
// the DOM it built, take screenshots at a phone's and a desktop's width, measure what sticks
// out at the phone's width, and print the page on A4 and on Letter. Skipped, with a message,
// where Chromium is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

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

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The part of the DOM from an opening mark to the next closing one.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  auto start = text.find(open);
  if (start == std::string::npos) return "";
  auto end = text.find(close, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class SeasonPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::optional<std::string> program = findChromium();
    if (!program) GTEST_SKIP() << "chromium is not installed: the season page is not rendered";
    browser.emplace(*program);
  }

  // Writes the page of a made-up season; returns its path.
  std::string page(const MadeUpSeason& season, const std::string& name, std::string extra = "") {
    std::string html = seasonPage(viewOf(snapshotOf(season)));
    if (!extra.empty()) html.insert(html.rfind("</body>"), extra);
    dir.write(name, html);
    return dir.file(name);
  }

  TempDir dir;
  std::optional<Browser> browser;
};

const MadeUpSeason& fullSeason() {
  static const MadeUpSeason season = madeUpSeason(20, 200, 162);
  return season;
}

TEST_F(SeasonPageInBrowser, AWholeSeasonRenders) {
  const MadeUpSeason& season = fullSeason();
  std::string dom = browser->dumpDom(page(season, "index.html"));
  ASSERT_FALSE(dom.empty());

  // The standings in order: highest season points first, equal points in team-number order.
  std::vector<OwnerRecord> expected = season.owners;
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return a.seasonPoints != b.seasonPoints ? a.seasonPoints > b.seasonPoints
                                            : a.teamNumber < b.teamNumber;
  });
  std::vector<std::string> expectedNames;
  for (const OwnerRecord& o : expected) expectedNames.push_back(o.ownerName);
  std::string standings = between(dom, "<section id=\"standings\">", "</section>");
  EXPECT_EQ(captures(standings, "<span class=\"owner\">", "<"), expectedNames);
  EXPECT_EQ(captures(standings, "<tr><td class=\"num\">", "<").front(), "1");

  // Every owner in the legend, and on the chart a line with a point for every day.
  std::string chart = between(dom, "<section id=\"season-chart\">", "</section>");
  std::vector<std::string> legend =
      captures(between(chart, "<ol class=\"legend\">", "</ol>"), "<span class=\"owner\">", "<");
  EXPECT_EQ(legend, expectedNames);
  std::vector<std::string> lines = captures(chart, "<polyline ", ">");
  ASSERT_EQ(lines.size(), 20u);
  double lastY = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> vertices = words(captures(lines[i], "points=\"", "\"").at(0));
    EXPECT_EQ(vertices.size(), 162u) << lines[i].substr(0, 60);
    // Lines come in the order of the standings: each one ends no higher than the one before.
    double y = std::stod(vertices.back().substr(vertices.back().find(',') + 1));
    EXPECT_GE(y, lastY);
    lastY = y;
  }
  EXPECT_NE(chart.find(">Stats day</text>"), std::string::npos);
  EXPECT_NE(chart.find(">Season points</text>"), std::string::npos);

  // The latest day, and a roster for every owner holding every player.
  EXPECT_NE(dom.find("<h2>Day 162: DAY 162 OF THE SEASON</h2>"), std::string::npos);
  std::string rosters = between(dom, "<section id=\"rosters\">", "</section>\n</main>");
  EXPECT_EQ(captures(rosters, "<div class=\"roster\">", "<").size(), 20u);
  EXPECT_EQ(captures(rosters, "<tr><td class=\"text\">", "<").size(), 200u);
}

TEST_F(SeasonPageInBrowser, AnEmptyLeagueRenders) {
  std::string dom = browser->dumpDom(page(madeUpSeason(0, 0, 0), "empty.html"));
  ASSERT_FALSE(dom.empty());
  EXPECT_NE(dom.find("No stats day yet this season."), std::string::npos);
  EXPECT_NE(dom.find("No teams yet."), std::string::npos);
  EXPECT_EQ(dom.find("<polyline"), std::string::npos);
  EXPECT_EQ(dom.find("<table"), std::string::npos);
}

// Screenshots at a phone's and a desktop's width, for a whole season and an empty league.
TEST_F(SeasonPageInBrowser, Screenshots) {
  for (auto [name, season] :
       {std::pair{"season", fullSeason()}, std::pair{"empty", madeUpSeason(0, 0, 0)}}) {
    std::string file = page(season, std::string(name) + ".html");
    for (auto [width, height] : {std::pair{390, 844}, std::pair{1280, 900}}) {
      std::string shot = dir.file(std::string(name) + "-" + std::to_string(width) + ".png");
      browser->run({"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                    "--hide-scrollbars", "--screenshot=" + shot, "file://" + file});
      std::string png = slurp(shot);
      EXPECT_EQ(pngSize(png), std::pair(width, height)) << shot;
      // A page drawn, not a blank: its image does not compress to almost nothing.
      EXPECT_GT(png.size(), 5000u) << shot;
    }
  }
}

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

// At a phone's width nothing sticks out sideways and no table needs scrolling. The browser's
// window is never narrower than 500 pixels, so the page is laid out in a frame of the phone's
// width inside a page of the test's own, whose script measures what the browser laid out.
TEST_F(SeasonPageInBrowser, NothingSticksOutAtAPhonesWidth) {
  // The longest texts the keyboard allows, without a blank to break them at.
  MadeUpSeason season = fullSeason();
  const std::string longest(255, 'W');
  season.owners[0].ownerName = season.owners[0].teamName = longest;
  season.players[0].playerName = season.players[0].mlbTeam = longest;
  season.dates.back() = longest;
  for (const std::string& html :
       {seasonPage(viewOf(snapshotOf(fullSeason()))), seasonPage(viewOf(snapshotOf(season)))})
    for (int width : {390, 1280}) {
      std::string probe =
          "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" style=\"border:0\" "
          "width=\"" +
          std::to_string(width) + "\" height=\"844\" srcdoc=\"" + attributeEscaped(html) +
          R"("></iframe>
<script>
window.addEventListener('load', () => {
  const d = document.getElementById('f').contentDocument;
  const wide = [...d.querySelectorAll('.scroll')].filter(e => e.scrollWidth > e.clientWidth);
  document.body.setAttribute('data-probe', d.documentElement.scrollWidth + ' ' +
      d.documentElement.clientWidth + ' ' + wide.length + ' ' + d.querySelectorAll('table').length);
});
</script></body></html>)";
      std::string name = "probe" + std::to_string(width) + ".html";
      dir.write(name, probe);
      std::string dom = browser->dumpDom(dir.file(name), "1400,900");
      std::vector<std::string> found = captures(dom, "data-probe=\"", "\"");
      ASSERT_EQ(found.size(), 1u) << width;
      std::istringstream in(found[0]);
      int pageWidth = 0, frameWidth = 0, scrollingTables = -1, tables = 0;
      in >> pageWidth >> frameWidth >> scrollingTables >> tables;
      EXPECT_GT(frameWidth, width - 30) << width;
      EXPECT_LE(pageWidth, frameWidth) << width;
      EXPECT_EQ(scrollingTables, 0) << width;
      EXPECT_EQ(tables, 22) << width;  // standings, the latest day, twenty rosters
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
    EXPECT_LE(pages, 20u) << paper;
    EXPECT_EQ("/MediaBox [" + captures(bytes, "/MediaBox [", "]").at(0) + "]", box) << paper;
  }
}

}  // namespace
}  // namespace league::testing
