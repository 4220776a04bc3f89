/*
 * Runs the printer ports against real files, character devices, FIFOs, a pseudo-terminal and shell
 * commands, and checks which error number a failure raises. A job is a series of bytes given to
 * send or sendRun, closed by endJob, or by abandonJob once sending has raised; the helpers wrap
 * that order, and raisedNumber turns a raised error into a number, 0 for none. Ports are built
 * directly, or by makePrinterPort from a setting: null or empty means PRINTER.TXT in the working
 * folder, a leading bar a shell command, other text a path. The fixture gives a test its own
 * temporary folder. Tests that provoke a time-out use a short limit and a generous bound on
 * elapsed time.
 */
#include "printer/printer_ports.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "console/league_error.h"
#include "support/raised_number.h"

namespace league {
namespace {

namespace fs = std::filesystem;

// A raise from send leaves the loop, so the rest of the text is not sent. The cast keeps bytes
// from 0x80 up in the range 128 to 255 where char is signed.
void sendText(PrinterPort& port, std::string_view text) {
  for (char c : text) port.send(static_cast<unsigned char>(c));
}

// Sends bytes until the port raises; returns the error number, 0 if all were taken.
int sendUntilError(PrinterPort& port, std::size_t count) {
  // The raise is what ends the loop early, so count is just an upper bound. Which byte failed is
  // not reported; sendRunOf is the helper for that.
  return raisedNumber([&] {
    for (std::size_t i = 0; i < count; ++i) port.send('x');
  });
}

// One whole report: its bytes, then the end of the job. Returns the first error raised.
int printJob(PrinterPort& port, std::string_view text) {
  // endJob is reached only when all bytes were taken. After a sending error the job is abandoned
  // instead, so the port can be used again. An error from endJob is returned with no abandonJob
  // after it: endJob itself has to leave the port ready for the next job.
  const int error = raisedNumber([&] { sendText(port, text); });
  if (error != 0) {
    port.abandonJob();
    return error;
  }
  return raisedNumber([&] { port.endJob(); });
}

// A missing file reads as "", the same as an empty one. Comparing with non-empty text therefore
// also proves that the file exists; where absence matters, tests ask fs::exists.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// text is in the file before a port opens it.
void writeFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Makes a path one word for the shell. A single quote inside the path is not escaped, so file
// names used with it must not contain one.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Uses the steady clock, so a change of the system time during a test cannot upset the
// elapsed-time checks.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Larger than any pipe or terminal buffer, so a reader that never reads stops the writer.
constexpr std::size_t kMoreThanABuffer = 1 << 21;
// The elapsed-time bounds in the tests are seconds, many times this value, which leaves room for a
// slow machine.
constexpr int kShortTimeoutMs = 150;

class PrinterPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer, and
    // folder_ can be set only afterwards. If it fails, the fatal assertion keeps the test body
    // from running.
    std::string pattern = "/tmp/league-printer-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // An absolute path, so it stays valid while makeIn has another working folder set.
  fs::path folder_;
};

// --- A file --------------------------------------------------------------------------

TEST_F(PrinterPortTest, FileIsAppendedToJobAfterJob) {
  const fs::path path = folder_ / "out.txt";
  // Text already in the file shows that opening appends: a truncating open would lose OLD in the
  // first job, or AB in the second.
  writeFile(path, "OLD\n");
  FilePrinterPort port(path.string());

  EXPECT_EQ(printJob(port, "AB\r\n"), 0);
  EXPECT_EQ(printJob(port, "CD\r\n"), 0);

  EXPECT_EQ(readFile(path), "OLD\nAB\r\nCD\r\n");
}

TEST_F(PrinterPortTest, FileIsCreatedOnTheFirstByteOnly) {
  const fs::path path = folder_ / "out.txt";
  FilePrinterPort port(path.string());
  port.endJob();
  EXPECT_FALSE(fs::exists(path));

  port.send('A');
  // The file is read while the job is still open, so a byte held in a buffer until endJob would be
  // missing here.
  EXPECT_EQ(readFile(path), "A");  // written as sent, not held back to the end of the job
  port.endJob();
}

TEST_F(PrinterPortTest, FileIsKeptOpenForAJobAndOpenedAfreshForTheNext) {
  const fs::path path = folder_ / "out.txt";
  const fs::path moved = folder_ / "moved.txt";
  FilePrinterPort port(path.string());

  port.send('A');
  // An open descriptor follows the file, not its name. B therefore lands in moved.txt if the file
  // is kept open, while reopening for each byte would put it in a new out.txt. After endJob the
  // path is looked up again, so C starts a new file.
  fs::rename(path, moved);
  port.send('B');
  port.endJob();
  EXPECT_EQ(printJob(port, "C"), 0);

  EXPECT_EQ(readFile(moved), "AB");
  EXPECT_EQ(readFile(path), "C");
}

TEST_F(PrinterPortTest, AbandonedFileJobKeepsWhatWasSentAndReleasesTheFile) {
  const fs::path path = folder_ / "out.txt";
  FilePrinterPort port(path.string());
  sendText(port, "HALF");
  EXPECT_EQ(raisedNumber([&] { port.abandonJob(); }), 0);
  // If abandonJob kept the descriptor, NEXT would go to the removed file and nothing would exist
  // at the path.
  fs::remove(path);
  EXPECT_EQ(printJob(port, "NEXT"), 0);
  EXPECT_EQ(readFile(path), "NEXT");
}

// The destination is a function because the cases are built when the suite is registered, before
// SetUp has made a folder to put in the path.
struct MissingCase {
  const char* name;
  std::function<std::string(const fs::path& folder)> destination;
};

class MissingPrinterTest : public PrinterPortTest,
                           public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPrinterTest, StartsAndFailsWith57OnTheFirstByte) {
  const std::string destination = GetParam().destination(folder_);
  // Making the port has to succeed even though the destination cannot be opened: the failure
  // belongs to the first byte, not to start-up. kErrDeviceIo is the 57 of the test names.
  std::unique_ptr<PrinterPort> port = makePrinterPort(destination.c_str());

  EXPECT_EQ(raisedNumber([&] { port->endJob(); }), 0);  // nothing sent, nothing opened
  EXPECT_EQ(raisedNumber([&] { port->send('A'); }), kErrDeviceIo);
  EXPECT_EQ(raisedNumber([&] { port->abandonJob(); }), 0);
  EXPECT_EQ(raisedNumber([&] { port->send('A'); }), kErrDeviceIo);  // tried again, still missing
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, MissingPrinterTest,
    ::testing::Values(MissingCase{"MissingFolder",
                                  [](const fs::path& f) {
                                    return (f / "no-such-folder" / "out.txt").string();
                                  }},
                      MissingCase{"AFolder", [](const fs::path& f) { return f.string(); }},
                      MissingCase{"FifoWithNoReader",
                                  [](const fs::path& f) {
                                    // A blocking open of a FIFO for writing waits until a reader
                                    // comes. This case would hang if the port opened its
                                    // destination that way.
                                    const fs::path fifo = f / "fifo";
                                    ::mkfifo(fifo.c_str(), 0600);
                                    return fifo.string();
                                  }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST_F(PrinterPortTest, MissingDeviceIsNotCreated) {
  // The process number keeps test runs going on at the same time from sharing a name.
  const std::string device = "/dev/league-test-no-such-printer-" + std::to_string(::getpid());
  FilePrinterPort port(device);
  const int error = raisedNumber([&] { port.send('A'); });
  // Noted and cleaned up before the checks. A process allowed to write in /dev would leave an
  // ordinary file there if the port opened the path with permission to create it.
  const bool created = fs::exists(device);
  if (created) fs::remove(device);
  EXPECT_EQ(error, kErrDeviceIo);
  EXPECT_FALSE(created);
}

// --- The setting --------------------------------------------------------------------------

// Runs make in `folder` as the working folder, then returns to the one before.
std::unique_ptr<PrinterPort> makeIn(const fs::path& folder, const char* setting) {
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process, so it is put back before the caller prints
  // anything. The port has to settle its path inside makePrinterPort.
  fs::current_path(folder);
  std::unique_ptr<PrinterPort> port = makePrinterPort(setting);
  fs::current_path(before);
  return port;
}

// A null setting stands for one that is not set; file is the name expected in the folder that was
// current when the port was made.
struct SettingCase {
  const char* name;
  const char* setting;
  const char* file;
};

class PrinterSettingTest : public PrinterPortTest,
                           public ::testing::WithParamInterface<SettingCase> {};

TEST_P(PrinterSettingTest, ChoosesAFileInTheWorkingFolderAtStartUp) {
  std::unique_ptr<PrinterPort> port = makeIn(folder_, GetParam().setting);
  // Guards the point of the test: with the process in another folder again, a port that resolved
  // "listing.txt" at the first byte would write it in the wrong place.
  ASSERT_NE(fs::current_path(), folder_);

  EXPECT_EQ(printJob(*port, "X\r\n"), 0);
  EXPECT_EQ(readFile(folder_ / GetParam().file), "X\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PrinterSettingTest,
    ::testing::Values(SettingCase{"Unset", nullptr, "PRINTER.TXT"},
                      SettingCase{"Empty", "", "PRINTER.TXT"},
                      SettingCase{"RelativePath", "listing.txt", "listing.txt"}),
    [](const ::testing::TestParamInfo<SettingCase>& info) { return info.param.name; });

TEST_F(PrinterPortTest, AbsolutePathSetting) {
  const fs::path path = folder_ / "abs.txt";
  std::unique_ptr<PrinterPort> port = makePrinterPort(path.c_str());
  EXPECT_EQ(printJob(*port, "Y"), 0);
  EXPECT_EQ(readFile(path), "Y");
}

// --- The default PRINTER.TXT ------------------------------------------------------------

// A run of bytes sent as the printer sends a held-back report: returns the error raised and
// how many bytes went out before it.
std::pair<int, std::size_t> sendRunOf(PrinterPort& port, std::string_view text) {
  // sendRun reports its progress through this variable, which outlives the raise. That is how the
  // count of a run that failed part-way can still be returned.
  std::size_t sent = 0;
  const int error = raisedNumber([&] {
    port.sendRun(reinterpret_cast<const unsigned char*>(text.data()), text.size(), sent);
  });
  return {error, sent};
}

struct DefaultPrinterCase {
  const char* name;
  // Puts something named PRINTER.TXT in the folder; returns the path that must stay untouched.
  std::function<fs::path(const fs::path& folder)> make;
};

class DefaultPrinterFileTest : public PrinterPortTest,
                               public ::testing::WithParamInterface<DefaultPrinterCase> {};

// PRINTER.TXT is appended to only when it is a plain file in the folder: a link is not
// followed, and a FIFO or a device is refused at once, never waited for.
TEST_P(DefaultPrinterFileTest, AnythingButAPlainFileIsNoPrinter) {
  const fs::path untouched = GetParam().make(folder_);
  // The type is asked first because reading a FIFO with no writer would block and a folder has no
  // text. For a target that does not exist yet, before is "", so a byte written through the link
  // shows up in the comparison at the end.
  const std::string before = fs::is_regular_file(untouched) ? readFile(untouched) : "";
  std::unique_ptr<PrinterPort> port = makeIn(folder_, nullptr);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(raisedNumber([&] { port->send('A'); }), kErrDeviceIo);
  // Follows the failed send with no abandonJob between them: the run has to be refused in the same
  // way, with no byte counted as sent.
  EXPECT_EQ(sendRunOf(*port, "REPORT\r\n"), std::make_pair(kErrDeviceIo, std::size_t{0}));
  EXPECT_EQ(raisedNumber([&] { port->abandonJob(); }), 0);
  EXPECT_LT(secondsSince(start), 2.0) << "refused at once";
  if (fs::is_regular_file(untouched)) {
    EXPECT_EQ(readFile(untouched), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DefaultPrinterFileTest,
    ::testing::Values(DefaultPrinterCase{"LinkToAFile",
                                         [](const fs::path& f) {
                                           writeFile(f / "elsewhere.txt", "KEEP\n");
                                           fs::create_symlink(f / "elsewhere.txt",
                                                              f / "PRINTER.TXT");
                                           return f / "elsewhere.txt";
                                         }},
                      DefaultPrinterCase{"LinkToNowhere",
                                         [](const fs::path& f) {
                                           // An open that follows links and may create files would
                                           // bring not-yet.txt into being.
                                           fs::create_symlink(f / "not-yet.txt", f / "PRINTER.TXT");
                                           return f / "not-yet.txt";
                                         }},
                      DefaultPrinterCase{"LinkToADevice",
                                         [](const fs::path& f) {
                                           // /dev/null accepts any byte, so following this link
                                           // would look like a successful print instead of an
                                           // error.
                                           fs::create_symlink("/dev/null", f / "PRINTER.TXT");
                                           return f / "PRINTER.TXT";
                                         }},
                      DefaultPrinterCase{"FifoWithNoReader",
                                         [](const fs::path& f) {
                                           ::mkfifo((f / "PRINTER.TXT").c_str(), 0600);
                                           return f / "PRINTER.TXT";
                                         }},
                      DefaultPrinterCase{"AFolder",
                                         [](const fs::path& f) {
                                           fs::create_directory(f / "PRINTER.TXT");
                                           return f / "PRINTER.TXT";
                                         }}),
    [](const ::testing::TestParamInfo<DefaultPrinterCase>& info) { return info.param.name; });

// A FIFO with a reader would open; it is refused all the same, and the reader gets nothing.
TEST_F(PrinterPortTest, DefaultPrinterFileThatIsAFifoWithAReaderIsNoPrinter) {
  const fs::path fifo = folder_ / "PRINTER.TXT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // With O_NONBLOCK the read end opens at once; without it the open would wait for a writer.
  // Having a reader in place means a non-blocking open for writing could succeed, so the refusal
  // has to come from the kind of file.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::unique_ptr<PrinterPort> port = makeIn(folder_, "");
  EXPECT_EQ(raisedNumber([&] { port->send('A'); }), kErrDeviceIo);
  char c;
  // read gives 0 when no writer has the FIFO open and -1 when one does but has written nothing.
  // Both mean that no byte arrived.
  EXPECT_LE(::read(reader, &c, 1), 0) << "the reader got a byte";
  ::close(reader);
}

// A path given in the setting may still be a link or a device: only the default is held to
// a plain file.
TEST_F(PrinterPortTest, ANamedPrinterMayBeALink) {
  writeFile(folder_ / "target.txt", "");
  // The byte has to be found in the target, which shows that the link was followed and not
  // replaced by a new file.
  fs::create_symlink(folder_ / "target.txt", folder_ / "link.txt");
  std::unique_ptr<PrinterPort> port = makePrinterPort((folder_ / "link.txt").c_str());
  EXPECT_EQ(printJob(*port, "Z"), 0);
  EXPECT_EQ(readFile(folder_ / "target.txt"), "Z");
}

// --- Runs of bytes -------------------------------------------------------------------------

TEST_F(PrinterPortTest, RunsAreAppendedInOrderAndOpenedOnTheFirst) {
  const fs::path path = folder_ / "out.txt";
  writeFile(path, "OLD\n");
  FilePrinterPort port(path.string());
  EXPECT_TRUE(port.takesRuns());
  // An empty run is no error and counts 0 bytes. The steps after it mix sendRun with send in one
  // job, so both have to write to the same open file in call order.
  EXPECT_EQ(sendRunOf(port, ""), std::make_pair(0, std::size_t{0}));
  EXPECT_EQ(sendRunOf(port, "AB\r\n"), std::make_pair(0, std::size_t{4}));
  port.send('C');
  EXPECT_EQ(sendRunOf(port, std::string(100000, 'D')), std::make_pair(0, std::size_t{100000}));
  port.endJob();
  EXPECT_EQ(readFile(path), "OLD\nAB\r\nC" + std::string(100000, 'D'));
}

// A device is still examined after every byte of a run: /dev/full takes none.
TEST_F(PrinterPortTest, RunToADeviceStopsAtTheFirstByteItRefuses) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FilePrinterPort port("/dev/full", kShortTimeoutMs);
  // /dev/full opens normally but fails writes with "no space left", so the error comes from the
  // write and the count stays at 0.
  EXPECT_EQ(sendRunOf(port, "ABC"), std::make_pair(kErrOutOfPaper, std::size_t{0}));
  port.abandonJob();
}

// A FIFO whose reader takes only part of a run: the bytes it took are counted as sent, the
// rest is a time-out.
TEST_F(PrinterPortTest, RunToAFifoThatStopsTakingCountsWhatWentOut) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  FilePrinterPort port(fifo.string(), kShortTimeoutMs);
  // Nothing reads during the call. The FIFO takes what fits, 64 KiB by default on Linux, out of
  // 2,097,152 bytes; then the port waits for room until its time-out. The count must lie strictly
  // between 0 and the full size.
  const auto [error, sent] = sendRunOf(port, std::string(kMoreThanABuffer, 'x'));
  EXPECT_EQ(error, kErrPrinterTimeout);
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, kMoreThanABuffer);
  std::string drained;
  char buffer[65536];
  // The reader does not block, so the loop ends with -1 once the FIFO is empty, though the port
  // still has it open. The total drained must equal the count exactly: a byte counted but not
  // written, or written but not counted, fails the test.
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) drained.append(buffer, n);
  EXPECT_EQ(drained.size(), sent);
  port.abandonJob();
  ::close(reader);
}

// --- Devices and FIFOs -----------------------------------------------------------------

TEST_F(PrinterPortTest, CharacterDeviceWithoutPrinterStatusTakesBytes) {
  FilePrinterPort port("/dev/null", kShortTimeoutMs);
  // A device that cannot report a printer status must not be taken for one in trouble: all 1000
  // bytes have to go through.
  EXPECT_EQ(sendUntilError(port, 1000), 0);
  EXPECT_EQ(raisedNumber([&] { port.endJob(); }), 0);
}

TEST_F(PrinterPortTest, DeviceThatHasNoRoomIsOutOfPaper) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FilePrinterPort port("/dev/full", kShortTimeoutMs);
  // The "no space left" of the write is reported as out of paper, not as the general device error.
  EXPECT_EQ(raisedNumber([&] { port.send('A'); }), kErrOutOfPaper);
  port.abandonJob();
}

TEST_F(PrinterPortTest, FifoWhoseReaderNeverReadsTimesOut) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  FilePrinterPort port(fifo.string(), kShortTimeoutMs);

  const auto start = std::chrono::steady_clock::now();
  // Single bytes are accepted until the FIFO is full; the next one waits for room and raises when
  // the time-out runs out.
  EXPECT_EQ(sendUntilError(port, kMoreThanABuffer), kErrPrinterTimeout);
  EXPECT_LT(secondsSince(start), 5.0);
  port.abandonJob();
  ::close(reader);
}

// Writing to a FIFO whose reader has gone fails with EPIPE and also raises SIGPIPE, whose default
// action ends the process. The test can finish only if that signal does not take effect.
TEST_F(PrinterPortTest, FifoWhoseReaderLeavesIsAnInputOutputError) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  FilePrinterPort port(fifo.string(), kShortTimeoutMs);
  // This byte has to go out while the reader is there, so that the port has the FIFO open. With
  // the reader gone first, the open itself would fail, which is what FifoWithNoReader covers.
  port.send('A');
  ::close(reader);

  // The write meets no reader: an error number, not the end of the program.
  EXPECT_EQ(raisedNumber([&] { port.send('B'); }), kErrDeviceIo);
  port.abandonJob();
}

TEST_F(PrinterPortTest, TerminalThatIsNotReadTimesOut) {
  // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process. The
  // other side can be opened only after grantpt and unlockpt.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
    GTEST_SKIP() << "no pseudo-terminals";
  // ptsname may return a static buffer, so the name is copied. Nothing reads from master
  // afterwards, so the terminal's buffer fills up and the port has to time out.
  const std::string slave = ::ptsname(master);
  FilePrinterPort port(slave, kShortTimeoutMs);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sendUntilError(port, kMoreThanABuffer), kErrPrinterTimeout);
  EXPECT_LT(secondsSince(start), 5.0);
  port.abandonJob();
  ::close(master);
}

struct StatusCase {
  int status;
  int error;
};

class PrinterStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PrinterStatusTest, StatusBitsGiveTheError) {
  EXPECT_EQ(printerStatusError(GetParam().status), GetParam().error)
      << "status 0x" << std::hex << GetParam().status;
}

// Three bits matter in these cases. 0x20 is paper out and wins over the rest: 0x20 alone also
// lacks 0x08, yet gives out of paper. Otherwise a clear 0x08 is a device error, as in 0x10 and
// 0x00. 0x10 is on line, and its absence alone is no error, as 0x08 shows. In 0xD8 the extra 0xC0
// changes nothing.
INSTANTIATE_TEST_SUITE_P(StatusBits, PrinterStatusTest,
                         ::testing::Values(StatusCase{0x18, 0},               // on line, no error
                                           StatusCase{0x08, 0},               // off line only
                                           StatusCase{0xD8, 0},               // other bits
                                           StatusCase{0x38, kErrOutOfPaper},  // paper out
                                           StatusCase{0x20, kErrOutOfPaper},  // paper out first
                                           StatusCase{0x10, kErrDeviceIo},    // error
                                           StatusCase{0x00, kErrDeviceIo}));

// --- A command -----------------------------------------------------------------------------

TEST_F(PrinterPortTest, CommandReceivesTheJob) {
  const fs::path out = folder_ / "out.txt";
  // The bar marks the setting as a command and is not part of it: a CommandPrinterPort built
  // directly is given its command without one.
  std::unique_ptr<PrinterPort> port = makePrinterPort(("|cat > " + quoted(out)).c_str());
  EXPECT_EQ(printJob(*port, "LINE 1\r\nLINE 2\r\n"), 0);
  EXPECT_EQ(readFile(out), "LINE 1\r\nLINE 2\r\n");
}

TEST_F(PrinterPortTest, CommandRunsOncePerJob) {
  const fs::path out = folder_ / "out.txt";
  // cat ends when the job closes the pipe, and then the mark is written, one for each run of the
  // command. A single command for both jobs would give "ABCD#". The file is read right after
  // printJob, so endJob has to wait for the command to finish.
  CommandPrinterPort port("cat >> " + quoted(out) + "; echo '#' >> " + quoted(out));
  EXPECT_EQ(printJob(port, "AB"), 0);
  EXPECT_EQ(printJob(port, "CD"), 0);
  EXPECT_EQ(readFile(out), "AB#\nCD#\n");
}

TEST_F(PrinterPortTest, JobWithNoBytesStartsNoCommand) {
  const fs::path out = folder_ / "started";
  CommandPrinterPort port("echo yes > " + quoted(out));
  EXPECT_EQ(raisedNumber([&] { port.endJob(); }), 0);
  port.abandonJob();
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(PrinterPortTest, CommandThatFailsAfterReadingEverythingIs57AtTheEnd) {
  // cat takes all the bytes, so no write can fail and the exit status 3 is the sole sign of
  // trouble. It is known only once the command has ended, hence at endJob. The second job shows
  // that this failure does not stick to the port.
  CommandPrinterPort port("cat > /dev/null; exit 3");
  EXPECT_EQ(raisedNumber([&] { sendText(port, "REPORT\r\n"); }), 0);
  EXPECT_EQ(raisedNumber([&] { port.endJob(); }), kErrDeviceIo);
  // The port is ready for the next report.
  EXPECT_EQ(raisedNumber([&] { sendText(port, "AGAIN"); }), 0);
  EXPECT_EQ(raisedNumber([&] { port.endJob(); }), kErrDeviceIo);
}

class FailingCommandTest : public PrinterPortTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingCommandTest, JobIsAnInputOutputError) {
  std::unique_ptr<PrinterPort> port = makePrinterPort(GetParam());
  // The error may come from a write that meets a closed pipe or from endJob, depending on how fast
  // the command ends; printJob returns the same number for both.
  EXPECT_EQ(printJob(*port, "REPORT\r\n"), kErrDeviceIo);
}

// An unknown command still starts a shell, which then exits with a failure status. The kill cases
// end the shell by a signal, so there is no exit status; the last one does so after reading the
// whole job, leaving the signal as the only evidence.
INSTANTIATE_TEST_SUITE_P(Commands, FailingCommandTest,
                         ::testing::Values("|exit 3", "|/nonexistent-command", "|kill -9 $$",
                                           "|cat > /dev/null; kill -9 $$"));

TEST_F(PrinterPortTest, CommandThatStopsReadingIs57NotTheEndOfTheProgram) {
  CommandPrinterPort port("exit 0");
  // The command succeeds with status 0, so the error has to come from the write that finds no
  // reader. So many bytes are offered that the pipe cannot hold them all before the shell has
  // gone.
  EXPECT_EQ(sendUntilError(port, kMoreThanABuffer), kErrDeviceIo);
  EXPECT_EQ(raisedNumber([&] { port.abandonJob(); }), 0);
}

// A command that ends before it has read its whole job, at once or part-way, with a short job
// or one longer than a pipe holds: the report did not reach the printer, so it is 57, never
// a job taken as done.
struct EarlyExitCase {
  // A job of 3000 bytes fits in a pipe of the usual 64 KiB, so its writes can all succeed; one of
  // 300000 does not fit, so writing has to go on while the command runs or after it has ended.
  const char* name;
  const char* command;
  std::size_t jobSize;
};

class CommandThatEndsEarlyTest : public PrinterPortTest,
                                 public ::testing::WithParamInterface<EarlyExitCase> {};

TEST_P(CommandThatEndsEarlyTest, IsNoPrinter) {
  CommandPrinterPort port(GetParam().command);
  const std::string job(GetParam().jobSize, 'x');
  // Both passes use the same port, so the failure of the first also has to leave it ready for a
  // new job.
  for (bool inRuns : {false, true}) {
    SCOPED_TRACE(inRuns ? "sent in runs" : "sent byte by byte");
    const auto start = std::chrono::steady_clock::now();
    int error = raisedNumber([&] {
      if (inRuns) {
        std::size_t sent = 0;
        port.sendRun(reinterpret_cast<const unsigned char*>(job.data()), job.size(), sent);
      } else {
        sendText(port, job);
      }
    });
    // Whether sending or endJob notices the early exit depends on timing, and both are accepted.
    // abandonJob is called just for a sending error, since endJob has already closed the job
    // otherwise.
    if (error == 0) {
      error = raisedNumber([&] { port.endJob(); });
    } else {
      EXPECT_EQ(raisedNumber([&] { port.abandonJob(); }), 0);
    }
    EXPECT_EQ(error, kErrDeviceIo);
    EXPECT_LT(secondsSince(start), 4.0) << "not a time-out";
  }
}

// true, sleep and head end with status 0, so the exit status alone would pass these jobs as
// printed. In Reads50LaterShortJob, for example, all 3000 bytes are written without error and head
// takes 50 of them; the port has to notice that the rest was left unread.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandThatEndsEarlyTest,
    ::testing::Values(
        EarlyExitCase{"TrueShortJob", "true", 3000}, EarlyExitCase{"TrueLongJob", "true", 300000},
        EarlyExitCase{"Head50ShortJob", "head -c 50 > /dev/null", 3000},
        EarlyExitCase{"Head50LongJob", "head -c 50 > /dev/null", 300000},
        EarlyExitCase{"ReadsALineShortJob", "read line", 3000},
        // The whole job is in the pipe before the command ends or reads: no
        // write ever meets a closed pipe.
        EarlyExitCase{"EndsLaterShortJob", "sleep 0.3", 3000},
        EarlyExitCase{"Reads50LaterShortJob", "sleep 0.3; head -c 50 > /dev/null", 3000},
        EarlyExitCase{"Reads50LaterLongJob", "sleep 0.3; head -c 50 > /dev/null", 300000}),
    [](const ::testing::TestParamInfo<EarlyExitCase>& info) { return info.param.name; });

TEST_F(PrinterPortTest, CommandReceivesALongJobSentInRuns) {
  const fs::path out = folder_ / "out.txt";
  CommandPrinterPort port("cat > " + quoted(out));
  std::string job;
  // The numbered lines come to 228,890 bytes, more than a usual pipe holds, so the run has to go
  // out in pieces as cat reads. Because the lines differ, a piece lost, repeated or out of order
  // shows in the comparison.
  for (int i = 0; i < 20000; ++i) job += "LINE " + std::to_string(i) + "\r\n";
  std::size_t sent = 0;
  EXPECT_EQ(raisedNumber([&] {
              port.sendRun(reinterpret_cast<const unsigned char*>(job.data()), job.size(), sent);
            }),
            0);
  EXPECT_EQ(sent, job.size());
  EXPECT_EQ(raisedNumber([&] { port.endJob(); }), 0);
  EXPECT_EQ(readFile(out), job);
}

TEST_F(PrinterPortTest, CommandThatNeverReadsTimesOutAndIsStopped) {
  // The command would live for 30 seconds. A total under 10 shows that neither the full pipe nor
  // abandonJob waits for it to end by itself.
  CommandPrinterPort port("sleep 30", kShortTimeoutMs);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sendUntilError(port, kMoreThanABuffer), kErrPrinterTimeout);
  EXPECT_EQ(raisedNumber([&] { port.abandonJob(); }), 0);
  EXPECT_LT(secondsSince(start), 10.0);
}

TEST_F(PrinterPortTest, CommandThatDoesNotFinishTimesOutAndIsStopped) {
  const fs::path out = folder_ / "after";
  // cat takes the whole job, so sending succeeds and the time-out has to come from endJob, waiting
  // for a command that is still asleep.
  CommandPrinterPort port("cat > /dev/null; sleep 30; echo late > " + quoted(out), kShortTimeoutMs);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(printJob(port, "REPORT"), kErrPrinterTimeout);
  EXPECT_LT(secondsSince(start), 10.0);
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(PrinterPortTest, AbandonedCommandJobRaisesNothing) {
  const fs::path out = folder_ / "out.txt";
  CommandPrinterPort port("cat > " + quoted(out) + "; exit 3");
  sendText(port, "HALF");
  // The exit status 3 is not reported for an abandoned job, and a second call with no job open
  // does nothing harmful. What was sent still reaches the command, and the file is complete when
  // abandonJob returns.
  EXPECT_EQ(raisedNumber([&] { port.abandonJob(); }), 0);
  EXPECT_EQ(raisedNumber([&] { port.abandonJob(); }), 0);
  EXPECT_EQ(readFile(out), "HALF");
}

TEST_F(PrinterPortTest, CommandDoesNotInheritAnOpenPrinterFile) {
  const fs::path file = folder_ / "held-open.txt";
  const fs::path listing = folder_ / "fds.txt";
  FilePrinterPort held(file.string());
  // The file is opened by the first byte, so without this send there would be no descriptor for
  // the command to inherit.
  held.send('A');

  // The command reads its whole job first: one that exits before the job is written would
  // rightly fail it.
  CommandPrinterPort port("cat > /dev/null; ls -l /proc/$$/fd > " + quoted(listing));
  EXPECT_EQ(printJob(port, "X"), 0);
  held.endJob();

  const std::string fds = readFile(listing);
  // An empty listing would pass the next check without proving anything. In the listing an open
  // file appears as a link to its path, so an inherited descriptor would show the name.
  EXPECT_NE(fds, "");
  EXPECT_EQ(fds.find("held-open.txt"), std::string::npos) << fds;
}

}  // namespace
}  // namespace league
