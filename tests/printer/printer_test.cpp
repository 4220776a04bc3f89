/*
 * Drives a Printer over a fake port that records the bytes it receives, then checks those bytes
 * together with the column the Printer reports. The first table sends one operation per case from
 * a known column, covering wrapping, the fit rule, tabs, line ends and numbers. Later tests make
 * the port fail after a set number of bytes and look at what reached the paper, what column
 * remains and how printing resumes after a repair. The last group sets the port to take runs,
 * where output is held until a flush, the end of the job or a long enough report, and expects the
 * same result as byte by byte.
 */
#include "printer/printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/league_error.h"
#include "support/fake_printer.h"
#include "support/raised_number.h"

namespace league {
namespace {

std::string repeat(int n, char c) {
  return std::string(static_cast<std::size_t>(n), c);
}

struct PrinterCase {
  const char* name;
  int startColumn;  // reached by printing dots first
  std::function<void(Printer&)> act;
  std::string expected;  // the bytes sent by act
  int column;            // the column afterwards
};

// GoogleTest finds this by argument-dependent lookup when it prints a failing parameter, so it has
// to stay in the namespace of PrinterCase.
void PrintTo(const PrinterCase& c, std::ostream* os) {
  *os << c.name;
}

class PrinterTest : public ::testing::TestWithParam<PrinterCase> {};

TEST_P(PrinterTest, SendsTheBytesAndCountsTheColumn) {
  const PrinterCase& c = GetParam();
  FakePrinter port;
  Printer printer(port);
  // Works for start columns 0 to 79: an 80th dot would end the line and bring the column back to
  // 0, which the assertion below would catch.
  printer.printText(repeat(c.startColumn, '.'));
  ASSERT_EQ(printer.column(), c.startColumn);
  // Marks where the leading dots end, so that the comparison covers just the bytes sent by the
  // case.
  const std::size_t before = port.bytes.size();

  c.act(printer);

  EXPECT_EQ(port.bytes.substr(before), c.expected);
  EXPECT_EQ(printer.column(), c.column);
}

// The lambda keeps its own copy of the string, because it runs long after this helper has
// returned.
auto text(std::string s) {
  return [s](Printer& p) { p.printText(s); };
}
auto tab(int n) {
  return [n](Printer& p) { p.printTab(n); };
}
auto number(float x) {
  return [x](Printer& p) { p.printNumber(x); };
}
void endLine(Printer& p) {
  p.printEndLine();
}

// Being a std::string rather than a literal lets the table write "x" + kLineEnd.
const std::string kLineEnd = "\r\n";

// A text of n characters at column c gets a line end first when c + n exceeds 80, unless n itself
// is over 80. At column 70, 20 characters make 90 and move to a new line, while 10 make exactly 80
// and stay. At 78, "a\tb" counts as 3 and makes 81, though it moves the column by 2. printTab(n)
// aims at column n - 1: from 5, printTab(10) sends 4 spaces, and from 10, already past 9, it ends
// the line and sends 9.
INSTANTIATE_TEST_SUITE_P(
    Operations, PrinterTest,
    ::testing::Values(
        // Column counting: only characters of code 32 and above move it.
        PrinterCase{"ControlCharactersDoNotMove", 0, text("A\tB\a"), "A\tB\a", 2},
        PrinterCase{"CarriageReturnInTextKeepsColumn", 5, text("\r\n"), "\r\n", 5},
        PrinterCase{"ControlCharacterAtColumn79", 79, text("\a"), "\a", 79},
        PrinterCase{"EmptyText", 40, text(""), "", 40},

        // The 80-character line.
        PrinterCase{"EightiethCharacterEndsTheLine", 0, text(repeat(80, 'x')),
                    repeat(80, 'x') + kLineEnd, 0},
        PrinterCase{"OneCharacterAt79FitsThenLineEnds", 79, text("x"), "x" + kLineEnd, 0},
        PrinterCase{"LongTextWrapsEvery80", 0, text(repeat(200, 'x')),
                    repeat(80, 'x') + kLineEnd + repeat(80, 'x') + kLineEnd + repeat(40, 'x'), 40},

        // The fit rule of printText.
        PrinterCase{"TwoCharactersAt79StartANewLine", 79, text("xy"), kLineEnd + "xy", 2},
        PrinterCase{"TwentyAt70StartsANewLine", 70, text(repeat(20, 'x')),
                    kLineEnd + repeat(20, 'x'), 20},
        PrinterCase{"TenAt70FitsExactly", 70, text(repeat(10, 'x')), repeat(10, 'x') + kLineEnd, 0},
        PrinterCase{"EightyAt1StartsANewLine", 1, text(repeat(80, 'x')),
                    kLineEnd + repeat(80, 'x') + kLineEnd, 0},
        PrinterCase{"LongerThan80DoesNotStartANewLine", 10, text(repeat(81, 'x')),
                    repeat(70, 'x') + kLineEnd + repeat(11, 'x'), 11},
        PrinterCase{"ControlCharactersCountInTheFit", 78, text("a\tb"), kLineEnd + "a\tb", 2},

        // printTab(n): the next character prints in column n.
        PrinterCase{"TabForward", 5, tab(10), repeat(4, ' '), 9},
        PrinterCase{"TabAtTheColumnDoesNothing", 5, tab(6), "", 5},
        PrinterCase{"TabOneAtStartDoesNothing", 0, tab(1), "", 0},
        PrinterCase{"TabBackEndsTheLineFirst", 12, tab(10), kLineEnd + repeat(9, ' '), 9},
        PrinterCase{"TabOnePastEndsTheLine", 10, tab(10), kLineEnd + repeat(9, ' '), 9},
        PrinterCase{"TabToTheLastColumn", 0, tab(80), repeat(79, ' '), 79},
        PrinterCase{"TabThenText", 3,
                    [](Printer& p) {
                      // From column 3 to column 7 takes 4 spaces; the X then leaves the column at
                      // 8.
                      p.printTab(8);
                      p.printText("X");
                    },
                    "    X", 8},

        // printEndLine always sends CR LF.
        PrinterCase{"EndLine", 33, endLine, kLineEnd, 0},
        PrinterCase{"EndLineAtColumn0", 0, endLine, kLineEnd, 0},

        // printNumber prints the display form under the fit rule.
        PrinterCase{"Number", 0, number(3), " 3 ", 3},
        PrinterCase{"NegativeNumber", 0, number(-2.5f), "-2.5 ", 5},
        PrinterCase{"NumberThatDoesNotFit", 78, number(3), kLineEnd + " 3 ", 3},
        PrinterCase{"NumberThatEndsTheLine", 77, number(3), " 3 " + kLineEnd, 0}),
    [](const ::testing::TestParamInfo<PrinterCase>& info) { return info.param.name; });

class PrinterErrorTest : public ::testing::TestWithParam<int> {};

TEST_P(PrinterErrorTest, AnErrorStopsTheRestOfThePrintout) {
  const int error = GetParam();
  FakePrinter port;
  Printer printer(port);
  // Five bytes get through and the sixth, the space after HELLO, raises the error.
  port.failAfter(5, error);

  try {
    printer.printText("HELLO WORLD");
    FAIL() << "no error raised";
  } catch (const LeagueError& e) {
    EXPECT_EQ(e.number, error);
  }
  EXPECT_EQ(port.bytes, "HELLO");
  try {
    // The fault lasts until repair() is called, so a later operation raises the same number and
    // adds nothing to the paper.
    printer.printEndLine();
    FAIL() << "no error raised";
  } catch (const LeagueError& e) {
    EXPECT_EQ(e.number, error);
  }
  EXPECT_EQ(port.bytes, "HELLO");
}

INSTANTIATE_TEST_SUITE_P(PrinterErrors, PrinterErrorTest,
                         ::testing::Values(kErrPrinterTimeout, kErrOutOfPaper, kErrDeviceIo));

TEST(PrinterErrorTest, FailingLineEndDoesNotSpoilTheNextShortText) {
  FakePrinter port;
  Printer printer(port);
  // The 80 characters go out and the carriage return of the automatic line end is the byte that
  // fails, leaving that line end owed.
  port.failAfter(80, kErrOutOfPaper);
  EXPECT_THROW(printer.printText(repeat(80, 'x')), LeagueError);
  EXPECT_EQ(port.bytes, repeat(80, 'x'));

  port.repair();
  // With the column still at 80, one more character makes 81, so the owed line end goes out before
  // the y.
  printer.printText("y");
  EXPECT_EQ(port.bytes, repeat(80, 'x') + kLineEnd + "y");
  EXPECT_EQ(printer.column(), 1);
}

TEST(PrinterErrorTest, FailingLineEndStillWrapsALongTextLater) {
  FakePrinter port;
  Printer printer(port);
  port.failAfter(80, kErrOutOfPaper);
  EXPECT_THROW(printer.printText(repeat(80, 'x')), LeagueError);
  port.repair();
  // A text over 80 characters is exempt from the fit rule, so this checks that the owed line end
  // is still sent before its first character.
  printer.printText(repeat(100, 'y'));
  EXPECT_EQ(port.lines(),
            (std::vector<std::string>{repeat(80, 'x'), repeat(80, 'y'), repeat(20, 'y')}));
  EXPECT_EQ(printer.column(), 20);
}

TEST(PrinterTabTest, ATabPastTheLineStopsAtItsEnd) {
  FakePrinter port;
  Printer printer(port);
  printer.printTab(200);
  // Stopping at 79 spaces matters: an 80th would fill the line and trigger the automatic line end.
  EXPECT_EQ(port.bytes, repeat(79, ' '));
  EXPECT_EQ(printer.column(), 79);
}

TEST(PrinterJobTest, EndAndAbandonReachThePort) {
  FakePrinter port;
  Printer printer(port);
  printer.printText("A");
  printer.endJob();
  printer.abandonJob();
  printer.abandonJob();
  EXPECT_EQ(port.endedJobs, 1);
  EXPECT_EQ(port.abandonedJobs, 2);
  EXPECT_EQ(port.bytes, "A");
}

TEST(FakePrinterTest, CountsFailuresFromTheCallAndRecovers) {
  FakePrinter port;
  port.send('a');
  // The count starts here, so the 'a' already sent is not included: 'b' passes and 'c' fails and
  // is lost.
  port.failAfter(1, kErrDeviceIo);
  port.send('b');
  EXPECT_THROW(port.send('c'), LeagueError);
  port.repair();
  port.send('\r');
  port.send('\n');
  port.send('d');
  EXPECT_EQ(port.bytes, "ab\r\nd");
  EXPECT_EQ(port.lines(), (std::vector<std::string>{"ab", "d"}));
}

// A printer that takes runs: nothing goes out until the run is sent, and a fault inside the
// run leaves the paper and the column as a fault at that byte sent on its own would.
TEST(PrinterRunTest, HeldBytesGoOutOnFlushAndAtTheEndOfTheJob) {
  FakePrinter port;
  port.runs = true;
  Printer printer(port);
  printer.printText("HELLO");
  printer.printEndLine();
  // A line end alone does not release the held bytes.
  EXPECT_EQ(port.bytes, "");
  printer.flush();
  EXPECT_EQ(port.bytes, "HELLO" + kLineEnd);
  printer.printText("WORLD");
  printer.endJob();
  EXPECT_EQ(port.bytes, "HELLO" + kLineEnd + "WORLD");
  EXPECT_EQ(port.runsSent, 2);
  EXPECT_EQ(port.endedJobs, 1);
}

TEST(PrinterRunTest, ALongReportGoesOutInRunsOnItsOwn) {
  FakePrinter port;
  port.runs = true;
  Printer printer(port);
  for (int i = 0; i < 1000; ++i) printer.printText(repeat(40, 'x'));
  EXPECT_GE(port.bytes.size(), 30000u);
  printer.endJob();
  // Two texts of 40 fill a line, so 1000 texts give 40000 characters and 500 line ends of 2 bytes,
  // 41000 in all.
  EXPECT_EQ(port.bytes.size(), 40000u + 500u * 2u);
  EXPECT_LE(port.runsSent, 6);
}

struct RunFaultCase {
  const char* name;
  // The number of bytes that get through before the failing one, so it equals the length of
  // printed; 0 fails the very first byte.
  std::size_t failAt;
  std::string printed;
  int columnAfter;
};

class PrinterRunFaultTest : public ::testing::TestWithParam<RunFaultCase> {};

TEST_P(PrinterRunFaultTest, CutsThePaperAtTheFailingByteAndKeepsItsColumn) {
  const RunFaultCase& c = GetParam();
  // The same text printed byte by byte and in runs, failing at the same byte.
  for (bool runs : {false, true}) {
    SCOPED_TRACE(runs ? "in runs" : "byte by byte");
    FakePrinter port;
    port.runs = runs;
    Printer printer(port);
    port.failAfter(c.failAt, kErrOutOfPaper);
    // All the calls share one lambda because the moment of the error differs: byte by byte it
    // comes at the failing byte, in runs not until the run is sent, here by endJob() at the
    // latest.
    const int error = raisedNumber([&] {
      printer.printText(repeat(80, 'x'));
      printer.printText("AB");
      printer.printEndLine();
      printer.endJob();
    });
    EXPECT_EQ(error, kErrOutOfPaper);
    EXPECT_EQ(port.bytes, c.printed);
    EXPECT_EQ(printer.column(), c.columnAfter);
    EXPECT_EQ(port.endedJobs, 0);
    printer.abandonJob();
    EXPECT_EQ(port.bytes, c.printed) << "nothing held back goes out after the fault";
  }
}

// The full output is 80 x's, CR, LF, A, B, CR, LF. With failAt 81 the CR is out but the LF fails,
// and the column stays 80 because the line end was not completed.
INSTANTIATE_TEST_SUITE_P(
    Faults, PrinterRunFaultTest,
    ::testing::Values(RunFaultCase{"FirstByte", 0, "", 0},
                      RunFaultCase{"MidLine", 30, repeat(30, 'x'), 30},
                      // The automatic line end after column 80 is still owed.
                      RunFaultCase{"AtTheLineEndsCarriageReturn", 80, repeat(80, 'x'), 80},
                      RunFaultCase{"AtTheLineEndsLineFeed", 81, repeat(80, 'x') + "\r", 80},
                      RunFaultCase{"AfterTheLineEnd", 83, repeat(80, 'x') + kLineEnd + "A", 1},
                      RunFaultCase{"AtTheLastLineEnd", 84, repeat(80, 'x') + kLineEnd + "AB", 2}),
    [](const ::testing::TestParamInfo<RunFaultCase>& info) { return info.param.name; });

// An error that is not the printer's gives the report up: what it printed before still goes
// out, as it would have byte by byte.
TEST(PrinterRunTest, AbandonedJobDeliversWhatWasPrinted) {
  FakePrinter port;
  port.runs = true;
  Printer printer(port);
  printer.printText("HALF");
  // Without a fault, abandoning still sends the held text, unlike the abandonJob() after a fault
  // in the cases above.
  printer.abandonJob();
  EXPECT_EQ(port.bytes, "HALF");
  EXPECT_EQ(port.abandonedJobs, 1);
}

// Texts sent whole in runs print the very bytes they print one by one: control characters
// anywhere (they move no column), texts that wrap, tabs, from any column.
TEST(PrinterRunTest, RunsPrintWhatByteByBytePrints) {
  // The last text holds codes of 128 and above, which are negative where char is signed but must
  // still move the column.
  std::vector<std::string> texts = {"", "A", repeat(80, 'y'), repeat(100, 'z'), "\x7f\xff\x80"};
  for (int at = 0; at < 20; ++at) {
    std::string t = repeat(20, 'a');
    // Cycles through codes 7, 13 and 31, the last being the highest that moves no column.
    t[at] = static_cast<char>(at % 3 == 0 ? 7 : at % 3 == 1 ? 13 : 31);
    texts.push_back(t);
    // Puts the control character at index 75 to 94, on either side of the point where the line
    // wraps.
    texts.push_back(repeat(75, 'b') + t);
  }
  for (int start : {0, 1, 40, 70, 79}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE("column " + std::to_string(start) + ", text of " + std::to_string(text.size()));
      FakePrinter one, held;
      held.runs = true;
      Printer a(one), b(held);
      for (Printer* p : {&a, &b}) {
        p->printTab(start + 1);
        p->printText(text);
        p->printTab(30);
        p->printText(text);
        p->printNumber(-2.5f);
      }
      // Compared before the flush, since the column must already count bytes that are still held.
      EXPECT_EQ(a.column(), b.column());
      b.flush();
      EXPECT_EQ(one.bytes, held.bytes);
    }
  }
}

}  // namespace
}  // namespace league
