#include "document/LineGrouping.h"

#include "document/LongParagraphs.h"
#include "document/ParagraphBudget.h"
#include "text/ParagraphEnds.h"

#include <QTextCursor>
#include <QTextDocument>

// A shared paragraph is never split for its lines alone.
static_assert(ParagraphBudget::GroupLines <= LongParagraphs::MaxLines);

bool LineGrouping::groupLines(QString &text, ParagraphBudget &budget)
{
    // In place: what is written never passes what is read.
    char16_t *const data = reinterpret_cast<char16_t *>(text.data());
    const qsizetype size = text.size();
    qsizetype out = 0;
    qsizetype lineStart = 0;
    unsigned separators = 0;
    for (qsizetype i = 0; i < size; ++i) {
        separators |= unsigned(data[i] == QChar::LineSeparator);
        const qsizetype end = ParagraphEnds::lengthAt(data, i, size);
        if (end == 0) {
            data[out++] = data[i];
            continue;
        }
        if (end == 2)
            ++i;
        budget.add(out - lineStart);
        data[out++] = budget.startsParagraph() ? u'\n' : char16_t(QChar::LineSeparator);
        lineStart = out;
    }
    budget.add(out - lineStart);
    text.truncate(out);
    return separators != 0;
}

QVarLengthArray<qsizetype, ParagraphBudget::OwnLastParagraphs>
LineGrouping::endLastLines(QString &held, qsizetype heldAt, QTextDocument &document, int start,
                           const ParagraphBudget &budget)
{
    const QVarLengthArray<qsizetype, ParagraphBudget::OwnLastParagraphs> separators = budget.lastLineSeparators();
    QTextCursor edit(&document);
    for (const qsizetype at : separators) {
        if (at >= heldAt) {
            Q_ASSERT(held.at(at - heldAt) == QChar::LineSeparator);
            held[at - heldAt] = QChar::ParagraphSeparator;
            continue;
        }
        // Seldom: only where the last piece of the text holds few lines.
        edit.setPosition(start + int(at));
        Q_ASSERT(document.characterAt(edit.position()) == QChar::LineSeparator);
        edit.setPosition(start + int(at) + 1, QTextCursor::KeepAnchor);
        edit.insertBlock();
    }
    return separators;
}
