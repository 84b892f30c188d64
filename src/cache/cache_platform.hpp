#pragma once
// What the cache needs of the operating system besides the stamps; one
// implementation per platform (posix/, windows/).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvr::cache {

// $XDG_CACHE_HOME/qvrinfo (when absolute), else $HOME/.cache/qvrinfo;
// on Windows %LOCALAPPDATA%\qvrinfo. nullopt when the environment names
// none.
std::optional<std::string> default_cache_folder();

// The working folder, taken once for a run's many paths.
std::string working_folder();

// The path as one that means the same file from any working folder, by
// the working folder alone: no link is resolved.
std::string absolute_path(std::string_view path, const std::string& working);

// folder + the platform's separator + name.
std::string path_in(const std::string& folder, const std::string& name);

// Makes the folder and its parent when missing, readable by the user alone.
// Empty on success; otherwise the words for what failed.
std::string make_cache_folder(const std::string& folder);

// Whether anything is there under that name.
bool exists(const std::string& path);

// Renames from to to when to is free; never replaces. Empty on success.
std::string rename_aside(const std::string& from, const std::string& to);

// Removes a file of our own (a journal's shared-memory index). Quiet.
void remove_file(const std::string& path);

// The wall clock, in nanoseconds since 1970: what file times are told in.
std::int64_t wall_clock_ns();

} // namespace qvr::cache
