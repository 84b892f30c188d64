#pragma once
// What the platform the tests run on offers, for the cases that need more
// than every platform has. One implementation per platform.

#include <string>

#include <gtest/gtest.h>

namespace qvr::test {

enum class Feature {
    fifos,            // named pipes in the file system
    unreadable_files, // a file or folder whose read access can be taken away
    symbolic_links,   // links that anyone may make, in the test's folder
    endless_device,   // a device that gives bytes for ever, such as /dev/zero
    byte_names,       // file names of any bytes: controls, bytes that are no UTF-8
};

// Why this platform, or this run, lacks the feature; empty when it has it.
std::string missing_feature(Feature feature);

// A device that reads as empty: "/dev/null", "NUL".
std::string null_device();

// The variable that names the folder the program keeps its cache under
// (XDG_CACHE_HOME; LOCALAPPDATA on Windows), and setting it for this process.
std::string cache_home_variable();
void set_environment(const std::string& name, const std::string& value);

} // namespace qvr::test

// Skips the rest of a test, saying why, where the feature is missing.
#define QVR_SKIP_WITHOUT(feature)                                                                                      \
    if (const std::string qvr_missing = ::qvr::test::missing_feature(::qvr::test::Feature::feature);                   \
        !qvr_missing.empty())                                                                                          \
    GTEST_SKIP() << qvr_missing
