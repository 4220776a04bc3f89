/*
 * Checks the error screens, one parameterised case for each error number, on the console and key
 * script that DialogueTest provides. A case sets the colours and queues its key, shows the screen
 * for its number, then compares the whole screen: the expected rows from row 10 down, and blank
 * rows above and below them. The key has to be queued before the call, because the screen reads it
 * before it returns.
 */
#include "app/error_screen.h"

#include "support/dialogue.h"

namespace league::testing {
namespace {

struct ErrorScreenCase {
  int number;
  std::vector<std::string> rows;  // rows 10 onwards, trailing blanks kept
};

class ErrorScreens : public DialogueTest, public ::testing::WithParamInterface<ErrorScreenCase> {};

TEST_P(ErrorScreens, ShowTheirTextsAndWaitForOneKey) {
  console.setColours(kYellow, kBlue);
  keys.type("~F");
  showErrorScreen(console, GetParam().number);
  // A key left over would mean that the screen returned without waiting.
  EXPECT_TRUE(keys.empty());
  const auto& rows = GetParam().rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int r = 10 + static_cast<int>(i);
    EXPECT_EQ(text(r, 1, static_cast<int>(rows[i].size())), rows[i]) << "row " << r;
    // Nothing may follow the expected text. A row of 29 characters ending in one blank has its
    // last non-blank at index 27, so 28 is expected. For the empty row of number 57 the search
    // gives npos, and npos + 1 wraps to 0.
    EXPECT_EQ(row(r).size(), rows[i].find_last_not_of(' ') + 1) << "row " << r;
  }
  for (int r = 1; r < 10; ++r) EXPECT_EQ(row(r), "") << r;
  for (int r = 10 + static_cast<int>(rows.size()); r <= kRows; ++r) EXPECT_EQ(row(r), "") << r;
  // The blank area must carry the colours set before the call.
  EXPECT_EQ(cell(1, 1), (Cell{' ', kYellow, kBlue}));
}

const std::string kPress = "         PRESS ANY KEY TO CONTINUE";

// The last three cases share one text and differ only in the number on their first row. Google
// Test names the cases by position, so inserting one renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ErrorScreens,
    ::testing::Values(
        ErrorScreenCase{
            53,
            {"         THERE ARE NO FILES", "         PLEASE USE OPTION 1 IN MAIN MENU", kPress}},
        ErrorScreenCase{
            24,
            {"         CHECK TO SEE IF THE ", "         PRINTER IS ON OR OUT OF PAPER", kPress}},
        ErrorScreenCase{25,
                        {"         CHECK TO SEE IF THE ", "         PRINTER IS OFF OR OUT OF PAPER",
                         "OR CHECK TO SEE IF THE PRINTER CABLE IS OK", kPress}},
        ErrorScreenCase{
            27,
            {"         CHECK TO SEE IF THE ", "         PRINTER IS OFF OR OUT OF PAPER", kPress}},
        ErrorScreenCase{61,
                        {"         DISK IS, FULL YOU ", "         NEED TO COPY THE FILES TO ",
                         " ANOTHER FREE DISK, USE ONE THAT HAS",
                         "NO OTHER FILES ON IT TO PREVENT THIS PROBLEM", kPress}},
        ErrorScreenCase{57,
                        {"         THERE IS NO PRINTER ", "         YOU NEED TO EITHER HOOK   ",
                         " ONE UP OR FORGET ABOUT PRINTING ", "", kPress}},
        ErrorScreenCase{70,
                        {"         DISK IS WRITE PROTECTED", "         YOU NEED TO EITHER REMOVE ",
                         " THE WRITE PROTECT STICKER OR USE A ",
                         "DIFFERENT DISK TO PREVENT THIS PROBLEM", kPress}},
        ErrorScreenCase{71,
                        {"         DISK DOOR IS OPEN  ", "         YOU NEED TO EITHER CLOSE ",
                         " THE DOOR OR NOT TRY TO WRITE TO  ",
                         "         THE DISK TO PREVENT THIS PROBLEM", kPress}},
        ErrorScreenCase{62,
                        {"              ERROR NUMBER IS : 62 ", "AN ERROR HAS OCCURED",
                         "PLEASE CHECK WHAT YOU DID AND TRY NOT TO REPEAT IT", kPress}},
        ErrorScreenCase{6,
                        {"              ERROR NUMBER IS : 6 ", "AN ERROR HAS OCCURED",
                         "PLEASE CHECK WHAT YOU DID AND TRY NOT TO REPEAT IT", kPress}},
        ErrorScreenCase{128,
                        {"              ERROR NUMBER IS : 128 ", "AN ERROR HAS OCCURED",
                         "PLEASE CHECK WHAT YOU DID AND TRY NOT TO REPEAT IT", kPress}}));

}  // namespace
}  // namespace league::testing
