// A row drawn while the view is scrolled sideways: only the cells in view
// may be read. The model row ends where readable memory ends, so a draw
// that reads a whole row from there faults.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "console/row_drawing.hpp"

namespace {

// Two pages, the second unreadable; cells are placed at the end of the first.
class GuardedCells {
public:
    GuardedCells()
    {
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* base = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = base == MAP_FAILED ? nullptr : static_cast<char*>(base);
        if (base_ != nullptr && ::mprotect(base_ + page_, page_, PROT_NONE) != 0) {
            ::munmap(base_, 2 * page_);
            base_ = nullptr;
        }
    }
    ~GuardedCells()
    {
        if (base_ != nullptr)
            ::munmap(base_, 2 * page_);
    }
    GuardedCells(const GuardedCells&) = delete;
    GuardedCells& operator=(const GuardedCells&) = delete;

    bool ok() const { return base_ != nullptr; }
    // count cells holding text, blank-padded, ending at the unreadable page.
    char32_t* cells(std::string_view text, std::size_t count)
    {
        auto* cells = reinterpret_cast<char32_t*>(base_ + page_) - count;
        for (std::size_t c = 0; c < count; ++c)
            cells[c] = c < text.size() ? static_cast<char32_t>(text[c]) : U' ';
        return cells;
    }

private:
    std::size_t page_ = 0;
    char* base_ = nullptr;
};

TEST(RowDrawing, ScrolledSidewaysReadsOnlyTheCellsInView)
{
    GuardedCells memory;
    ASSERT_TRUE(memory.ok());
    constexpr int view_cols = 40;
    qvr::RowDrawing drawing;
    drawing.view = qvr::View{view_cols, 25, view_cols, 25, 0, 20};
    qvr::ShownRows state;
    state.cells.fill(qvr::blank_cells);
    state.cursor = qvr::TerminalCursor{0, 0, true};
    // The model's cells from column 20 on, the last of them in view.
    const char32_t* model = memory.cells("ab      cd", view_cols);
    char bytes[qvr::screen_cols * 8];
    const char* end = drawing.draw_row(model, view_cols, state, 2, bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), end), "\x1b[3Hab      cd");
    EXPECT_EQ(state.used[2], 10);
    EXPECT_EQ(state.ink[2], 4);
}

} // namespace
