#pragma once
// Where the demonstration finds its files.
#include <string>

namespace demo {

// The folder of the running program's executable file, with its trailing separator; empty
// when the system cannot tell.
std::string ExecutableFolder();

// The fixed filter file of the two file buttons: c:\temp\pippo.txt on Windows, pippo.txt in
// the system's temporary folder elsewhere.
std::string FixedFilterFile();

}  // namespace demo
