// Built with nothing but pkg-config's flags for quaerix: a panel on a form of the headless
// widget set. Prints the version header's version and the panel's class as the library
// knows it; the exit code is 0 when the class is TQuaerix.
#include <Quaerix/Version.h>
#include <Quaerix/panel/Quaerix.h>
#include <Quaerix/vcl/Forms.h>

#include <iostream>

int main() {
  vcl::TForm form(nullptr);
  auto* panel = new quaerix::TQuaerix(&form);
  panel->SetParent(&form);
  std::cout << "Quaerix " << QUAERIX_VERSION_STRING << ": " << panel->ClassName() << "\n";
  return panel->ClassName() == "TQuaerix" ? 0 : 1;
}
