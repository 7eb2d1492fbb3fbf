#pragma once
// One user's panel on a shared server: a form with its own database component connected
// to the server, the demo's parts query and vendors query, and the panel with the demo's
// filter fields, open (headless widget set). The tests and the helper program that plays
// one of many users build the same.
#include <memory>
#include <string>
#include <vector>

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "demo/DemoFields.h"
#include "filter/QuaerixField.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace teamtest {

struct TTeamPanel {
  // Open: whether the panel is opened at once (without, the caller changes what it likes
  // and opens it).
  explicit TTeamPanel(const std::string& server, bool open = true) {
    vcl::FormatSettings().DecimalSeparator = '.';
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 600, 400);
    database = new dao::TDAODatabase(form.get());
    database->SetDatabaseName(server);
    database->SetConnected(true);
    query = new dao::TDAOQuery(form.get());
    query->SetDatabase(database);
    vendors = new dao::TDAOQuery(form.get());
    vendors->SetDatabase(database);
    vendors->SQL().SetText("SELECT * FROM vendors");
    panel = new quaerix::TQuaerix(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 400, 300);
    form->Show();
    panel->SetQuery(query);
    panel->SetTableName("parts");
    demo::AddDemoFilterFields(*panel, vendors);
    if (open) panel->Open();
  }

  quaerix::TQuaerixField& Field(const std::string& name) const {
    quaerix::TQuaerixFields& fields = *panel->QuaerixFields();
    for (int i = 0; i < fields.Count(); ++i)
      if (fields.Items(i)->Field() != nullptr &&
          vcl::SameText(fields.Items(i)->Field()->FieldName(), name))
        return *fields.Items(i);
    throw std::runtime_error("no filter field " + name);
  }

  // Searches with Description starting with Prefix (nothing else restricted).
  void SearchDescription(const std::string& prefix) {
    Field("Description").SetValue1(vcl::Variant(prefix));
    panel->Search();
  }
  // Searches the part numbers From to To.
  void SearchRange(double from, double to) {
    quaerix::TQuaerixField& no = Field("PartNo");
    no.SetTypeSearch(quaerix::TTypeSearch::tsBetween);
    no.SetValue1(vcl::Variant(from));
    no.SetValue2(vcl::Variant(to));
    panel->Search();
  }

  // The rows the search found, each as its columns' texts, read to the end.
  std::vector<std::vector<std::string>> Rows() const {
    std::vector<std::vector<std::string>> rows;
    for (query->First(); !query->Eof(); query->Next()) {
      std::vector<std::string> row;
      for (const char* name : {"PartNo", "Description", "VendorNo", "FieldTrueBool"})
        row.push_back(query->FieldByName(name)->AsString());
      rows.push_back(std::move(row));
    }
    return rows;
  }

  std::unique_ptr<vcl::TForm> form;
  dao::TDAODatabase* database = nullptr;
  dao::TDAOQuery* query = nullptr;
  dao::TDAOQuery* vendors = nullptr;
  quaerix::TQuaerix* panel = nullptr;
};

}  // namespace teamtest
