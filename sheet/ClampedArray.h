// Counted arrays whose element access never leaves the storage: an index below the array reads the first
// element, one at or beyond it the last. The sheet, the clipboard and the sheet slots all rely on this
// (a row beyond the grid reads and writes the grid's last row).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

template <typename T>
class ClampedArray {
public:
    explicit ClampedArray(int n = 1) { allocate(n); }
    ClampedArray(const ClampedArray& o) : ClampedArray(o.count_) { std::copy_n(o.data_.get(), count_, data_.get()); }
    ClampedArray& operator=(const ClampedArray& o) {
        if (this != &o) {
            ClampedArray copy(o);
            swap(copy);
        }
        return *this;
    }
    ClampedArray(ClampedArray&&) noexcept = default;
    ClampedArray& operator=(ClampedArray&&) noexcept = default;

    int count() const { return count_; }

    // An empty array keeps one spare element so that at() always has something to give.
    T& at(long i) { return data_[clamp(i)]; }
    const T& at(long i) const { return data_[clamp(i)]; }

    // New storage every time; the first min(old, new) elements are copied across in index order.
    void resize(int n) {
        ClampedArray fresh(n);
        std::copy_n(data_.get(), std::min(count_, fresh.count_), fresh.data_.get());
        swap(fresh);
    }

    void swap(ClampedArray& o) noexcept {
        std::swap(count_, o.count_);
        std::swap(data_, o.data_);
    }

private:
    void allocate(int n) {
        count_ = n < 0 ? 0 : n;
        data_ = std::make_unique<T[]>(count_ > 0 ? count_ : 1);
    }
    std::size_t clamp(long i) const {
        if (i < 0 || count_ == 0) return 0;
        if (i >= count_) return std::size_t(count_ - 1);
        return std::size_t(i);
    }

    int count_ = 0;
    std::unique_ptr<T[]> data_;
};

// Rows × columns kept row after row in one ClampedArray. A row or column at or beyond the count is taken as
// the last one; a negative position is left as it is and the flat index then clamps, so it reaches a
// neighbouring cell, never memory outside the table.
template <typename T>
class ClampedMatrix {
public:
    ClampedMatrix(int rows = 1, int columns = 1) : rows_(rows), columns_(columns), cells_(rows * columns) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    T& at(long r, long c) { return cells_.at(flat(r, c)); }
    const T& at(long r, long c) const { return cells_.at(flat(r, c)); }

    class Row {
    public:
        Row(ClampedMatrix& m, long r) : m_(m), r_(r) {}
        T& at(long c) { return m_.at(r_, c); }

    private:
        ClampedMatrix& m_;
        long r_;
    };
    Row row(long r) { return Row(*this, r); }

    // Resizing keeps the storage order, not the positions (a new column count moves cells).
    void reshape(int rows, int columns) {
        cells_.resize(rows * columns);
        rows_ = rows;
        columns_ = columns;
    }
    void resize_rows(int n) { reshape(n, columns_); }
    void resize_columns(int n) { reshape(rows_, n); }

    ClampedArray<T>& cells() { return cells_; }

private:
    long flat(long r, long c) const {
        if (r >= rows_) r = rows_ - 1;
        if (c >= columns_) c = columns_ - 1;
        return long(columns_) * r + c;
    }

    int rows_;
    int columns_;
    ClampedArray<T> cells_;
};
