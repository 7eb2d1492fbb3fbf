// Loading a lookup field's (key, value) pairs and its drop-down items in one pass.
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "vcl/StdCtrls.h"

namespace quaerix {

TQFLookupList& TQuaerixField::GetLookupList() {
  if (!lookupList_) lookupList_ = std::make_unique<TQFLookupList>();
  return *lookupList_;
}

void TQuaerixField::LoadLookupList() {
  auto* combo = dynamic_cast<vcl::TComboBox*>(editor1_);
  if (!field_ || !field_->Lookup() || !combo) return;
  db::TDataSet* lookup = field_->LookupDataSet();
  if (!lookup) {
    combo->Items().Clear();
    return;
  }

  const bool wasActive = lookup->Active();
  lookup->DisableControls();
  // The drop-down list gets its items in one call; what was read before an error still
  // reaches it, so items and pairs stay in step whatever happens.
  std::vector<std::string> items = combo->Items().ToVector();
  TQFLookupList& list = GetLookupList();
  auto finish = [&] {
    combo->Items().SetStrings(items);
    lookupTexts_ = items;
    lookupListField_ = field_;
    lookup->SetActive(wasActive);
    lookup->EnableControls();
  };
  try {
    if (!wasActive) lookup->Open();
    lookup->First();
    // The pairs are appended to those already held, so the items are too: item i stays
    // the text of pair i also when someone loads into a list that is not empty.
    items.clear();
    for (int i = 0; i < list.Count(); ++i)
      items.push_back(static_cast<std::size_t>(i) < lookupTexts_.size() &&
                              lookupListField_ == field_
                          ? lookupTexts_[static_cast<std::size_t>(i)]
                          : vcl::VarToStr(list.Pairs(i).Value));
    const std::string resultField = field_->LookupResultField();
    const std::string keyFields = field_->LookupKeyFields();
    while (!lookup->Eof()) {
      std::string text = lookup->FieldByName(resultField)->AsString();
      vcl::Variant value = lookup->FieldValues(resultField);
      vcl::Variant key = lookup->FieldValues(keyFields);
      items.push_back(std::move(text));
      list.Add(key, value);
      lookup->Next();
    }
  } catch (...) {
    // A record whose values could not be read gets neither an item nor a pair, so item i
    // still belongs to pair i after the error.
    finish();
    throw;
  }
  finish();
}

}  // namespace quaerix
