// The main menu's error trap with errors that are not the system's own: the memory running out
// and faults of the program itself, raised in the middle of a save and of a printout. Each
// gives the general error screen with its own number, then the main menu, with nothing saved
// half and the printout abandoned. The end of the input is no error and goes through.
#include <functional>
#include <new>
#include <stdexcept>

#include "app/main_menu.h"
#include "league/forwarding_file_store.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

using Thrower = std::function<void()>;

// Passes everything on, but the nth write of any rewrite from now raises what the test asks.
class ThrowingStore : public ForwardingFileStore {
 public:
  using ForwardingFileStore::ForwardingFileStore;

  void throwAtWrite(int n, Thrower thrower) {
    writesLeft_ = n;
    thrower_ = std::move(thrower);
  }
  int writes() const { return writes_; }

  std::unique_ptr<FileWriter> rewrite(const std::string& name) override {
    return std::make_unique<Writer>(*this, ForwardingFileStore::rewrite(name));
  }
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name,
                                          const std::string& model) override {
    return std::make_unique<Writer>(*this, ForwardingFileStore::rewriteLike(name, model));
  }

 private:
  class Writer : public ForwardingFileWriter {
   public:
    Writer(ThrowingStore& store, std::unique_ptr<FileWriter> inner)
        : ForwardingFileWriter(std::move(inner)), store_(store) {}
    void write(std::string_view bytes) override {
      ++store_.writes_;
      if (store_.thrower_ && --store_.writesLeft_ == 0) store_.thrower_();
      ForwardingFileWriter::write(bytes);
    }

   private:
    ThrowingStore& store_;
  };

  int writes_ = 0;
  int writesLeft_ = 0;
  Thrower thrower_;
};

// A printer that raises what the test asks at its nth byte.
class ThrowingPrinter : public FakePrinter {
 public:
  void send(unsigned char byte) override {
    if (thrower && ++sent == throwAt) thrower();
    FakePrinter::send(byte);
  }
  Thrower thrower;
  std::size_t throwAt = 0;
  std::size_t sent = 0;
};

struct Raised {
  const char* name;
  Thrower thrower;
  int number;
};

const Raised kRaised[] = {
    {"bad_alloc", [] { throw std::bad_alloc(); }, 7},
    {"length_error", [] { throw std::length_error("vector"); }, 51},
    {"out_of_range", [] { throw std::out_of_range("at"); }, 51},
    {"runtime_error", [] { throw std::runtime_error("unexpected"); }, 51},
    {"not a std::exception", [] { throw 42; }, 51},
};

const std::string kOwners =
    "1,\"SMITH\",\"555-1212\",\"SLUGGERS\",12\r\n2,\"JONES\",\"555-3434\",\"BOMBERS\",7\r\n"
    "0,\"\",\"\",\"\",0\r\n";
const std::string kPlayers =
    "1,\"R\",\"ADAMS\",\"ATLANTA "
    "BRAVES\"\r\n1,2,3,4\r\n5,6,7\r\n0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";
const std::string kNewOwners = "0,\"\",\"\",\"\",0\r\n";
const std::string kNewPlayers = "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";

class ErrorTrap : public DialogueTest {
 protected:
  void SetUp() override {
    dir.write("OWNERMAS", kOwners);
    dir.write("TMPLAYER", kPlayers);
  }

  void expectGeneralScreen(int number, const char* name) {
    EXPECT_EQ(row(10), "              ERROR NUMBER IS : " + std::to_string(number)) << name;
    EXPECT_EQ(row(11), "AN ERROR HAS OCCURED") << name;
    EXPECT_EQ(row(12), "PLEASE CHECK WHAT YOU DID AND TRY NOT TO REPEAT IT") << name;
    EXPECT_EQ(row(13), "         PRESS ANY KEY TO CONTINUE") << name;
  }

  // Every data file the old one or the complete new one, and nothing else in the folder.
  void expectNothingHalf(const std::string& what) {
    for (const DataFile& f : {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile})
      EXPECT_FALSE(session.channels.isOpen(f)) << what;
    EXPECT_TRUE(dir.read("OWNERMAS") == kOwners || dir.read("OWNERMAS") == kNewOwners) << what;
    EXPECT_TRUE(dir.read("TMPLAYER") == kPlayers || dir.read("TMPLAYER") == kNewPlayers) << what;
    for (const std::string& name : dir.listing()) {
      EXPECT_TRUE(name == "OWNERMAS" || name == "TMPLAYER" || name == "OWNERMAS.BAK" ||
                  name == "TMPLAYER.BAK")
          << what << ": " << name;
    }
    if (dir.read("OWNERMAS.BAK")) {
      EXPECT_EQ(dir.read("OWNERMAS.BAK"), kOwners) << what;
    }
    if (dir.read("TMPLAYER.BAK")) {
      EXPECT_EQ(dir.read("TMPLAYER.BAK"), kPlayers) << what;
    }
  }
};

TEST_F(ErrorTrap, AnErrorInTheMiddleOfASaveShowsItsNumberThenTheMenu) {
  // A clean new year, to learn how many writes it makes.
  int cleanWrites = 0;
  {
    TempDir clean;
    clean.write("OWNERMAS", kOwners);
    clean.write("TMPLAYER", kPlayers);
    PosixFileStore cleanStore(clean.path());
    ThrowingStore counting(cleanStore);
    Session cleanSession(console, printer, counting);
    keys.type("1\rY\r\r9\r");
    runMainMenu(cleanSession);
    cleanWrites = counting.writes();
    ASSERT_EQ(clean.read("OWNERMAS"), kNewOwners);
  }
  ASSERT_GT(cleanWrites, 0);

  for (const Raised& raised : kRaised) {
    for (int n = 1; n <= cleanWrites; ++n) {
      const std::string what = std::string(raised.name) + " at write " + std::to_string(n);
      dir.write("OWNERMAS", kOwners);
      dir.write("TMPLAYER", kPlayers);
      ThrowingStore throwing(files);
      throwing.throwAtWrite(n, raised.thrower);
      Session trapped(console, printer, throwing);
      keys.type("1\rY\r");
      EXPECT_THROW(runMainMenu(trapped), KeysExhausted) << what;
      expectGeneralScreen(raised.number, raised.name);
      EXPECT_FALSE(console.screen().cursorVisible());
      // One key, and the main menu is back; the next item works.
      keys.type("~F");
      EXPECT_THROW(runMainMenu(trapped), KeysExhausted) << what;
      EXPECT_EQ(row(2), "          MAIN MENU") << what;
      EXPECT_EQ(row(14), "         ENTER SELECTION NUMBER:") << what;
      for (const DataFile& f : {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile})
        EXPECT_FALSE(trapped.channels.isOpen(f)) << what;
      expectNothingHalf(what);
      for (const char* name : {"OWNERMAS.BAK", "TMPLAYER.BAK"}) ::unlink(dir.file(name).c_str());
    }
  }
}

TEST_F(ErrorTrap, AnErrorInTheMiddleOfAPrintoutAbandonsItsJob) {
  for (const Raised& raised : kRaised) {
    ThrowingPrinter port;
    port.thrower = raised.thrower;
    port.throwAt = 40;
    Printer throwingPrinter(port);
    Session trapped(console, throwingPrinter, files);
    // The print menu's owner totals on the printer.
    keys.type("7\r4\r");
    EXPECT_THROW(runMainMenu(trapped), KeysExhausted) << raised.name << "\n" << dump();
    expectGeneralScreen(raised.number, raised.name);
    EXPECT_EQ(port.abandonedJobs, 1) << raised.name;
    EXPECT_EQ(port.endedJobs, 0) << raised.name;
    keys.type(" ");
    EXPECT_THROW(runMainMenu(trapped), KeysExhausted);
    EXPECT_EQ(row(2), "          MAIN MENU") << raised.name;
    EXPECT_EQ(dir.read("OWNERMAS"), kOwners);
    EXPECT_EQ(dir.read("TMPLAYER"), kPlayers);
  }
}

TEST_F(ErrorTrap, TheEndOfTheInputIsNoErrorAndLeavesTheScreenAsItWas) {
  ThrowingStore throwing(files);
  throwing.throwAtWrite(1, [] { throw InputClosed(143); });
  Session stopped(console, printer, throwing);
  keys.type("1\rY\r");
  try {
    runMainMenu(stopped);
    ADD_FAILURE() << "the main menu went on after the input ended";
  } catch (const InputClosed& closed) {
    EXPECT_EQ(closed.exitStatus, 143);
  }
  EXPECT_EQ(row(10), "              CREATING FILES FOR NEW YEAR") << dump();
  EXPECT_EQ(dir.read("OWNERMAS"), kOwners);
}

}  // namespace
}  // namespace league::testing
