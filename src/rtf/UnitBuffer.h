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
        : m_data(new char16_t[size_t(capacity)])
        , m_end(m_data.get())
        , m_limit(m_data.get() + capacity)
    {
    }

    qsizetype size() const { return m_end - m_data.get(); }
    bool empty() const { return m_end == m_data.get(); }
    qsizetype room() const { return m_limit - m_end; }
    QStringView view() const { return QStringView(m_data.get(), size()); }
    char16_t *data() { return m_data.get(); }

    // Each needs room for what it adds.
    void push(char16_t unit)
    {
        Q_ASSERT(room() >= 1);
        *m_end++ = unit;
    }
    // Where `count` units go, which the caller writes.
    char16_t *extend(qsizetype count)
    {
        Q_ASSERT(count >= 0 && room() >= count);
        return std::exchange(m_end, m_end + count);
    }

    void truncate(qsizetype size)
    {
        Q_ASSERT(size >= 0 && size <= this->size());
        m_end = m_data.get() + size;
    }
    void clear() { m_end = m_data.get(); }

private:
    std::unique_ptr<char16_t[]> m_data;
    char16_t *m_end;
    char16_t *m_limit;
};
