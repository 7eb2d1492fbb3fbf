// TScreen and TDataModule: the lists of forms and data modules, the active form, the cursor.
#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace vcl {

// Tracks the program's forms and data modules, the active form and the cursor in one shared object
// that Screen() returns. Removing an entry only takes it off its list and does not destroy it.
// Data modules enter and leave the list in their own constructor and destructor.
const TClassInfo& TScreen::StaticClass() {
  static const TClassInfo info("TScreen", &TComponent::StaticClass());
  return info;
}

TScreen::TScreen() : TComponent(nullptr) {}

TScreen::~TScreen() = default;

TCustomForm* TScreen::Forms(int index) const {
  if (index < 0 || index >= FormCount())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
  return forms_[static_cast<std::size_t>(index)];
}

TDataModule* TScreen::DataModules(int index) const {
  if (index < 0 || index >= DataModuleCount())
    throw EListError(FormatMessage(msg::ListIndexError, std::int64_t{index}));
  return dataModules_[static_cast<std::size_t>(index)];
}

void TScreen::SetCursor(TCursor v) {
  if (v == cursor_) return;
  cursor_ = v;
  Services().SetCursor(v);
}

TWinControl* TScreen::ActiveControl() const {
  return activeForm_ != nullptr ? activeForm_->ActiveControl() : nullptr;
}

int TScreen::Width() const {
  return WidgetSet().ScreenSize().X;
}

int TScreen::Height() const {
  return WidgetSet().ScreenSize().Y;
}

void TScreen::AddForm(TCustomForm* f) {
  forms_.push_back(f);
}

void TScreen::RemoveForm(TCustomForm* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  // Leaves no active form rather than a stale pointer; picking a successor takes a separate
  // SetActiveForm(nullptr).
  if (activeForm_ == f) activeForm_ = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* f) {
  if (f == nullptr) {
    // The last visible form shown before becomes the active one again.
    activeForm_ = nullptr;
    // Newest addition first: with A, B and a hidden C, B is chosen. The form that was active is
    // still a candidate while listed and visible, and with no visible form the result stays null.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
      if ((*it)->Visible()) {
        activeForm_ = *it;
        break;
      }
    return;
  }
  activeForm_ = f;
}

void TScreen::AddDataModule(TDataModule* d) {
  dataModules_.push_back(d);
}

void TScreen::RemoveDataModule(TDataModule* d) {
  dataModules_.erase(std::remove(dataModules_.begin(), dataModules_.end(), d), dataModules_.end());
}

// ---- TDataModule --------------------------------------------------------------------------

const TClassInfo& TDataModule::StaticClass() {
  static const TClassInfo info("TDataModule", &TComponent::StaticClass());
  return info;
}

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
  Screen().AddDataModule(this);
}

TDataModule::~TDataModule() {
  // Runs before the removal, so the handler still finds this module in the screen's list.
  if (OnDestroy) Dispatch([this] { OnDestroy(this); });
  Screen().RemoveDataModule(this);
}

TScreen& Screen() {
  // Created on first use. A data module's constructor calls this, so the screen is destroyed after
  // any data module with static storage.
  static TScreen screen;
  return screen;
}

}  // namespace vcl
