// A read that a signal interrupts before any byte came is tried again: the
// signal says nothing about the file. Signals handled without SA_RESTART,
// as the terminal's are, make a blocked read return EINTR.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "support/temp_tree.hpp"
#include "system/file_source.hpp"

namespace qvr::test {
namespace {

void ignore_signal(int) {}

// SIGUSR1 caught by a handler that does not restart calls, for the test's
// length.
class InterruptingSignal {
public:
    InterruptingSignal()
    {
        struct sigaction action {};
        action.sa_handler = ignore_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGUSR1, &action, &saved_);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &saved_, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction saved_ {};
};

TEST(FileSourceSignals, AReadInterruptedBeforeItsBytesCameIsTriedAgain)
{
    const InterruptingSignal signal;
    TempTree tree;
    tree.fifo("pipe");
    const std::string path = tree.path("pipe");
    // Less than a pipe holds, so that the writer never waits for the reader.
    const std::string content(3000, 'x');
    const pthread_t reader = pthread_self();
    std::thread writer([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        // The reader is now blocked in its first read, with nothing to read.
        for (int i = 0; i < 20; ++i) {
            pthread_kill(reader, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (std::size_t at = 0; at < content.size();) {
            const ssize_t put = ::write(fd, content.data() + at, content.size() - at);
            if (put <= 0)
                break;
            at += static_cast<std::size_t>(put);
        }
        ::close(fd);
    });

    std::string error;
    std::size_t total = 0;
    system::OpenedSource opened = system::open_source(path);
    if (!opened.source) {
        error = opened.error;
    } else {
        try {
            std::array<std::uint8_t, 4096> buffer{};
            while (const std::size_t got = opened.source->read(buffer))
                total += got;
        } catch (const system::ReadError& failure) {
            error = failure.what();
        }
    }
    writer.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(total, content.size());
}

} // namespace
} // namespace qvr::test
