#include "db/DataSet.h"

#include <algorithm>

#include "db/DBError.h"
#include "db/DataSource.h"
#include "db/Field.h"
#include "vcl/TypInfo.h"

namespace db {

namespace {

bool IsCalculatedKind(TFieldKind Kind) {
  return Kind == TFieldKind::fkCalculated || Kind == TFieldKind::fkInternalCalc;
}

}  // namespace

std::vector<std::string> SplitFieldNames(std::string_view names) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    out.push_back(vcl::Trim(names.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

const vcl::TClassInfo& TDataSet::StaticClass() {
  using C = TDataSet;
  static const vcl::TClassInfo info("TDataSet", &vcl::TComponent::StaticClass(),
                                    {vcl::prop::Boolean<C>("Active", &C::Active, &C::SetActive)});
  return info;
}

TDataSet::TDataSet(vcl::TComponent* AOwner) : vcl::TComponent(AOwner), fieldDefs_(this) {}

TDataSet::~TDataSet() {
  // A descendant has closed its cursor by now; what is left is to let go of everyone
  // who points here, before the component part goes. Those who asked hear that the
  // dataset goes before its fields do, one by one.
  Destroying();
  active_ = false;
  hasRecord_ = false;
  std::vector<TDataSource*> sources = sources_;
  sources_.clear();
  for (TDataSource* s : sources) s->DataSetGone();
  while (fields_.Count() > 0) {
    TField* f = fields_.list_.back();
    if (f->Owner() == this) {
      delete f;  // takes itself out of the list
    } else {
      fields_.Remove(f);
      f->dataSet_ = nullptr;
      f->fieldNo_ = -1;
    }
  }
}

void TDataSet::SetActive(bool Value) {
  if (Value) {
    Open();
  } else {
    Close();
  }
}

void TDataSet::Open() {
  if (active_) return;
  if (BeforeOpen) BeforeOpen(this);
  InternalOpen();
  try {
    BindFields();
    columns_ = fieldDefs_.Count();
    active_ = true;
    eof_ = false;
    bof_ = true;
    hasRecord_ = false;
    recNo_ = 0;
    ResetLookups();
    FetchRecord();
  } catch (...) {
    active_ = false;
    hasRecord_ = false;
    eof_ = true;
    columns_ = 0;
    try {
      InternalClose();
    } catch (...) {
      // The first error is the one worth reporting.
    }
    DestroyDefaultFields();
    for (TField* f : fields_.list_) f->fieldNo_ = -1;
    throw;
  }
  DataEvent(TDataEvent::deActiveChanged);
  if (AfterOpen) AfterOpen(this);
}

void TDataSet::Close() {
  if (!active_) return;
  if (BeforeClose) BeforeClose(this);
  active_ = false;
  hasRecord_ = false;
  eof_ = true;
  bof_ = true;
  recNo_ = 0;
  columns_ = 0;
  ResetLookups();
  for (TField* f : fields_.list_) {
    f->fieldNo_ = -1;
    if (!f->calcValue_.IsNull()) f->calcValue_ = vcl::Variant::Null();
  }
  struct Finish {
    TDataSet& ds;
    ~Finish() { ds.DestroyDefaultFields(); }
  };
  {
    Finish finish{*this};
    InternalClose();
  }
  DataEvent(TDataEvent::deActiveChanged);
  if (AfterClose) AfterClose(this);
}

void TDataSet::First() {
  if (!active_) DatabaseError(msg::DataSetClosed);
  const bool onFirst = hasRecord_ && recNo_ == 1 && !eof_;
  if (!onFirst) {
    InternalRewind();
    hasRecord_ = false;
    eof_ = false;
    recNo_ = 0;
    FetchRecord();
  }
  bof_ = true;
  DataEvent(TDataEvent::deRecordMoved);
}

void TDataSet::Next() {
  if (!active_) DatabaseError(msg::DataSetClosed);
  if (eof_) return;
  FetchRecord();
  bof_ = false;
  DataEvent(TDataEvent::deRecordMoved);
}

void TDataSet::FetchRecord() {
  if (InternalFetch()) {
    hasRecord_ = true;
    ++recNo_;
    CalculateFields();
  } else {
    // Past the end the last record stays current, as a loop that reads after it expects.
    eof_ = true;
  }
}

void TDataSet::CalculateFields() {
  // Most datasets have no calculated field, and this runs for every record.
  if (calculatedFields_ == 0) return;
  bool any = false;
  for (TField* f : fields_.list_) {
    if (f->fieldKind_ == TFieldKind::fkCalculated || f->fieldKind_ == TFieldKind::fkInternalCalc) {
      f->calcValue_ = vcl::Variant::Null();
      any = true;
    }
  }
  if (any && OnCalcFields) OnCalcFields(this);
}

void TDataSet::ResetLookups() {
  for (TField* f : fields_.list_) f->ResetLookup();
}

void TDataSet::BindFields() {
  if (fields_.Count() == 0) {
    defaultFields_ = true;
    for (int i = 0; i < fieldDefs_.Count(); ++i) fieldDefs_.Items(i)->CreateField(this);
  }
  // Fields mostly come in the definitions' order: the definition after the last one found
  // is tried first. Definitions' names are distinct (letter case ignored), so a match there
  // is the one the search by name would find.
  int next = 0;
  for (TField* f : fields_.list_) {
    f->fieldNo_ = -1;
    if (f->fieldKind_ != TFieldKind::fkData) continue;
    const int column =
        next < fieldDefs_.Count() && vcl::SameText(fieldDefs_.Items(next)->Name(), f->fieldName_)
            ? next
            : fieldDefs_.IndexOf(f->fieldName_);
    if (column < 0) DatabaseError(msg::FieldNotFound, f->fieldName_);
    f->fieldNo_ = column;
    next = column + 1;
  }
}

void TDataSet::DestroyDefaultFields() {
  if (!defaultFields_) return;
  defaultFields_ = false;
  for (int i = fields_.Count() - 1; i >= 0; --i) {
    TField* f = fields_.list_[static_cast<std::size_t>(i)];
    if (f->Owner() == this) delete f;
  }
}

std::string TDataSet::InternalGetText(int Column) const {
  const vcl::Variant v = InternalGetValue(Column);
  return v.IsArray() ? std::string() : v.ToString();
}

std::string TDataSet::ColumnText(int Column) const {
  return HasColumn(Column) ? InternalGetText(Column) : std::string();
}

vcl::Variant TDataSet::FieldValues(std::string_view Names) const {
  // One name is the common case, and it runs per record of a lookup: no list of names.
  if (Names.find(';') == std::string_view::npos) {
    while (!Names.empty() && static_cast<unsigned char>(Names.front()) <= ' ')
      Names.remove_prefix(1);
    while (!Names.empty() && static_cast<unsigned char>(Names.back()) <= ' ')
      Names.remove_suffix(1);
    return FieldByName(Names)->Value();
  }
  std::vector<std::string> names = SplitFieldNames(Names);
  if (names.size() == 1) return FieldByName(names[0])->Value();
  std::vector<vcl::Variant> values;
  values.reserve(names.size());
  for (const std::string& n : names) values.push_back(FieldByName(n)->Value());
  return vcl::Variant::Array(std::move(values));
}

void TDataSet::AddField(TField* Field) {
  fields_.Add(Field);
  Field->dataSet_ = this;
  Field->fieldNo_ = -1;
  if (IsCalculatedKind(Field->fieldKind_)) ++calculatedFields_;
  // A data field that joins an open dataset reads its column at once.
  if (active_ && Field->fieldKind_ == TFieldKind::fkData)
    Field->fieldNo_ = fieldDefs_.IndexOf(Field->fieldName_);
}

void TDataSet::RemoveField(TField* Field) {
  fields_.Remove(Field);
  Field->dataSet_ = nullptr;
  Field->fieldNo_ = -1;
  if (IsCalculatedKind(Field->fieldKind_)) --calculatedFields_;
}

void TDataSet::FieldKindChanged(TFieldKind From, TFieldKind To) {
  calculatedFields_ += (IsCalculatedKind(To) ? 1 : 0) - (IsCalculatedKind(From) ? 1 : 0);
}

void TDataSet::DisableControls() {
  if (disableCount_++ == 0) {
    activeWhenDisabled_ = active_;
    eventWhileDisabled_ = false;
  }
}

void TDataSet::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ > 0 || !eventWhileDisabled_) return;
  eventWhileDisabled_ = false;
  DataEvent(active_ != activeWhenDisabled_ ? TDataEvent::deActiveChanged
                                           : TDataEvent::deDataSetChanged);
}

void TDataSet::Broadcast(TDataEvent Event) {
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* s : sources)
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->Broadcast(Event);
}

void TDataSet::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
}

void TDataSet::AddDataSource(TDataSource* Source) {
  if (std::find(sources_.begin(), sources_.end(), Source) == sources_.end())
    sources_.push_back(Source);
}

void TDataSet::RemoveDataSource(TDataSource* Source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), Source), sources_.end());
}

}  // namespace db
