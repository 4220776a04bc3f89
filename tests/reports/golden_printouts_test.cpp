// Each printer report of the fixture league, byte for byte against its committed printout.
#include "reports/fixture_league.h"
#include "reports/owner_totals.h"
#include "reports/owners_and_players.h"
#include "reports/player_totals.h"
#include "reports/players_by_name.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

// Holds the league on file and the rules shared by the four tests: a report may ask for no key,
// must leave both master files as they were, and must leave its notice on row 10.
class GoldenPrintouts : public DialogueTest {
 protected:
  void SetUp() override {
    console.setColours(kYellow, kBlue);
    // The files are read back before the report runs, so that TearDown compares against the very
    // bytes the report was given.
    fixtureLeague().write(dir);
    owners = dir.read("OWNERMAS");
    players = dir.read("TMPLAYER");
  }
  void TearDown() override {
    EXPECT_TRUE(keys.empty()) << "a printer report asks nothing";
    EXPECT_EQ(dir.read("OWNERMAS"), owners) << "reports never write the master files";
    EXPECT_EQ(dir.read("TMPLAYER"), players);
    EXPECT_EQ(row(10), std::string(34, ' ') + "PRINTING") << dump();
  }
  std::optional<std::string> owners, players;
};

TEST_F(GoldenPrintouts, PlayerTotals) {
  reportPlayerTotals(session, Destination::kPrinter);
  expectGolden("player_totals.txt", printerPort.bytes);
}

TEST_F(GoldenPrintouts, OwnerTotals) {
  reportOwnerTotals(session, Destination::kPrinter);
  expectGolden("owner_totals.txt", printerPort.bytes);
}

TEST_F(GoldenPrintouts, OwnersAndPlayers) {
  reportOwnersAndPlayers(session, Destination::kPrinter);
  expectGolden("owners_and_players.txt", printerPort.bytes);
}

// Unlike the other three, this call takes no destination; its output is still expected at the
// printer port.
TEST_F(GoldenPrintouts, PlayersByName) {
  reportPlayersByName(session);
  expectGolden("players_by_name.txt", printerPort.bytes);
}

}  // namespace
}  // namespace league::testing
