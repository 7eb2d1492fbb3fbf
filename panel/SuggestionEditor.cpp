// The lists of suggestions under a panel's text editors, and the panel's two properties.
#include "panel/SuggestionEditor.h"

#include "dao/DAODatabase.h"
#include "dao/DAOQuery.h"
#include "db/Field.h"
#include "filter/QuaerixField.h"
#include "filter/Suggestions.h"
#include "panel/Quaerix.h"
#include "vcl/StdCtrls.h"
#include "vcl/SuggestionList.h"
#include "vcl/Timer.h"
#include "vcl/TypInfo.h"

namespace quaerix {

namespace {

// The editor a taken value is being written into: its change is no typing to answer.
const vcl::TCustomEdit* takingInto = nullptr;

TQuaerixField* FieldOfEditor(const vcl::TComponent& editor) {
  return reinterpret_cast<TQuaerixField*>(editor.Tag());
}

}  // namespace

// ---- The panel's properties -------------------------------------------------------------

void TQuaerix::SetSuggestions(bool v) {
  suggestions_ = v;
  for (int i = 0; i < fields_->Count(); ++i) {
    TQuaerixField& f = *fields_->Items(i);
    if (f.Field() && f.Field()->FieldKind() == db::TFieldKind::fkData &&
        f.Field()->DataType() == db::TFieldType::ftString)
      f.SetSuggestions(v);
  }
  if (!v && suggestionEditor_) suggestionEditor_->Close();
}

void TQuaerix::SetSuggestionCount(int v) {
  suggestionCount_ = v < 1 ? 1 : v;
}

void TQuaerix::SetSuggestionTimeLimit(double seconds) {
  // A read always has a limit: none (0) would let a locked or huge column hold the editor.
  suggestionTimeLimit_ = seconds > 0 ? seconds : TSuggestionEditor::kTimeLimitS;
}

TSuggestionEditor& TQuaerix::SuggestionEditor() {
  if (!suggestionEditor_) suggestionEditor_ = new TSuggestionEditor(*this);
  return *suggestionEditor_;
}

// ---- TSuggestionEditor ------------------------------------------------------------------

const vcl::TClassInfo& TSuggestionEditor::StaticClass() {
  static const vcl::TClassInfo info("TSuggestionEditor", &vcl::TComponent::StaticClass());
  return info;
}

TSuggestionEditor::TSuggestionEditor(TQuaerix& Panel) : vcl::TComponent(&Panel), panel_(Panel) {
  SetHearsSiblings(false);
}

TSuggestionEditor::~TSuggestionEditor() {
  Watch(pending_, nullptr);
  Watch(shownFor_, nullptr);
  delete timer_;
  timer_ = nullptr;
  if (list_) {
    list_->RemoveFreeNotification(this);
    delete list_;
    list_ = nullptr;
  }
}

void TSuggestionEditor::Watch(vcl::TCustomEdit*& slot, vcl::TCustomEdit* edit) {
  if (slot == edit) return;
  vcl::TCustomEdit* old = slot;
  slot = edit;
  // One notification serves both slots: let go of an editor only when neither holds it.
  if (old && old != pending_ && old != shownFor_) old->RemoveFreeNotification(this);
  if (edit) edit->FreeNotification(this);
}

vcl::TSuggestionList& TSuggestionEditor::TheList() {
  if (!list_) {
    list_ = new vcl::TSuggestionList(this);
    list_->SetHearsSiblings(false);
    list_->FreeNotification(this);
    list_->OnTake = [this](vcl::TSuggestionList&, const std::string& value) { Take(value); };
  }
  return *list_;
}

void TSuggestionEditor::EditorChanged(TQuaerixField& F, vcl::TObject* Editor) {
  auto* edit = dynamic_cast<vcl::TCustomEdit*>(Editor);
  if (edit && edit == takingInto) return;
  // Only the user's typing into the first editor of a field that offers values asks for
  // them; any other change (a value set by code, the editor emptied) closes the list.
  if (!edit || edit != F.Editor1() || !OffersSuggestions(F) || !edit->ChangingByUser() ||
      edit->Text().empty()) {
    if (edit == shownFor_ || edit == pending_) Close();
    return;
  }
  Watch(pending_, edit);
  if (!timer_) {
    timer_ = new vcl::TTimer(this);
    timer_->SetHearsSiblings(false);
    timer_->SetEnabled(false);
    timer_->SetInterval(kPauseMs);
    timer_->OnTimer = [this](vcl::TObject*) { ShowNow(); };
  }
  timer_->Restart();
}

void TSuggestionEditor::ShowNow() {
  if (timer_) timer_->SetEnabled(false);
  vcl::TCustomEdit* edit = pending_;
  Watch(pending_, nullptr);
  if (edit) Show(*edit);
}

void TSuggestionEditor::Show(vcl::TCustomEdit& edit) {
  TQuaerixField* F = FieldOfEditor(edit);
  dao::TDAOQuery* query = panel_.Query();
  dao::TDAODatabase* database = query ? query->Database() : nullptr;
  // The person is still in the editor of an open panel, on a database that is there.
  const bool ready = F && F->Editor1() == &edit && edit.Focused() && panel_.Active() &&
                     database && database->Connected();
  std::optional<dao::TValueListRequest> request =
      ready ? SuggestionRequest(*F, panel_.SuggestionCount()) : std::nullopt;
  if (!request) {
    Close();
    return;
  }
  std::optional<std::vector<std::string>> values;
  try {
    request->TimeLimitSeconds = panel_.SuggestionTimeLimit();
    values = dao::ListColumnValues(*database, *request);
  } catch (...) {
    // No box: a list is an offer, and the search will report what is wrong.
    values.reset();
  }
  if (!values || values->empty()) {
    Close();
    return;
  }
  vcl::TSuggestionList& list = TheList();
  list.SetDropDownCount(panel_.SuggestionCount());
  list.SetCaption(F->Field()->DisplayLabel());
  list.SetItems(std::move(*values));
  if (list.DropDown(edit))
    Watch(shownFor_, &edit);
  else
    Close();
}

bool TSuggestionEditor::KeyDown(vcl::TObject* Editor, vcl::Word& Key, vcl::TShiftState Shift) {
  if (!list_ || !list_->DroppedDown() || list_->Editor() != Editor) return false;
  if (panel_.SearchKey() != 0 && Key == panel_.SearchKey()) {
    Close();
    return false;
  }
  if (!list_->HandleKey(Key, Shift)) return false;
  Key = 0;
  return true;
}

void TSuggestionEditor::EditorExit(vcl::TObject* Editor) {
  if (Editor == shownFor_ || Editor == pending_) Close();
}

void TSuggestionEditor::Close() {
  if (timer_) timer_->SetEnabled(false);
  Watch(pending_, nullptr);
  Watch(shownFor_, nullptr);
  if (list_) list_->CloseUp();
}

void TSuggestionEditor::Take(const std::string& value) {
  vcl::TCustomEdit* edit = shownFor_;
  Close();
  if (!edit) return;
  // The whole value, also where it is longer than typing may make the text: it is one of
  // the column's, and cut it would find other rows (or none, for "equal to").
  const std::string& text = value;
  const vcl::TCustomEdit* was = takingInto;
  takingInto = edit;
  struct TRestore {
    const vcl::TCustomEdit* was;
    ~TRestore() { takingInto = was; }
  } restore{was};
  // The editor reports the change as it reports typing: the panel's change handler keeps
  // Prepared and the remembered value in step and fires OnControlChange.
  edit->SetText(text);
}

void TSuggestionEditor::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TComponent::Notification(AComponent, Operation);
  if (Operation != vcl::TOperation::opRemove) return;
  if (AComponent == list_) list_ = nullptr;
  if (AComponent == timer_) timer_ = nullptr;
  if (AComponent == pending_) pending_ = nullptr;
  if (AComponent == shownFor_) {
    shownFor_ = nullptr;
    if (list_) list_->CloseUp();
  }
}

}  // namespace quaerix
