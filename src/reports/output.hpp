#pragma once
// Where a command writes: standard output and standard error in the
// program, strings in the tests.

#include <cstdio>
#include <string>
#include <string_view>

namespace qvr {

class Output {
public:
    virtual ~Output() = default;
    virtual void write(std::string_view text) = 0;
    void line(std::string_view text)
    {
        write(text);
        write("\n");
    }
};

// Collects everything written.
class StringOutput final : public Output {
public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Writes to a C stream (stdout, stderr), which buffers.
class FileOutput final : public Output {
public:
    explicit FileOutput(std::FILE* file) : file_(file) {}
    void write(std::string_view text) override { (void)std::fwrite(text.data(), 1, text.size(), file_); }
    // Whether everything written so far reached the stream's file.
    bool flush() { return std::fflush(file_) == 0 && std::ferror(file_) == 0; }

private:
    std::FILE* file_;
};

} // namespace qvr
