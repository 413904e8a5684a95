#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// `count` default-made items, in place when there are at most N of them, else on the heap: for the snapshots that
// hot paths take (a node's children, its handlers), which are nearly always small.
template <class T, size_t N>
class SmallBuffer {
public:
    explicit SmallBuffer(size_t count) : size_(count) {
        if (count > N) {
            many_.resize(count);
            data_ = many_.data();
        }
    }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    T& operator[](size_t i) { return data_[i]; }
    size_t size() const { return size_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }

private:
    T few_[N]{};
    std::vector<T> many_;
    T* data_ = few_;
    size_t size_;
};

}  // namespace engine
