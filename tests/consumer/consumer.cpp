// quaerix_consumer <database file>: a program built against the installed package, the way
// an application is. It writes a small table of parts into the file, shows a filter panel
// and a grid on a form of the Qt widget set, restricts one field and searches; it catches
// the library's own errors by their types and finds its components by theirs. Prints what
// it checked; the exit code is 0 when every check held.
#include <Quaerix/Version.h>
#include <Quaerix/dao/DAODatabase.h>
#include <Quaerix/dao/DAOQuery.h>
#include <Quaerix/dao/DatabaseBuilder.h>
#include <Quaerix/db/DBError.h>
#include <Quaerix/db/DBGrid.h>
#include <Quaerix/db/DataSource.h>
#include <Quaerix/db/Field.h>
#include <Quaerix/db/qt/QtDBGrid.h>
#include <Quaerix/filter/QuaerixFields.h>
#include <Quaerix/panel/Quaerix.h>
#include <Quaerix/vcl/Forms.h>
#include <Quaerix/vcl/qt/QtWidgetSet.h>

#include <QWidget>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::cout << (ok ? "ok: " : "FAILED: ") << what << "\n";
  if (!ok) ++failures;
}

void WriteDatabase(const std::string& path) {
  dao::TDatabaseBuilder builder(path);
  builder.Execute("CREATE TABLE parts (PartNo FLOAT, Description TEXT(30))");
  builder.Execute(
      "INSERT INTO parts VALUES (1, 'Hex Bolt'), (2, 'Brass Nut'), (3, 'Hex Nut'), (4, NULL)");
  builder.Commit();
}

void SearchOnAForm(const std::string& path) {
  vcl::TForm form(nullptr);
  auto* database = new dao::TDAODatabase(&form);
  database->SetDatabaseName(path);
  auto* query = new dao::TDAOQuery(&form);
  query->SetDatabase(database);
  auto* source = new db::TDataSource(&form);
  source->SetDataSet(query);
  auto* grid = new db::TDBGrid(&form);
  grid->SetParent(&form);
  grid->SetDataSource(source);
  auto* panel = new quaerix::TQuaerix(&form);
  panel->SetParent(&form);
  std::string statement;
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
  form.Show();
  description->SetValue1(vcl::Variant("Hex"));
  panel->Search();

  std::vector<int> found;
  for (query->First(); !query->Eof(); query->Next())
    found.push_back(query->FieldByName("PartNo")->AsInteger());
  std::cout << statement << "\n";
  Check(found == std::vector<int>{1, 3}, "the search found parts 1 and 3");

  QWidget* panelWidget = vcl::qt::NativeWidget(panel);
  Check(panelWidget != nullptr && panelWidget->isVisible(), "the panel shows as a Qt widget");
  QWidget* gridWidget = vcl::qt::NativeWidget(grid);
  Check(gridWidget != nullptr && gridWidget->isVisible(), "the grid shows as a Qt widget");

  // Run-time types made in the libraries, asked for in the program.
  int queries = 0;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (dynamic_cast<db::TDataSet*>(form.Components(i)) != nullptr) ++queries;
  Check(queries == 1, "one component of the form is a dataset");
}

void ErrorsByType(const std::string& path) {
  vcl::TForm form(nullptr);
  auto* database = new dao::TDAODatabase(&form);
  database->SetDatabaseName(path + ".missing");
  bool caught = false;
  try {
    database->SetConnected(true);
  } catch (const db::EDatabaseError& e) {
    caught = true;
    std::cout << "EDatabaseError: " << e.Message() << "\n";
  }
  Check(caught, "opening a missing file throws db::EDatabaseError");

  caught = false;
  try {
    static_cast<void>(vcl::Variant("twelve").ToInt64());
  } catch (const vcl::EConvertError&) {
    caught = true;
  } catch (const vcl::Exception&) {
  }
  Check(caught, "a bad conversion throws vcl::EConvertError");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quaerix_consumer <database file>\n";
    return 2;
  }
  Check(std::string(QUAERIX_VERSION_STRING) == QUAERIX_EXPECTED_VERSION,
        std::string("the version header says ") + QUAERIX_VERSION_STRING);
  vcl::qt::StartQtWidgetSet(argc, argv);
  db::qt::RegisterQtDBGrid();
  try {
    WriteDatabase(argv[1]);
    SearchOnAForm(argv[1]);
    ErrorsByType(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "quaerix_consumer: " << e.what() << "\n";
    ++failures;
  }
  vcl::qt::StopQtWidgetSet();
  return failures == 0 ? 0 : 1;
}
