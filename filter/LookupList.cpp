// Loading a lookup field's (key, value) pairs and its drop-down items in one pass.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/DataSet.h"
#include "db/Field.h"
#include "db/FieldReader.h"
#include "filter/QuaerixField.h"
#include "panel/ErrorTexts.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace quaerix {

namespace {

vcl::Variant KeyOf(const std::vector<db::TFieldReader>& keys) {
  if (keys.size() == 1) return keys.front().Value();
  std::vector<vcl::Variant> values;
  values.reserve(keys.size());
  for (const db::TFieldReader& k : keys) values.push_back(k.Value());
  return vcl::Variant::Array(std::move(values));
}

}  // namespace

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
  // The drop-down list gets its items in one call: the list's own texts, one per pair,
  // shared rather than copied. So what was read before an error still reaches it, and item
  // i is the text of pair i whatever happens, also when someone loads into a list that is
  // not empty (the pairs are appended to those already held).
  TQFLookupList& list = GetLookupList();
  auto finish = [&] {
    combo->Items().SetStrings(list.Texts());
    lookupListField_ = field_;
    lookup->SetActive(wasActive);
    lookup->EnableControls();
  };
  try {
    if (!wasActive) lookup->Open();
    lookup->First();
    // The result and key fields are looked up by name once, at the first record (a lookup
    // dataset without records asks nothing of them), and each read through a reader made
    // then, for this open of the lookup dataset; several key fields give an array.
    std::optional<db::TFieldReader> result;
    std::vector<db::TFieldReader> keys;
    while (!lookup->Eof()) {
      if (!result) {
        result.emplace(*lookup->FieldByName(field_->LookupResultField()));
        for (const std::string& name : db::SplitFieldNames(field_->LookupKeyFields()))
          keys.emplace_back(*lookup->FieldByName(name));
      }
      // The item is the value's text (a field's text is its value's), which the list makes
      // from the value read once rather than reading it again through the field; a text
      // value is copied from where the dataset keeps it straight into the list.
      vcl::Variant key = KeyOf(keys);
      if (const std::optional<std::string_view> text = result->TextValue())
        list.AddText(std::move(key), *text);
      else
        list.Add(std::move(key), result->Value());
      lookup->Next();
    }
  } catch (vcl::Exception& e) {
    // A record whose values could not be read gets neither an item nor a pair.
    finish();
    // The lookup dataset's own words, said of the field whose list it is.
    e.SetMessage(LookupErrorText(*this, e.Message()));
    throw;
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace quaerix
