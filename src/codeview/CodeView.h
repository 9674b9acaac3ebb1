#pragma once

#include "system/Result.h"

#include <QPlainTextEdit>

class LayoutFormats;
class QMenu;

// A view that shows one loaded data file, rich text or plain text. It
// scrolls by lines and lays out only what it shows, so that a file of any
// size stays quick to show.
class CodeView : public QPlainTextEdit
{
    Q_OBJECT

public:
    enum Mode { ReadOnly, Editable };

    // The most memory a load of a file of `bytes` takes at its peak,
    // whatever the file's shape, in address space as in memory used: a
    // share per byte and what the paragraphs of their own and the shown
    // screen take in any file. The memory benchmark shows where loads stand.
    // A file that needs more than the process can get is refused.
    static constexpr qint64 MemoryPerByte = 12;
    static constexpr qint64 memoryForLoad(qint64 bytes) { return MemoryPerByte * bytes + (qint64(64) << 20); }

    // A read-only view still lets the user select and copy, by mouse and keys.
    explicit CodeView(Mode mode, QWidget *parent = nullptr);

    // Replaces the content with the file's. Fails when the file cannot be
    // opened or needs more memory than there is (the content stays) or
    // cannot be read (the view is emptied).
    [[nodiscard]] Failure loadFromFile(const QString &path);

    // The first line as displayed, wrapped at the view's width, without its
    // line break and at most 4,096 bytes in code page 936.
    QString firstLine() const;

    void copyToClipboard();

    // The menu a right click opens; none by default.
    void setPopupMenu(QMenu *menu);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void takePendingResize();
    // Text to put on the clipboard, with the paragraphs that long lines
    // were shown in joined again.
    QString selectedCode() const;

    QMenu *m_popupMenu = nullptr;
    // Read-only views only; see loadFromFile.
    LayoutFormats *m_layoutFormats = nullptr;
};
