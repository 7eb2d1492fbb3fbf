// quaerix_consumer <database file>: writes a small table of parts into the file, puts a
// filter panel on a form (headless widget set), restricts one field and searches. Prints
// the statement and the part numbers found; the exit code is 0 when exactly the expected
// parts came back.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "dao/DatabaseBuilder.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Forms.h"

namespace {

void WriteDatabase(const std::string& path) {
  dao::TDatabaseBuilder builder(path);
  builder.Execute("CREATE TABLE parts (PartNo FLOAT, Description TEXT(30))");
  builder.Execute(
      "INSERT INTO parts VALUES (1, 'Hex Bolt'), (2, 'Brass Nut'), (3, 'Hex Nut'), (4, NULL)");
  builder.Commit();
}

std::vector<int> Search(const std::string& path, std::string& statement) {
  vcl::TForm form(nullptr);
  auto* database = new dao::TDAODatabase(&form);
  database->SetDatabaseName(path);
  auto* query = new dao::TDAOQuery(&form);
  query->SetDatabase(database);
  auto* panel = new quaerix::TQuaerix(&form);
  panel->SetParent(&form);
  panel->OnPrepare = [&](vcl::TObject*, const std::string& SQL, const std::string&) {
    statement = SQL;
  };

  database->SetConnected(true);
  panel->SetQuery(query);
  panel->SetTableName("parts");
  // The query's fields are the filter fields' dataset fields, so the result holds these two.
  panel->QuaerixFields()->AddField(db::TFieldKind::fkData, "PartNo", db::TFieldType::ftFloat, 0,
                                   false);
  quaerix::TQuaerixField* description = panel->QuaerixFields()->AddField(
      db::TFieldKind::fkData, "Description", db::TFieldType::ftString, 30, false);
  description->SetSearcheable(true);
  description->SetTypeSearch(quaerix::TTypeSearch::tsStartingWith);
  panel->Open();
  description->SetValue1(vcl::Variant("Hex"));
  panel->Search();

  std::vector<int> found;
  for (query->First(); !query->Eof(); query->Next())
    found.push_back(query->FieldByName("PartNo")->AsInteger());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quaerix_consumer <database file>\n";
    return 2;
  }
  try {
    WriteDatabase(argv[1]);
    std::string statement;
    const std::vector<int> found = Search(argv[1], statement);
    std::cout << statement << "\n";
    for (int no : found) std::cout << no << "\n";
    return found == std::vector<int>{1, 3} ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "quaerix_consumer: " << e.what() << "\n";
    return 1;
  }
}
