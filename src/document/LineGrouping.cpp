#include "document/LineGrouping.h"

#include "document/LongParagraphs.h"
#include "document/ParagraphBudget.h"
#include "text/ParagraphEnds.h"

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
