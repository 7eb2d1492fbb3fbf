// The current application services.
#include "vcl/Services.h"

#include "vcl/Forms.h"
#include "vcl/headless/HeadlessServices.h"

namespace vcl {

// Turns message box flags into the first button's result and keeps the pointer to the services in
// use, falling back to the headless ones while that pointer is null.
int FirstButtonResult(int flags) {
  switch (flags & MB_BUTTONMASK) {
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

void TServices::ShowError(const std::string& Message) {
  MessageBox(Message, Application().Title(), MB_OK | MB_ICONERROR);
}

namespace {
TServices* currentServices = nullptr;
}

TServices& Services() {
  return currentServices != nullptr ? *currentServices : headless::DefaultServices();
}

TServices* SetServices(TServices* services) {
  // Taken through Services(), so it is never null: with nothing installed it is the default
  // object.
  TServices* previous = &Services();
  currentServices = services;
  return previous;
}

}  // namespace vcl
