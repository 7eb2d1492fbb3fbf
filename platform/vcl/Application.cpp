// TApplication, the dispatch point and ShowMessage.
#include <algorithm>
#include <cstdio>

#include "vcl/Busy.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace vcl {

// Drives the program through the widget set's event loop, remembers the main form and destroys
// released forms later, once the loop or a ProcessMessages call has handed control back. Event
// handlers enter through the two Dispatch functions, which run nothing while a busy state exists
// and turn whatever a handler throws into a call to HandleException or to the form's own
// OnException. Notification drops a dying form from both the main-form pointer and the release
// queue.
const TClassInfo& TApplication::StaticClass() {
  static const TClassInfo info("TApplication", &TComponent::StaticClass());
  return info;
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  DestroyReleased();
  // The forms go before the screen that lists them (the screen is made first and so
  // outlives this object); owned components would go later anyway.
  DestroyComponents();
}

void TApplication::SetMainForm(TCustomForm* f) {
  if (f == mainForm_) return;
  // A form owned by the application reports its removal through ownership, so only a form with
  // another owner needs a free notification.
  if (mainForm_ != nullptr && mainForm_->Owner() != this) mainForm_->RemoveFreeNotification(this);
  mainForm_ = f;
  if (f != nullptr && f->Owner() != this) f->FreeNotification(this);
}

void TApplication::FormCreated(TCustomForm* form) {
  // The first form created becomes the main form unless one was set before. This happens ahead of
  // DoCreate, so code run from there already finds it as the main form.
  if (mainForm_ == nullptr) mainForm_ = form;
  form->DoCreate();
}

void TApplication::Run() {
  // A Terminate that came before Run, say while the forms were being created, keeps the main form
  // hidden and the loop unstarted.
  if (mainForm_ != nullptr && !terminated_) mainForm_->Show();
  if (!terminated_) WidgetSet().Run();
  DestroyReleased();
}

void TApplication::Terminate() {
  terminated_ = true;
  WidgetSet().Quit();
}

void TApplication::ProcessMessages() {
  WidgetSet().ProcessMessages();
  DestroyReleased();
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  return Services().MessageBox(Text, Caption.empty() ? title_ : Caption, Flags);
}

void TApplication::ShowException(const std::exception& E) {
  Services().MessageBox(E.what(), title_, MB_OK | MB_ICONERROR);
}

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
  if (OnException) {
    OnException(Sender, E);
  } else {
    ShowException(E);
  }
}

void TApplication::QueueRelease(TCustomForm* form) {
  // A form queued twice would be deleted twice.
  if (std::find(released_.begin(), released_.end(), form) != released_.end()) return;
  released_.push_back(form);
  // If something else destroys the form first, Notification takes it off the queue and
  // DestroyReleased never sees a dead pointer.
  form->FreeNotification(this);
}

void TApplication::DestroyReleased() {
  while (!released_.empty()) {
    TCustomForm* form = released_.back();
    // The form leaves the queue before it is deleted, so a nested call from its destructor cannot
    // delete it again. The loop looks at the queue afresh each round and so also takes forms
    // queued meanwhile.
    released_.pop_back();
    form->RemoveFreeNotification(this);
    delete form;
  }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == mainForm_) mainForm_ = nullptr;
  released_.erase(std::remove(released_.begin(), released_.end(), AComponent), released_.end());
}

TApplication& Application() {
  Screen();  // made first, so that it outlives the application and its forms
  static TApplication application;
  return application;
}

void ShowMessage(const std::string& Text) {
  Application().MessageBox(Text, Application().Title(), MB_OK);
}

bool Dispatch(const std::function<void()>& handler) noexcept {
  // False means either that the handler did not run or that it threw.
  if (Busy()) return false;
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    try {
      // Showing the error can throw as well, and an exception leaving a noexcept function would
      // end the program.
      Application().HandleException(nullptr, e);
    } catch (...) {
      std::fputs("error while showing an error\n", stderr);
    }
  } catch (...) {
    try {
      Application().HandleException(nullptr, Exception(Text(msg::UnknownError)));
    } catch (...) {
      std::fputs("error while showing an error\n", stderr);
    }
  }
  return false;
}

bool Dispatch(const std::function<void()>& handler,
              const std::function<TCustomForm*()>& FormOf) noexcept {
  if (Busy()) return false;
  bool ok = false;
  auto handle = [&FormOf](const std::exception& e) {
    try {
      // FormOf is asked only when the form is needed, after the handler has run, because the
      // handler may have changed which form there is.
      TCustomForm* form = FormOf ? FormOf() : nullptr;
      if (form != nullptr && form->OnException)
        form->OnException(form, e);
      else
        Application().HandleException(nullptr, e);
    } catch (...) {
      std::fputs("error while showing an error\n", stderr);
    }
  };
  try {
    handler();
    ok = true;
  } catch (const std::exception& e) {
    handle(e);
  } catch (...) {
    handle(Exception(Text(msg::UnknownError)));
  }
  // The user action is reported even when the handler failed. An exception from here makes the
  // result false although the handler itself succeeded.
  try {
    TCustomForm* form = FormOf ? FormOf() : nullptr;
    if (form != nullptr && form->OnUserAction) form->OnUserAction(form);
  } catch (const std::exception& e) {
    handle(e);
    ok = false;
  } catch (...) {
    handle(Exception(Text(msg::UnknownError)));
    ok = false;
  }
  return ok;
}

}  // namespace vcl
