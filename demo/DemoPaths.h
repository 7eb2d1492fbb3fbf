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

// The fixed file lies in a folder that every user of the machine can write to, and a filter
// file carries SQL text (the extra condition and the order clause) into the queries. A file
// there that another user made is refused as unopenable, so nobody else's file is read.
void CheckOwnFile(const std::string& FileName);

}  // namespace demo
