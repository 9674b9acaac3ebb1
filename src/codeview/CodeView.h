#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

class FormattingLayout;
class QMenu;

// A view that shows one loaded data file, rich text or plain text. It
// scrolls by lines and lays out only what it shows, so that a file of any
// size stays quick to show.
class CodeView : public QPlainTextEdit
{
    Q_OBJECT

public:
    enum Mode { ReadOnly, Editable };

    // A read-only view still lets the user select and copy, by mouse and keys.
    explicit CodeView(Mode mode, QWidget *parent = nullptr);

    // Replaces the content with the snippet that the bytes of a data file
    // make, shown from its top. Screen readers hear of it once, with the
    // start of the old and of the new text.
    void showSnippet(QByteArray bytes);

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
    // Replaces the document's content, with no word to readers.
    void fillDocument(QByteArray bytes);
    void takePendingResize();
    // Text to put on the clipboard, with the paragraphs that long lines
    // were shown in joined again.
    QString selectedCode() const;

    QMenu *m_popupMenu = nullptr;
    // Read-only views only; see showSnippet.
    FormattingLayout *m_layoutFormats = nullptr;
};
