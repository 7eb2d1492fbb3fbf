// The seven filter fields that the window makes when it is shown, each followed by its
// settings in the order they are given, since every change refreshes the field's controls.
// A library of its own, without the window, so that the fuzz build can have it too.
#include "demo/DemoFields.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/Texts.h"

namespace demo {

using db::TFieldKind;
using db::TFieldType;
using quaerix::TTypeSearch;

void AddDemoFilterFields(quaerix::TQuaerix& Panel, db::TDataSet* Vendors) {
  quaerix::TQuaerixFields& fields = *Panel.QuaerixFields();

  quaerix::TQuaerixField* f =
      fields.AddField(TFieldKind::fkData, "PartNo", TFieldType::ftFloat, 0, false);
  f->SetSearcheable(true);
  f->Field()->SetDisplayLabel(vcl::Text(txt::demo::PartNo));

  f = fields.AddField(TFieldKind::fkData, "Description", TFieldType::ftString, 30, false);
  f->Field()->SetDisplayLabel(vcl::Text(txt::demo::Description));
  f->SetSearcheable(true);
  f->SetCaseSensitive(true);
  f->Field()->SetDisplayWidth(10);
  f->SetTypeSearch(TTypeSearch::tsStartingWith);

  f = fields.AddField(TFieldKind::fkData, "VendorNo", TFieldType::ftFloat, 0, false);
  f->SetSearcheable(false);

  f = fields.AddField(TFieldKind::fkLookup, "Vendor", TFieldType::ftString, 20, false);
  f->SetTypeSearch(TTypeSearch::tsEgualTo);
  f->SetSearcheable(true);
  f->Field()->SetLookup(true);
  f->Field()->SetDisplayLabel(vcl::Text(txt::demo::VendorName));
  f->Field()->SetLookupDataSet(Vendors);
  f->Field()->SetKeyFields("VendorNo");
  f->Field()->SetLookupKeyFields("VendorNo");
  f->Field()->SetLookupResultField("VendorName");

  f = fields.AddField(TFieldKind::fkData, "FieldDate", TFieldType::ftDateTime, 1, false);
  f->Field()->SetDisplayLabel(vcl::Text(txt::demo::FieldDate));
  f->SetSearcheable(true);
  f->SetTypeSearch(TTypeSearch::tsBetween);
  f->Field()->SetDisplayWidth(12);

  f = fields.AddField(TFieldKind::fkData, "FieldTrueBool", TFieldType::ftBoolean, 1, false);
  f->Field()->SetDisplayLabel(vcl::Text(txt::demo::FieldBoolean));
  f->SetSearcheable(true);
  f->SetTypeSearch(TTypeSearch::tsEgualTo);

  f = fields.AddField(TFieldKind::fkCalculated, "Pippo", TFieldType::ftString, 10, false);
  f->Field()->SetDisplayLabel(vcl::Text(txt::demo::Pippo));
  f->Field()->SetVisible(true);
  f->Field()->SetCalculated(true);
  f->SetSearcheable(false);
}

}  // namespace demo
