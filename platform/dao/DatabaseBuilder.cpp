/*
 * Hands the calls below to one target, picked once in the constructor by the form of the name, so
 * the same calls fill a file or a server.
 */
#include "dao/DatabaseBuilder.h"

#include "dao/DatabaseEngine.h"
#include "db/DBError.h"
#ifdef QUAERIX_WITH_POSTGRESQL
#include "dao/postgres/PgEngine.h"
#endif

namespace dao {

TDatabaseBuilder::TDatabaseBuilder(std::string name) {
  // In a build without PostgreSQL a server's name throws, rather than being taken for a file path.
  if (engine::IsServerName(name)) {
#ifdef QUAERIX_WITH_POSTGRESQL
    target_ = postgres::NewBuildTarget(name);
#else
    throw db::EDatabaseError(vcl::Text(txt::dao::NoPostgreSQL));
#endif
    return;
  }
  // Set in the body because file_ is declared after target_: in an initializer list, its null
  // default would run later and wipe the pointer stored here.
  target_ = NewFileTarget(std::move(name), file_);
}

TDatabaseBuilder::~TDatabaseBuilder() = default;

void TDatabaseBuilder::Execute(const std::string& Sql) {
  target_->Execute(Sql);
}

void TDatabaseBuilder::CreateTable(const std::string& Table,
                                   const std::vector<TBuildColumn>& Columns) {
  target_->CreateTable(Table, Columns);
}

void TDatabaseBuilder::CreateIndex(const std::string& Name, const std::string& Table,
                                   const std::vector<std::string>& Columns, bool Unique) {
  target_->CreateIndex(Name, Table, Columns, Unique);
}

std::unique_ptr<TRowWriter> TDatabaseBuilder::Insert(const std::string& Table,
                                                     const std::vector<std::string>& Columns) {
  return target_->Insert(Table, Columns);
}

void TDatabaseBuilder::Commit() {
  target_->Commit();
}

}  // namespace dao
