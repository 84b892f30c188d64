#pragma once
// Writing a file the user asked for, under a name that must not be taken:
// the system call itself refuses a name that exists (anything at all, a
// dangling symbolic link included), since checking first and creating after
// is a race. One implementation per platform (posix/new_file_posix.cpp).

#include <string>
#include <string_view>

namespace qvr::system {

// Whether a name is free: nothing of that name, not even a dangling link.
// For a refusal before any work; write_new_file still refuses at the end.
bool name_is_free(std::string_view path);

// Creates the file and writes bytes to it; "" when done, else the words of
// the error ("file exists", "no space left on device"). A file this call
// created and could not write whole is removed again.
std::string write_new_file(std::string_view path, std::string_view bytes);

} // namespace qvr::system
