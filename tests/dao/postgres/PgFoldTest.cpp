// Where the server's letter folding (lower() of its UTF-8 locale, which ILIKE uses too)
// differs from the SQLite engine's Jet matcher: a few Greek, Turkish and German letters.
// Each case is matched both ways, so that a change on either side shows.
#include <gtest/gtest.h>

#include "PgFixture.h"
#include "dao/JetLike.h"

namespace {

using vcl::Variant;

struct TFold {
  const char* what;
  const char* text;
  const char* pattern;
  bool jet;     // the SQLite engine's LIKE
  bool server;  // the PostgreSQL engine's LIKE
};

TEST(PgFold, LettersFoldedOnlyByTheServerOrOnlyByJet) {
  const std::vector<TFold> cases = {
      // Both fold the plain Greek capitals, and neither takes the final sigma for sigma.
      {"Greek capital sigma", "\xCE\xA3", "\xCF\x83", true, true},
      {"Greek final sigma", "\xCF\x82", "\xCF\x83", false, false},
      // Capitals with tonos lie outside Jet's Greek block.
      {"Greek alpha with tonos", "\xCE\x86", "\xCE\xAC", false, true},
      {"Greek omega with tonos", "\xCE\x8F", "\xCF\x8E", false, true},
      // Turkish dotted capital I: the server folds it to i, Jet's pairs of Latin
      // Extended-A to the dotless i.
      {"Turkish dotted I to i", "\xC4\xB0", "i", false, true},
      {"Turkish dotted I to dotless i", "\xC4\xB0", "\xC4\xB1", true, false},
      // The German capital sharp s is beyond Jet's blocks; neither makes ss of it.
      {"German capital sharp s", "\xE1\xBA\x9E", "\xC3\x9F", false, true},
      {"German sharp s and ss", "\xC3\x9F", "ss", false, false},
      // Latin-1 as both fold it.
      {"Latin-1 A umlaut", "\xC3\x84pfel", "\xC3\xA4PFEL", true, true},
  };
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE t (s varchar(20))");
  auto insert = pg.Prepare("INSERT INTO t (s) VALUES ( S1)");
  auto clear = pg.Prepare("DELETE FROM t");
  auto like = pg.Prepare("SELECT count(*) FROM t WHERE s LIKE  P1");
  for (const TFold& c : cases) {
    EXPECT_EQ(dao::jet::LikeMatch(c.pattern, c.text), c.jet) << c.what;
    clear->Start(false);
    insert->Bind(1, Variant(c.text), db::TFieldType::ftString);
    insert->Start(false);
    EXPECT_EQ(pg.Column0(*like, {Variant(c.pattern)}), std::vector<std::string>{c.server ? "1" : "0"})
        << c.what;
  }
}

// Comparisons fold every letter the server folds; the SQLite engine's comparisons fold
// ASCII letters only (NOCASE).
TEST(PgFold, ComparisonsFoldLettersBeyondAscii) {
  pgtest::TPgSample pg(sampledb::TOptions{}, false);
  pg.conn->Execute("CREATE TABLE t (s varchar(20)); INSERT INTO t VALUES ('\xC3\x84pfel')");
  auto q = pg.Prepare("SELECT count(*) FROM t WHERE s =  S1");
  EXPECT_EQ(pg.Column0(*q, {Variant("\xC3\xA4PFEL")}), std::vector<std::string>{"1"});
}

}  // namespace
