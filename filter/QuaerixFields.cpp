// The panel's collection of filter fields: adding fields over the query's dataset fields
// and refreshing an item's controls whenever it changes.
#include "filter/QuaerixFields.h"

#include "dao/DAOQuery.h"
#include "panel/Quaerix.h"
#include "panel/ResourceStrings.h"
#include "vcl/TypInfo.h"

namespace quaerix {

const vcl::TClassInfo& TQuaerixFields::StaticClass() {
  static const vcl::TClassInfo info("TQuaerixFields", &vcl::TCollection::StaticClass());
  return info;
}

TQuaerixFields::TQuaerixFields(TQuaerix* Panel)
    : vcl::TCollection(TQuaerixField::StaticClass(),
                       [](vcl::TCollection* c) { return new TQuaerixField(c); }),
      panel_(Panel) {}

TQuaerixField* TQuaerixFields::Items(int Index) const {
  return static_cast<TQuaerixField*>(vcl::TCollection::Items(Index));
}

vcl::TPersistent* TQuaerixFields::GetOwner() const {
  return panel_;
}

TQuaerixField* TQuaerixFields::AddDataField(db::TField* Field) {
  auto* item = new TQuaerixField(this, Field);
  Added(item);
  return item;
}

TQuaerixField* TQuaerixFields::AddField(db::TFieldKind FieldKind, const std::string& Name,
                                        db::TFieldType DataType, std::uint16_t Size,
                                        bool Required) {
  dao::TDAOQuery* query = panel_->Query();
  if (!query) throw vcl::Exception(vcl::Text(res::QueryNotAssigned));

  const auto dot = Name.find('.');
  const std::string fieldName = dot == std::string::npos ? Name : Name.substr(dot + 1);

  db::TField* field = query->FindField(fieldName);
  if (!field) {
    db::TFieldDefs& defs = query->FieldDefs();
    db::TFieldDef* def = defs.IndexOf(fieldName) >= 0
                             ? defs.Find(fieldName)
                             : defs.Add(fieldName, DataType, Size, Required);
    field = def->CreateField(query);
    // The select list names every field of the query: a statement made before this field
    // existed does not fit any more, and opening it would miss the new field.
    panel_->SetPrepared(false);
  }
  field->SetFieldKind(FieldKind);
  field->SetOrigin(Name);
  return AddDataField(field);
}

void TQuaerixFields::Update(vcl::TCollectionItem* Item) {
  if (!Item && !panel_->IsLoading()) return;
  // A refresh makes, moves and sizes several controls; the panel's scroll range follows
  // them once, at the end, instead of after every change (each time over all its children).
  vcl::TAutoRangeSuspension suspended(*panel_);
  auto refresh = [](TQuaerixField& f) {
    f.CreateControls();
    f.UpdateConditionButton();
    f.UpdateEditor1();
    f.UpdateEditor2();
  };
  if (Item) {
    refresh(*static_cast<TQuaerixField*>(Item));
    return;
  }
  for (int i = 0; i < Count(); ++i) refresh(*Items(i));
}

void TQuaerixFields::RefreshItems() {
  for (int i = 0; i < Count(); ++i) Update(Items(i));
}

void TQuaerixFields::Assign(vcl::TPersistent* Source) {
  auto* source = dynamic_cast<TQuaerixFields*>(Source);
  if (!source) {
    vcl::TCollection::Assign(Source);
    return;
  }
  // Emptying the collection first would empty the source as well.
  if (source == this) return;
  Clear();
  for (int i = 0; i < source->Count(); ++i) {
    TQuaerixField* from = source->Items(i);
    TQuaerixField* to = AddDataField(from->Field());
    to->Assign(from);
  }
}

}  // namespace quaerix
