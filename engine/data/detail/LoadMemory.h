#pragma once

// Private to engine/data: memory for the few large blocks one load uses and frees again (the
// parsed file's values, the path tables). A large scene's blocks are tens of megabytes that
// the allocator maps afresh for every load and returns at its end; writing them then costs a
// page fault every 4 KB, and walking them at random a TLB miss on most steps. Blocks of 2 MB
// and more are therefore mapped 2 MB-aligned and asked for in large pages where the system
// has them, and still given back as soon as the load frees them: nothing is kept between loads.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace ff::detail {

// `bytes` (at least 1) of memory aligned for any value; throws std::bad_alloc. `granted` says
// how many bytes the block holds, which FreeLoadBlock needs back.
void* AllocateLoadBlock(std::size_t bytes, std::size_t& granted);
void FreeLoadBlock(void* block, std::size_t granted) noexcept;

// A growable array of plain values in such a block: what the loader's big tables need of a
// vector, and no more. Values are copied bytewise when it grows.
template <class T>
class LoadBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LoadBuffer() = default;
    LoadBuffer(LoadBuffer&& other) noexcept
        : data_(other.data_), size_(other.size_), capacity_(other.capacity_), granted_(other.granted_) {
        other.data_ = nullptr;
        other.size_ = other.capacity_ = other.granted_ = 0;
    }
    LoadBuffer& operator=(LoadBuffer&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            granted_ = other.granted_;
            other.data_ = nullptr;
            other.size_ = other.capacity_ = other.granted_ = 0;
        }
        return *this;
    }
    LoadBuffer(const LoadBuffer&) = delete;
    LoadBuffer& operator=(const LoadBuffer&) = delete;
    ~LoadBuffer() { Release(); }

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] T* data() { return data_; }
    [[nodiscard]] const T* data() const { return data_; }
    [[nodiscard]] T* begin() { return data_; }
    [[nodiscard]] T* end() { return data_ + size_; }
    [[nodiscard]] const T* begin() const { return data_; }
    [[nodiscard]] const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n > capacity_) Grow(n);
    }
    void push_back(const T& v) {
        if (size_ == capacity_) Grow(Next(size_ + 1));
        data_[size_++] = v;
    }
    void append(const T* first, std::size_t n) {
        if (n == 0) return;
        if (size_ + n > capacity_) Grow(Next(size_ + n));
        std::memcpy(static_cast<void*>(data_ + size_), first, n * sizeof(T));
        size_ += n;
    }
    // `n` copies of `v` in place of what it held.
    void assign(std::size_t n, const T& v) {
        size_ = 0;
        reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            data_[i] = v;
        size_ = n;
    }

private:
    [[nodiscard]] std::size_t Next(std::size_t least) const {
        const std::size_t doubled = capacity_ < 8 ? 8 : 2 * capacity_;
        return doubled > least ? doubled : least;
    }
    void Grow(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        std::size_t granted = 0;
        T* fresh = static_cast<T*>(AllocateLoadBlock(n * sizeof(T), granted));
        if (size_ > 0) std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
        Release();
        data_ = fresh;
        capacity_ = granted / sizeof(T);
        granted_ = granted;
    }
    void Release() noexcept {
        if (data_ != nullptr) FreeLoadBlock(data_, granted_);
        data_ = nullptr;
        capacity_ = granted_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t granted_ = 0;
};

}  // namespace ff::detail
