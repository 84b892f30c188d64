#pragma once
// The cache as a command uses it: opened in the user's cache folder unless
// --no-cache says otherwise (or the environment names no such folder), and
// what it had to say written once the command's work is done, so that its
// lines never cut into a progress line.

#include <memory>
#include <string>
#include <vector>

#include "cache/cached_read.hpp"
#include "reports/output.hpp"

namespace qvr {

class CacheUse {
public:
    explicit CacheUse(bool wanted);
    CacheUse(const CacheUse&) = delete;
    CacheUse& operator=(const CacheUse&) = delete;
    ~CacheUse();

    // Null when no cache is used.
    cache::CachedReader* reader() const { return reader_.get(); }

    // Writes what is kept, then each line the cache had to say to err
    // (none when err is null).
    void finish(Output* err);

private:
    std::vector<std::string> notices_;
    std::unique_ptr<cache::CachedReader> reader_;
};

} // namespace qvr
