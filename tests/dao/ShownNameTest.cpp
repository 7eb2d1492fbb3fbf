// A database's name as a message shows it: a server's connection string never with its
// password, a file's path as it is.
#include <gtest/gtest.h>

#include "dao/ShownName.h"

namespace {

TEST(ShownDatabaseName, LeavesOutEveryPasswordAndKeepsTheRest) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"host=db.example.org dbname=parts user=anna password=s3cret",
       "host=db.example.org dbname=parts user=anna"},
      {"password=s3cret host=db", "host=db"},
      {"  host = db   PASSWORD = 's3 cr\\'et' port=5433 ", "host=db port=5433"},
      {"host=db sslpassword=keypass sslmode=require", "host=db sslmode=require"},
      {"dbname='my parts' password=a\\ b user=anna", "dbname='my parts' user=anna"},
      {"postgresql://anna:s3cret@db.example.org:5432/parts?sslmode=require&password=x",
       "postgresql://anna@db.example.org:5432/parts?sslmode=require"},
      {"postgres://anna:p@ss@db/parts", "postgres://anna@db/parts"},
      {"postgresql://db/parts?password=x", "postgresql://db/parts"},
      {"postgresql://anna@db/parts", "postgresql://anna@db/parts"},
      // Not readable as a list of keywords: nothing of it is shown.
      {"host=db password='s3cret", "(connection string)"},
      {"host=db s3cret", "(connection string)"},
      // A file is shown as it is, whatever it is called.
      {"/srv/data/PROVA.MDB", "/srv/data/PROVA.MDB"},
      {"password.mdb", "password.mdb"},
  };
  for (const auto& c : cases) EXPECT_EQ(dao::ShownDatabaseName(c.name), c.shown) << c.name;
}

}  // namespace
