#include "mainwindow/CodeView.h"

#include "platform/AppError.h"
#include "platform/CodePage.h"
#include "platform/FileContent.h"
#include "platform/rtf/RtfImport.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <utility>

namespace {

constexpr qsizetype firstLineBytes = 4096;

QString plainText(QByteArrayView bytes)
{
    QString text = CodePage::decode(bytes, CodePage::Gbk);
    // CR LF and a lone CR end lines as LF does; one pass, in place.
    qsizetype from = text.indexOf(u'\r');
    if (from < 0)
        return text;
    char16_t *const data = reinterpret_cast<char16_t *>(text.data());
    const qsizetype size = text.size();
    qsizetype to = from;
    for (; from < size; ++from) {
        if (data[from] != u'\r') {
            data[to++] = data[from];
            continue;
        }
        data[to++] = u'\n';
        if (from + 1 < size && data[from + 1] == u'\n')
            ++from;
    }
    text.truncate(to);
    return text;
}

// Cuts the text where its code page 936 form would pass the byte limit.
QString limitedToBytes(const QString &text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes += text.at(i).unicode() < 0x80 ? 1 : 2;
        if (bytes > firstLineBytes)
            return text.left(i);
    }
    return text;
}

} // namespace

CodeView::CodeView(Mode mode, QWidget *parent)
    : QTextEdit(parent)
    , m_mode(mode)
{
    applyMode();
    QFont plain(QStringLiteral("MS Sans Serif"));
    plain.setPixelSize(13);
    setFont(plain);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The selection shows only while the view has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
}

void CodeView::loadFromFile(const QString &path)
{
    const FileContent file(path);
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const AppError &) {
        clear();
        throw;
    }

    auto *document = new QTextDocument(this);
    // A null page size keeps the layout from running unwrapped over the
    // first screens before setDocument() gives the document its width.
    document->setPageSize(QSizeF(0, 0));
    document->setDefaultFont(font());
    document->setUndoRedoEnabled(false);
    if (RtfImport::isRichText(bytes)) {
        RtfImport::read(bytes, *document);
    } else {
        // The bytes go before the document takes its copy of the text.
        const QString text = plainText(std::exchange(bytes, {}));
        document->setPlainText(text);
    }
    document->setUndoRedoEnabled(true);
    replaceDocument(document);
}

void CodeView::replaceDocument(QTextDocument *document)
{
    // The editor deletes only the document it made itself; the ones we hand
    // it stay our children, and every loaded file would stay in memory.
    const QPointer<QTextDocument> previous = this->document();
    setDocument(document);
    if (previous && previous->parent() == this)
        delete previous;
    applyMode();
}

void CodeView::applyMode()
{
    setReadOnly(m_mode == ReadOnly);
    if (m_mode == ReadOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QString CodeView::firstLine() const
{
    // A view on a tab never shown yet has not taken its width; lay it out
    // as it will be shown.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        auto *self = const_cast<CodeView *>(this);
        QResizeEvent resize(size(), QSize());
        QCoreApplication::sendEvent(self, &resize);
        self->setAttribute(Qt::WA_PendingResizeEvent, false);
    }

    const QTextBlock block = document()->firstBlock();
    if (!block.isValid() || block.length() <= 1)
        return {};
    // Lays out the first block only, however long the document.
    document()->documentLayout()->blockBoundingRect(block);
    QString line = block.text();
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine first = layout->lineAt(0);
        line = line.mid(first.textStart(), first.textLength());
    }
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
    data->setText(textCursor().selection().toPlainText());
    return data;
}

void CodeView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu)
        m_popupMenu->exec(event->globalPos());
    event->accept();
}
