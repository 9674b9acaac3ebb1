#pragma once

#include <QStringView>
#include <memory>
#include <utility>

// UTF-16 text of a fixed capacity, appended to a unit at a time: the caller
// keeps room, so an append is a store, with no length or terminator to keep
// as a string would.
class UnitBuffer
{
public:
    explicit UnitBuffer(qsizetype capacity)
        : data_(new char16_t[size_t(capacity)])
        , end_(data_.get())
        , limit_(data_.get() + capacity)
    {
    }

    qsizetype size() const { return end_ - data_.get(); }
    bool empty() const { return end_ == data_.get(); }
    qsizetype room() const { return limit_ - end_; }
    QStringView view() const { return QStringView(data_.get(), size()); }
    char16_t *data() { return data_.get(); }

    // Each needs room for what it adds.
    void push(char16_t unit)
    {
        Q_ASSERT(room() >= 1);
        *end_++ = unit;
    }
    // Where `count` units go, which the caller writes.
    char16_t *extend(qsizetype count)
    {
        Q_ASSERT(count >= 0 && room() >= count);
        return std::exchange(end_, end_ + count);
    }

    void truncate(qsizetype size)
    {
        Q_ASSERT(size >= 0 && size <= this->size());
        end_ = data_.get() + size;
    }
    void clear() { end_ = data_.get(); }

private:
    std::unique_ptr<char16_t[]> data_;
    char16_t *end_;
    char16_t *limit_;
};
