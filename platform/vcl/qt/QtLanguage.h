#pragma once
// Qt's own texts (the edit boxes' context menus, the message boxes' buttons, the dialogs,
// the calendar's month and day names) follow the language chosen with vcl::SetLanguage.
#include <string>

namespace vcl::qt {

// Loads Qt's translation of that language (qtbase_<code>.qm in Qt's translations folder),
// in place of the one before, and makes it QLocale's default; "" puts Qt's own English and
// the system's locale back. Returns false when Qt has no translation for the language (Qt
// then speaks English; the locale still follows).
bool FollowLanguage(const std::string& Code);
// Installed by the start-up of the Qt widget set, removed by its stop.
void StartFollowingLanguage();
void StopFollowingLanguage();

}  // namespace vcl::qt
