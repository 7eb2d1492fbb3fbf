/*
 * Keeps a dataset's two ordered lists, its fields and the definitions of its result columns, and
 * makes fields from definitions. When a dataset opens without fields, CreateField runs for each
 * definition and the new field joins the field list through SetDataSet. Both lists ignore letter
 * case in names: a short list is scanned, a longer one gets an upper-cased index, built by the
 * first search that needs it. Definition i describes column i, so an index of definitions holds
 * positions and must go when entries are removed.
 */
#include "db/FieldDefs.h"

#include <algorithm>
#include <iterator>

#include "db/DBError.h"
#include "db/DataSet.h"
#include "db/Field.h"

namespace db {

// ---- TFields --------------------------------------------------------------------------

TField* TFields::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw vcl::EListError(vcl::FormatMessage(vcl::msg::ListIndexError, std::int64_t{Index}));
  return list_[static_cast<std::size_t>(Index)];
}

TField* TFields::FindField(std::string_view Name) const {
  if (list_.size() < NameIndexFrom) {
    for (TField* f : list_)
      if (vcl::SameText(f->fieldName_, Name)) return f;
    return nullptr;
  }
  if (!indexed_) {
    byName_.Clear();
    for (TField* f : list_) byName_.Add(vcl::UpperCase(f->FieldName()), f);
    indexed_ = true;
  }
  TField* const* found = byName_.Find(vcl::UpperCase(Name));
  return found == nullptr ? nullptr : *found;
}

void TFields::Add(TField* Field) {
  list_.push_back(Field);
  // A built index is extended, or later searches would miss the new field; an unbuilt one waits
  // for the next search.
  if (indexed_) byName_.Add(vcl::UpperCase(Field->FieldName()), Field);
}

TField* TFields::FieldByName(std::string_view Name) const {
  TField* f = FindField(Name);
  if (f == nullptr) DatabaseError(msg::FieldNotFound, Name);
  return f;
}

int TFields::IndexOf(const TField* Field) const {
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i] == Field) return static_cast<int>(i);
  return -1;
}

void TFields::Remove(TField* Field) {
  // Looked for from the end: the dataset's owner frees its fields newest first, and a scan
  // from the front made freeing n fields cost n x n / 2 comparisons.
  const auto it = std::find(list_.rbegin(), list_.rend(), Field);
  if (it == list_.rend()) return;
  // A reverse iterator's base() lies one element further on, hence the extra step: in [a, b, c]
  // with b found, it.base() is at c and std::next(it).base() at b.
  list_.erase(std::next(it).base());
  indexed_ = false;  // another field of the same name may come first now
}

// ---- TFieldDef ------------------------------------------------------------------------

TFieldDef::TFieldDef(TFieldDefs* Collection, std::string Name, TFieldType DataType, int Size,
                     bool Required)
    : collection_(Collection),
      name_(std::move(Name)),
      dataType_(DataType),
      size_(Size < 0 ? 0 : Size),
      required_(Required) {}

int TFieldDef::Index() const {
  for (int i = 0; i < collection_->Count(); ++i)
    if (collection_->Items(i) == this) return i;
  return -1;
}

TField* TFieldDef::CreateField(vcl::TComponent* Owner) const {
  TDataSet* ds = collection_->DataSet();
  if (ds != nullptr && ds->FindField(name_) != nullptr)
    DatabaseError(msg::DuplicateFieldName, name_);
  auto* field = new TField(Owner);
  try {
    field->SetFieldName(name_);
    field->SetDataType(dataType_);
    field->SetSize(size_);
    field->SetRequired(required_);
    // Joined last, because the dataset files the field under its name and, when open, binds its
    // column by that name.
    field->SetDataSet(ds);
  } catch (...) {
    // The caller gets no pointer on failure; the destructor also takes the field out of a dataset
    // it had joined.
    delete field;
    throw;
  }
  return field;
}

// ---- TFieldDefs -----------------------------------------------------------------------

TFieldDef* TFieldDefs::Add(const std::string& Name, TFieldType DataType, int Size, bool Required) {
  // Keeps names distinct, which BindFields relies on when it tries the next definition first.
  if (IndexOf(Name) >= 0) DatabaseError(msg::DuplicateFieldName, Name);
  items_.push_back(std::make_unique<TFieldDef>(this, Name, DataType, Size, Required));
  TFieldDef* def = items_.back().get();
  // The definition is already in the list, so with three before it Count() is 4 and its position
  // 3.
  if (indexed_) byName_.Add(vcl::UpperCase(Name), Count() - 1);
  return def;
}

void TFieldDefs::Truncate(int NewCount) {
  // Only shrinks: resizing upwards would append null definitions. Pointers to the dropped ones
  // become invalid.
  if (NewCount < 0 || NewCount >= Count()) return;
  items_.resize(static_cast<std::size_t>(NewCount));
  byName_.Clear();
  indexed_ = false;
}

void TFieldDefs::Clear() {
  items_.clear();
  byName_.Clear();
  indexed_ = false;
}

int TFieldDefs::IndexOf(std::string_view Name) const {
  if (items_.size() < NameIndexFrom) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (vcl::SameText(items_[i]->Name(), Name)) return static_cast<int>(i);
    return -1;
  }
  if (!indexed_) {
    byName_.Clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
      byName_.Add(vcl::UpperCase(items_[i]->Name()), static_cast<int>(i));
    indexed_ = true;
  }
  const int* found = byName_.Find(vcl::UpperCase(Name));
  return found == nullptr ? -1 : *found;
}

TFieldDef* TFieldDefs::Find(std::string_view Name) const {
  const int i = IndexOf(Name);
  if (i < 0) DatabaseError(msg::FieldNotFound, Name);
  return items_[static_cast<std::size_t>(i)].get();
}

TFieldDef* TFieldDefs::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw vcl::EListError(vcl::FormatMessage(vcl::msg::ListIndexError, std::int64_t{Index}));
  return items_[static_cast<std::size_t>(Index)].get();
}

void TFieldDefs::Update() {
  // Ends in the descendant's InternalInitFieldDefs; without a dataset the definitions stay as they
  // are.
  if (dataSet_ != nullptr) dataSet_->UpdateFieldDefs();
}

}  // namespace db
