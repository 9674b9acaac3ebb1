#include "codeview/CodeView.h"

#include "codeview/FormattingLayout.h"

#include "document/DocumentBuilding.h"
#include "document/LongParagraphs.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace {

constexpr qsizetype firstLineBytes = 4096;

// A reader is told at most this many characters of a load's text: more than
// it would speak, and far below what one D-Bus message may hold.
constexpr int noticeCharacters = 4096;

// Cuts the text where its code page 936 form would pass the byte limit.
QString limitedToBytes(const QString &text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes += text.at(i).unicode() < 0x80 ? 1 : 2;
        if (bytes > firstLineBytes)
            return text.left(i > 0 && text.at(i - 1).isHighSurrogate() ? i - 1 : i);
    }
    return text;
}

// The start of the text, as far as a reader is told of it, with paragraphs
// ending as the reader reads them.
QString noticedText(QTextDocument &document)
{
    QTextCursor start(&document);
    start.setPosition(std::min(document.characterCount() - 1, noticeCharacters), QTextCursor::KeepAnchor);
    QString text = start.selectedText();
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace

CodeView::CodeView(Mode mode, QWidget *parent)
    : QPlainTextEdit(parent)
{
    // A read-only view still lets the user select and copy.
    setReadOnly(mode == ReadOnly);
    if (mode == ReadOnly) {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto *const document = new QTextDocument(this);
        m_layoutFormats = new FormattingLayout(document);
        document->setDocumentLayout(m_layoutFormats);
        setDocument(document);
    }
    // The face the program has always asked for; where it is missing,
    // fontconfig's choice for it keeps plain text's size, 13 pixels.
    QFont plain(QStringLiteral("MS Sans Serif"));
    plain.setPixelSize(13);
    setFont(plain);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The selection shows only while the view has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
}

void CodeView::showSnippet(QByteArray bytes)
{
    // Handing the view a new document, or a new width, makes it visit every
    // paragraph; it takes its width while it holds little.
    takePendingResize();
    QTextDocument *const document = this->document();
    const QString removed = noticedText(*document);
    {
        // The editor would tell readers of each edit of the load with all
        // the text it put in: a reader listening waits seconds for a big
        // file, and one past a D-Bus message's size never reaches it. One
        // notice of the text's start goes instead.
        const QSignalBlocker quiet(document);
        fillDocument(std::move(bytes));
    }
    // Those who watch the content still hear, once, that it changed.
    emit document->contentsChanged();
    QAccessibleTextUpdateEvent notice(this, 0, removed, noticedText(*document));
    QAccessible::updateAccessibility(&notice);
    // A scroll bar the text brought narrows the viewport of a hidden view
    // only now.
    takePendingResize();
}

void CodeView::fillDocument(QByteArray bytes)
{
    // Undo records per insertion would cost more than the insertions.
    QTextDocument *const document = this->document();
    document->setUndoRedoEnabled(false);
    if (m_layoutFormats)
        m_layoutFormats->clearFormats();
    document->clear();
    // Text that goes in where the view's cursor is pushes the cursor to its
    // end, and putting it back makes the view lay out three screens of text
    // to repaint where it was. So the cursor waits at the top, before a
    // stand-in character that the text goes in after, and that goes last.
    QTextCursor edit(document);
    edit.insertText(QStringLiteral(" "));
    // New content shows from its top, whatever the old one was scrolled to.
    setTextCursor(QTextCursor(document));
    // The formats come within the snippet's edit, so that the layout finds
    // them when the edit ends and it catches up.
    edit.beginEditBlock();
    // Formats in an editable document move along with edits; a read-only
    // view spares its document their cost.
    const HeldFormats::Placement placement =
        m_layoutFormats ? HeldFormats::WithoutCharacterFormats : HeldFormats::WithCharacterFormats;
    BuiltDocument snippet = buildDocument(std::move(bytes), *document, placement);
    if (m_layoutFormats)
        m_layoutFormats->setFormats(std::move(snippet.formats), std::move(snippet.continuations));
    edit.endEditBlock();
    document->setUndoRedoEnabled(true);
}

// A view on a tab never shown yet has not taken its width. The view sizes
// its viewport, and the viewport's size is what the text wraps at.
void CodeView::takePendingResize()
{
    for (QWidget *widget : {static_cast<QWidget *>(this), viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resize(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resize);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

QString CodeView::firstLine() const
{
    // Laid out as it will be shown.
    const_cast<CodeView *>(this)->takePendingResize();

    const QTextBlock block = document()->firstBlock();
    if (!block.isValid() || block.length() <= 1)
        return {};
    // The view lays the paragraph out just so; a copy of that layout asks
    // nothing of the view or the rest of the document.
    const QTextDocument &text = *document();
    QTextLayout layout(block.text(), text.defaultFont());
    layout.setTextOption(text.defaultTextOption());
    // A read-only view keeps the formats in the paragraphs' layouts.
    if (m_layoutFormats)
        m_layoutFormats->ensureFormats(block);
    layout.setFormats(block.textFormats() + block.layout()->formats());
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(viewport()->width() - 2 * text.documentMargin());
    layout.endLayout();
    QString line = block.text().mid(first.textStart(), first.textLength());
    const qsizetype lineBreak = line.indexOf(QChar::LineSeparator);
    if (lineBreak >= 0)
        line.truncate(lineBreak);
    return limitedToBytes(line);
}

void CodeView::copyToClipboard()
{
    copy();
}

void CodeView::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
}

QMimeData *CodeView::createMimeDataFromSelection() const
{
    // Code pasted into a page editor must arrive as plain text.
    auto *data = new QMimeData;
    data->setText(selectedCode());
    return data;
}

// As the document's own plain text has it, but a paragraph that continues
// the one before follows it without a line break.
QString CodeView::selectedCode() const
{
    const QTextCursor cursor = textCursor();
    QString text = cursor.selectedText();
    QTextBlock block = document()->findBlock(cursor.selectionStart());
    char16_t *const data = reinterpret_cast<char16_t *>(text.data());
    qsizetype to = 0;
    for (qsizetype from = 0; from < text.size(); ++from) {
        switch (data[from]) {
        case QChar::ParagraphSeparator:
            block = block.next();
            if (!LongParagraphs::continues(block))
                data[to++] = u'\n';
            break;
        case QChar::LineSeparator:
            data[to++] = u'\n';
            break;
        case QChar::Nbsp:
            data[to++] = u' ';
            break;
        default:
            data[to++] = data[from];
        }
    }
    text.truncate(to);
    return text;
}

void CodeView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu)
        m_popupMenu->exec(event->globalPos());
    event->accept();
}
