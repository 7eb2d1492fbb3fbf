#pragma once
// A bound panel on the test rig, with short ways to add one filter field of a given kind
// and to reach its editors as the control kinds they are.
#include <gtest/gtest.h>

#include <string>

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "support/panel/PanelRig.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace quaerix::test {

class PanelFixture : public ::testing::Test {
 protected:
  explicit PanelFixture(enginetest::TEngine engine = enginetest::TEngine::SQLite) : rig(engine) {
    rig.Bind();
  }

  TQuaerix& Panel() { return *rig.panel; }
  TQuaerixFields& Fields() { return *rig.panel->QuaerixFields(); }

  // A searchable data field over a column (or a made-up name) of the given type.
  TQuaerixField& AddData(const std::string& name, db::TFieldType type, int displayWidth = 0,
                         TTypeSearch ts = TTypeSearch::tsEgualTo, bool searchable = true) {
    TQuaerixField* f = Fields().AddField(db::TFieldKind::fkData, name, type, 0, false);
    if (displayWidth > 0) f->Field()->SetDisplayWidth(displayWidth);
    f->SetTypeSearch(ts);
    f->SetSearcheable(searchable);
    return *f;
  }

  // The demo's lookup of the vendor's name through parts.VendorNo.
  TQuaerixField& AddVendorLookup(const std::string& name = "Vendor", bool searchable = true) {
    TQuaerixField* f =
        Fields().AddField(db::TFieldKind::fkLookup, name, db::TFieldType::ftString, 20, false);
    db::TField* field = f->Field();
    field->SetLookupDataSet(rig.vendors);
    field->SetKeyFields("VendorNo");
    field->SetLookupKeyFields("VendorNo");
    field->SetLookupResultField("VendorName");
    f->SetSearcheable(searchable);
    return *f;
  }

  template <class T>
  static T* As(vcl::TControl* c) {
    return dynamic_cast<T*>(c);
  }
  static vcl::TCustomEdit* Edit1(const TQuaerixField& f) {
    return As<vcl::TCustomEdit>(f.Editor1());
  }
  static vcl::TCustomEdit* Edit2(const TQuaerixField& f) {
    return As<vcl::TCustomEdit>(f.Editor2());
  }
  static vcl::TComboBox* Combo(const TQuaerixField& f) { return As<vcl::TComboBox>(f.Editor1()); }
  static vcl::TCheckBox* Check(const TQuaerixField& f) { return As<vcl::TCheckBox>(f.Editor1()); }
  static vcl::TDateTimePicker* Picker1(const TQuaerixField& f) {
    return As<vcl::TDateTimePicker>(f.Editor1());
  }
  static vcl::TDateTimePicker* Picker2(const TQuaerixField& f) {
    return As<vcl::TDateTimePicker>(f.Editor2());
  }

  PanelRig rig;
};

// The message of the error a call raises; empty when it raises none.
template <class F>
std::string ErrorOf(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace quaerix::test
