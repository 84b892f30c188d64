#pragma once
// A list of images that stay in the file reports holding them: a report of
// ten thousand files refers to its images rather than moving each one (a
// few hundred bytes) out of its file's report and freeing that report.

#include <cstddef>
#include <iterator>
#include <vector>

#include "images/report.hpp"

namespace qvr {

class ImageRefs {
    using Pointers = std::vector<const images::ImageReport*>;

public:
    // Reads as a list of the images themselves.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = images::ImageReport;
        using difference_type = std::ptrdiff_t;
        using pointer = const images::ImageReport*;
        using reference = const images::ImageReport&;

        const_iterator() = default;
        explicit const_iterator(Pointers::const_iterator at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        Pointers::const_iterator at_;
    };

    // The image must outlive the list, where it is: in a report kept beside it.
    void add(const images::ImageReport& image) { images_.push_back(&image); }
    void reserve(std::size_t count) { images_.reserve(count); }

    const images::ImageReport& operator[](std::size_t index) const { return *images_[index]; }
    std::size_t size() const { return images_.size(); }
    bool empty() const { return images_.empty(); }
    const_iterator begin() const { return const_iterator(images_.begin()); }
    const_iterator end() const { return const_iterator(images_.end()); }

private:
    Pointers images_;
};

} // namespace qvr
