// The filter field as a collection item: its settings, their side effects, copying.
#include "filter/QuaerixField.h"

#include "db/Field.h"
#include "filter/QuaerixFields.h"
#include "panel/Quaerix.h"
#include "vcl/TypInfo.h"

namespace quaerix {

namespace {

// Written to a filter file only when on: files of fields without it stay as they were.
vcl::TPropInfo SuggestionsProperty() {
  using C = TQuaerixField;
  vcl::TPropInfo p = vcl::prop::Boolean<C>("Suggestions", &C::Suggestions, &C::SetSuggestions);
  p.IsStoredFn = [](const vcl::TObject& o) { return static_cast<const C&>(o).Suggestions(); };
  return p;
}

}  // namespace

const vcl::TClassInfo& TQuaerixField::StaticClass() {
  using C = TQuaerixField;
  static const vcl::TClassInfo info(
      "TQuaerixField", &vcl::TCollectionItem::StaticClass(),
      {vcl::prop::Object<C, db::TField>("Field", &C::Field, &C::SetField),
       vcl::prop::Enum<C, TTypeSearch>("TypeSearch", TypeSearchNames(), &C::TypeSearch,
                                       &C::SetTypeSearch),
       vcl::prop::Boolean<C>("Searcheable", &C::Searcheable, &C::SetSearcheable),
       vcl::prop::Boolean<C>("CaseSensitive", &C::CaseSensitive, &C::SetCaseSensitive),
       vcl::prop::Integer<C, int>("Tag", &C::Tag, &C::SetTag), SuggestionsProperty()});
  return info;
}

TQuaerixField::TQuaerixField(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection) {
  panel_ = static_cast<TQuaerixFields*>(Collection)->Panel();
}

TQuaerixField::TQuaerixField(vcl::TCollection* Collection, db::TField* Field)
    : TQuaerixField(Collection) {
  field_ = Field;
  if (field_) field_->FreeNotification(panel_);
}

TQuaerixField::~TQuaerixField() {
  *alive_ = false;
  FreeControls();
  panel_->ArrangeFieldsAfter(*this);
  // Leaving the collection, it moves the fields after it up one place.
  panel_->NoteRowChanged(*this);
  // Its condition goes with it: a statement made while it restricted does not fit.
  panel_->SetPrepared(false);
}

void TQuaerixField::ChangedSetting() {
  Changed(false);
  panel_->SetPrepared(false);
}

void TQuaerixField::SetTypeSearch(TTypeSearch Value) {
  if (Value == typeSearch_) return;
  typeSearch_ = Value;
  ChangedSetting();
}

void TQuaerixField::SetSearcheable(bool Value) {
  if (Value == searcheable_) return;
  searcheable_ = Value;
  panel_->NoteRowChanged(*this);  // a field that is not searchable has no row
  ChangedSetting();
}

void TQuaerixField::SetCaseSensitive(bool Value) {
  if (Value == caseSensitive_) return;
  caseSensitive_ = Value;
  ChangedSetting();
}

void TQuaerixField::SetField(db::TField* Value) {
  if (Value == field_) return;
  field_ = Value;
  // The panel hears of the field's destruction and lets go of it before it dies.
  if (field_) field_->FreeNotification(panel_);
  if (searcheable_) FreeControls();
  ChangedSetting();
}

void TQuaerixField::AssignTo(vcl::TPersistent* Dest) {
  auto* dest = dynamic_cast<TQuaerixField*>(Dest);
  if (!dest) return;
  dest->SetField(field_);
  dest->SetSearcheable(searcheable_);
  dest->SetCaseSensitive(caseSensitive_);
  dest->SetTypeSearch(typeSearch_);
  // A lookup field's value is a key of its pairs: the copy needs them, and the drop-down
  // items that go with them, before the key can be chosen in it.
  if (dest != this && lookupList_ && lookupList_->Count() > 0 && lookupListField_ == field_) {
    TQFLookupList& pairs = dest->GetLookupList();
    pairs.Clear();
    for (int i = 0; i < lookupList_->Count(); ++i)
      pairs.Add(lookupList_->Key(i), lookupList_->Value(i));
    dest->lookupListField_ = field_;
    dest->RefillLookupItems();
  }
  dest->SetValue1(GetValue1());
  dest->SetValue2(GetValue2());
  dest->SetTag(tag_);
  dest->SetSuggestions(suggestions_);
}

std::string TQuaerixField::GetDisplayName() const {
  return field_ ? field_->DisplayLabel() : vcl::TCollectionItem::GetDisplayName();
}

}  // namespace quaerix
