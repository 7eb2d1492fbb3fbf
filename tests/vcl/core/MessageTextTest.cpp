// A message box keeps a quoted value and a tag whole: inside one, the blanks become
// no-break spaces and the signs are joined to their neighbours; nothing else changes.
#include <gtest/gtest.h>

#include <string>

#include "vcl/MessageText.h"

namespace {

// The expected texts below write a no-break space as "~" and a word joiner as "|".
std::string Shown(const std::string& written) {
  std::string out;
  for (const char c : written) {
    if (c == '~')
      out += "\xC2\xA0";
    else if (c == '|')
      out += "\xE2\x81\xA0";
    else
      out += c;
  }
  return out;
}

TEST(KeepQuotedTogetherTest, JoinsQuotedValuesAndTagsOnly) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"f.txt non è un file di filtri: non comincia con <?XML version = \"1.0\"?>",
       "f.txt non è un file di filtri: non comincia con <|?|XML~version~|=|~\"1|.|0\"|?|>"},
      {"Part.No: 'a b c' is not a number", "Part.No: 'a~b~c' is not a number"},
      {"near \"FROM x\": syntax error", "near \"FROM~x\": syntax error"},
      {"'è già' e 'così sia'", "'è~già' e 'così~sia'"},
      // An apostrophe inside a word opens and closes nothing; a quote after one still opens.
      {"non è possibile leggere l'elenco dei valori: Campo 'No Such' non trovato",
       "non è possibile leggere l'elenco dei valori: Campo 'No~Such' non trovato"},
      {"dell'anno e dell'ora", "dell'anno e dell'ora"},
      {"'12 99' non è un'ora valida", "'12~99' non è un'ora valida"},
      {"'l'ora x'", "'l'ora~x'"},
      {"file '/tmp/a b/c.txt' absent", "file '|/|tmp|/|a~b|/|c|.|txt' absent"},
      // A "<" with a blank after it is a comparison; a lone quote closes nothing.
      {"Qty < 5 and Price > 3", "Qty < 5 and Price > 3"},
      {"5\" of 'snow and ice", "5\" of 'snow and ice"},
      // Cut short by a line break or too long for one line: left as it is.
      {"'one\ntwo'", "'one\ntwo'"},
      {"'" + std::string(79, 'x') + " y'", "'" + std::string(79, 'x') + " y'"},
      {"no quotes at all", "no quotes at all"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vcl::KeepQuotedTogether(c.message), Shown(c.shown)) << c.message;
}

TEST(KeepQuotedTogetherTest, TheLimitCountsCharactersNotBytes) {
  // Ten characters, twenty bytes: within a limit of ten characters.
  const std::string piece = "'àà àà àà'";
  EXPECT_EQ(vcl::KeepQuotedTogether(piece, 10), Shown("'àà~àà~àà'"));
  EXPECT_EQ(vcl::KeepQuotedTogether(piece, 9), piece);
}

}  // namespace
