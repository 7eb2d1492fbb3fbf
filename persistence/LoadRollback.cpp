#include "persistence/LoadRollback.h"

#include <unordered_set>

#include "dao/DAOQuery.h"
#include "panel/Quaerix.h"
#include "persistence/PropText.h"
#include "vcl/TypInfo.h"

namespace quaerix {

namespace {

using vcl::TTypeKind;

bool Restorable(const vcl::TPropInfo& p) {
  if (p.Name == "Active" || !p.HasWrite()) return false;
  switch (p.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkChar:
    case TTypeKind::tkWChar:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkFloat:
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkClass:
      return true;
    default:
      return false;
  }
}

}  // namespace

TLoadRollback::TLoadRollback(TQuaerix& Panel)
    : panel_(Panel), query_(Panel.Query()), prepared_(Panel.Prepared()) {
  // In name order, as the published properties come: Query before TableName, so that the
  // table is bound to the query it was bound to.
  for (const vcl::TPropInfo* p : GetPublishedProps(panel_.ClassType())) {
    if (!Restorable(*p)) continue;
    TSetting s;
    s.prop = p;
    switch (p->Kind) {
      case TTypeKind::tkFloat:
        s.number = p->GetFloat(panel_);
        break;
      case TTypeKind::tkString:
      case TTypeKind::tkLString:
      case TTypeKind::tkWString:
        s.text = p->GetStr(panel_);
        break;
      case TTypeKind::tkClass:
        s.object = p->GetObject(panel_);
        break;
      default:
        s.ord = p->GetOrd(panel_);
        break;
    }
    settings_.push_back(std::move(s));
  }
  if (query_ == nullptr) return;
  for (int i = 0; i < query_->Fields().Count(); ++i) {
    db::TField* f = query_->Fields()[i];
    fields_.push_back({f, f->FieldKind(), f->Origin()});
  }
  for (int i = 0; i < query_->FieldDefs().Count(); ++i)
    defNames_.push_back(query_->FieldDefs()[i]->Name());
  sqlText_ = query_->SQL().Text();
}

bool TLoadRollback::Differs(const TSetting& s, const vcl::TObject& panel) {
  const vcl::TPropInfo& p = *s.prop;
  switch (p.Kind) {
    case TTypeKind::tkFloat:
      return p.GetFloat(panel) != s.number;
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      return p.GetStr(panel) != s.text;
    case TTypeKind::tkClass:
      return p.GetObject(panel) != s.object;
    default:
      return p.GetOrd(panel) != s.ord;
  }
}

void TLoadRollback::Apply(const TSetting& s, vcl::TObject& panel) {
  const vcl::TPropInfo& p = *s.prop;
  switch (p.Kind) {
    case TTypeKind::tkFloat:
      p.SetFloat(panel, s.number);
      break;
    case TTypeKind::tkString:
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
      p.SetStr(panel, s.text);
      break;
    case TTypeKind::tkClass:
      p.SetObject(panel, s.object);
      break;
    default:
      p.SetOrd(panel, s.ord);
      break;
  }
}

void TLoadRollback::RestoreDatasetFields() {
  if (query_ == nullptr || panel_.Query() != query_) return;
  // The fields that are there now: one that went while loading (closing the panel frees
  // the fields it owns) is not touched again.
  std::unordered_set<const db::TField*> before;
  for (const TFieldState& s : fields_) before.insert(s.field);
  std::unordered_set<const db::TField*> now;
  for (int i = query_->Fields().Count() - 1; i >= 0; --i) {
    db::TField* f = query_->Fields()[i];
    now.insert(f);
    // Made by this load's AddField: the query owns it, nobody else refers to it.
    if (before.count(f) == 0 && f->Owner() == query_) {
      now.erase(f);
      delete f;
    }
  }
  for (const TFieldState& s : fields_) {
    if (now.count(s.field) == 0) continue;
    s.field->SetFieldKind(s.kind);
    s.field->SetOrigin(s.origin);
  }
  // Definitions that AddField appended go again, unless the definitions were read afresh
  // (a table bound anew), when they are the table's own.
  db::TFieldDefs& defs = query_->FieldDefs();
  if (defs.Count() < static_cast<int>(defNames_.size())) return;
  for (std::size_t i = 0; i < defNames_.size(); ++i)
    if (defs[static_cast<int>(i)]->Name() != defNames_[i]) return;
  defs.Truncate(static_cast<int>(defNames_.size()));
}

void TLoadRollback::Restore() noexcept {
  // A file may have opened the panel (<Active>True</Active>) before it failed, and an open
  // panel refuses a new table or query: it is closed first, and the loader opens it again
  // as it was.
  try {
    if (panel_.Active()) panel_.Close();
  } catch (...) {
  }
  for (const TSetting& s : settings_) {
    try {
      if (Differs(s, panel_)) Apply(s, panel_);
    } catch (...) {
      // Put back what can be; the load's error is the one reported.
    }
  }
  try {
    RestoreDatasetFields();
  } catch (...) {
  }
  // A statement kept for a search is still good only if the query still holds it.
  const bool sameText =
      query_ != nullptr && panel_.Query() == query_ && query_->SQL().Text() == sqlText_;
  panel_.SetPrepared(prepared_ && sameText);
}

}  // namespace quaerix
