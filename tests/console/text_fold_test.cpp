// Accented letters folded to plain ones, and typed into a text answer: ACUÑA is stored ACUNA.
#include "console/text_fold.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/scripted_keys.h"

namespace league {
namespace {

TEST(TextFold, EveryLetterOfLatin1AndLatinExtendedAFoldsToPlainLetters) {
  for (char32_t c = 0xC0; c <= 0x17F; ++c) {
    const std::optional<std::string_view> letters = foldedLetter(c);
    if (c == 0xD7 || c == 0xF7) {  // × and ÷ are no letters
      EXPECT_FALSE(letters) << static_cast<unsigned>(c);
      continue;
    }
    ASSERT_TRUE(letters) << static_cast<unsigned>(c);
    ASSERT_FALSE(letters->empty());
    for (char l : *letters)
      EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(l))) << static_cast<unsigned>(c);
  }
  EXPECT_FALSE(foldedLetter(0xBF));  // ¿
  EXPECT_FALSE(foldedLetter(0x180));
}

TEST(TextFold, NamesAsBoxScoresWriteThem) {
  struct Case {
    const char* written;
    const char* folded;
  };
  const Case cases[] = {
      {"Ronald Acu\xC3\xB1"
       "a Jr.",
       "Ronald Acuna Jr."},
      {"ACU\xC3\x91"
       "A",
       "ACUNA"},
      {"Jos\xC3\xA9 Ram\xC3\xADrez", "Jose Ramirez"},
      {"Mauricio Dub\xC3\xB3n", "Mauricio Dubon"},
      {"J\xC3\xBCrgen M\xC3\xBCller", "Jurgen Muller"},
      {"Stra\xC3\x9F"
       "e",
       "Strasse"},
      {"\xC5\x81ukasz \xC5\x9Awi\xC4\x85tek", "Lukasz Swiatek"},
      {"\xC5\x92uvre \xC3\x86sir", "OEuvre AEsir"},
      {"Y\xC4\xB1ld\xC4\xB1z", "Yildiz"},
      {"plain ASCII, kept", "plain ASCII, kept"},
      {"5 \xE2\x82\xAC and \xC3\x97", "5 \xE2\x82\xAC and \xC3\x97"},  // € and × are kept
      {"a lone \xC3", "a lone \xC3"},
  };
  for (const Case& c : cases) EXPECT_EQ(foldedText(c.written), c.folded) << c.written;
}

struct TypedAnswer : ::testing::Test {
  testing::ScriptedKeys keys;
  NoDisplay display;
  Console con{keys, display};
};

TEST_F(TypedAnswer, AnAccentedLetterIsStoredAsItsPlainLetter) {
  keys.type(
      "ACU\xC3\x91"
      "A\r");
  con.moveCursor(1, 1);
  EXPECT_EQ(con.askText("NAME", kFieldQuestion), "ACUNA");
  EXPECT_EQ(con.screen().text(1, 5, 5), "ACUNA");
  // Backspace takes back the folded letter like any other; \xC3\x86 folds to two.
  keys.type("PE\xC3\xB1\bNA G\xC3\x96TZ \xC3\x86SIR\r");
  EXPECT_EQ(con.askText("NAME", kFieldQuestion), "PENA GOTZ AESIR");
}

TEST_F(TypedAnswer, ACharacterThatIsNoLetterGivesNothing) {
  // The euro sign (three bytes), a lone lead byte before a letter, a lone continuation byte.
  keys.type("5\xE2\x82\xAC X\xC3Y\x91Z\r");
  EXPECT_EQ(con.askText("WHAT", kFieldQuestion), "5 XYZ");
}

}  // namespace
}  // namespace league
