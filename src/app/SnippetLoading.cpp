#include "app/SnippetLoading.h"

#include "codeview/CodeView.h"
#include "document/FileReading.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <utility>

namespace {

// From this size a load may take a fifth of a second: in the slowest shape
// (a format change at every character) on a slower machine than the
// benchmarks'. Smaller files load before a pointer would be seen.
constexpr qint64 busyPointerFrom = qint64(1) << 20;

// The busy pointer for as long as it lives, on every path out.
class BusyPointer
{
public:
    explicit BusyPointer(bool shown)
        : m_shown(shown)
    {
        if (m_shown)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyPointer()
    {
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    const bool m_shown;
};

} // namespace

Failure showSnippetFile(CodeView &view, const QString &path)
{
    const BusyPointer busy(QFileInfo(path).size() >= busyPointerFrom);
    FileRead file = readSnippetFile(path);
    if (file.replacesShown)
        view.showSnippet(std::move(file.bytes));
    return file.failure;
}
