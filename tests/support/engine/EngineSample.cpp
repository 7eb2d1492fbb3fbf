/*
 * Lets the same test run on SQLite or PostgreSQL. A TDatabasePlace settles where the database
 * lives, a temporary file or a server schema, and its name goes both to the builder that fills it
 * and to the connection that queries it. TEngineSample and TEngineTables keep the order place,
 * fill, Connect.
 */
#include "EngineSample.h"

#include "TestDb.h"
#include "dao/DatabaseBuilder.h"
#include "vcl/SysUtils.h"
#ifdef QUAERIX_TEST_POSTGRESQL
#include "PgTestServer.h"
#endif

namespace enginetest {

std::string EngineName(TEngine Engine) {
  return Engine == TEngine::SQLite ? "SQLite" : "PostgreSQL";
}

std::vector<TEngine> Engines() {
#ifdef QUAERIX_TEST_POSTGRESQL
  return {TEngine::SQLite, TEngine::PostgreSQL};
#else
  // Without PostgreSQL compiled in it is not listed, so tests looping over this list don't reach
  // the throw in TDatabasePlace.
  return {TEngine::SQLite};
#endif
}

#ifdef QUAERIX_TEST_POSTGRESQL
struct TDatabasePlace::TServerSchema {
  pgtest::TTempSchema schema;
};
#else
struct TDatabasePlace::TServerSchema {};
#endif

TDatabasePlace::TDatabasePlace(TEngine Engine) : engine_(Engine) {
  if (Engine == TEngine::SQLite) {
    dir_ = std::make_unique<testdb::TTempDir>();
    name_ = dir_->File("PROVA.MDB");
    return;
  }
#ifdef QUAERIX_TEST_POSTGRESQL
  schema_ = std::make_unique<TServerSchema>();
  name_ = schema_->schema.ConnectionString();
#else
  throw std::logic_error("this build has no PostgreSQL engine");
#endif
}

// Defaulted here, where TServerSchema is a complete type, as destroying schema_ needs its full
// definition.
TDatabasePlace::~TDatabasePlace() = default;

void MakeDatabase(const TDatabasePlace& Place, const std::vector<std::string>& Statements) {
  dao::TDatabaseBuilder b(Place.Name());
  for (const std::string& s : Statements) b.Execute(s);
  b.Commit();
}

void MakeDatabase(const TDatabasePlace& Place,
                  const std::function<void(dao::TDatabaseBuilder&)>& Fill) {
  dao::TDatabaseBuilder b(Place.Name());
  Fill(b);
  b.Commit();
}

TEngineDb::TEngineDb(TEngine Engine) : place(Engine) {
  vcl::FormatSettings().DecimalSeparator = '.';
}

void TEngineDb::Connect() {
  db.SetConnected(false);
  db.SetDatabaseName(place.Name());
  db.SetConnected(true);
}

// The query comes back unopened and refers to db, so it must not outlive this object.
std::unique_ptr<dao::TDAOQuery> TEngineDb::Query(const std::string& Sql) {
  auto q = std::make_unique<dao::TDAOQuery>(nullptr);
  q->SetDatabase(&db);
  q->SQL().SetText(Sql);
  return q;
}

std::int64_t TEngineDb::Count(const std::string& Sql) {
  auto q = Query(Sql);
  q->Open();
  // Takes the first column of the row the query opens on, as for SELECT COUNT(*).
  return q->Fields()[0]->AsInteger();
}

void TEngineDb::Exec(const std::string& Sql) {
  Query(Sql)->ExecSQL();
}

TEngineSample::TEngineSample(TEngine Engine, const sampledb::TOptions& Options)
    : TEngineDb(Engine) {
  sampledb::Build(place.Name(), Options);
  Connect();
}

TEngineTables::TEngineTables(TEngine Engine, const std::vector<std::string>& Statements)
    : TEngineDb(Engine) {
  // The base constructor has already set up place, so the tables can be committed before the
  // connection opens.
  MakeDatabase(place, Statements);
  Connect();
}

TEngineTables::TEngineTables(TEngine Engine,
                             const std::function<void(dao::TDatabaseBuilder&)>& Fill)
    : TEngineDb(Engine) {
  MakeDatabase(place, Fill);
  Connect();
}

}  // namespace enginetest
