#include "ViewLoading.h"
#include "catalogue/EffectCatalogue.h"
#include "codeview/CodeView.h"
#include "document/RichText.h"
#include "text/CodePage.h"

#include "ShownFormats.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

// Checks the files that ship in data/ against the catalogue, byte for byte,
// and as the code view shows them.
class ShippedDataTest : public QObject
{
    Q_OBJECT

private slots:
    void snippet_data();
    void snippet();
    void explanation_data();
    void explanation();
    void richTextForms();

private:
    void addEntryRows();
};

namespace {

QString dataPath(const char *relative)
{
    return QStringLiteral(ZENDRILO_DATA_DIR "/") + QString::fromUtf8(relative);
}

QByteArray readData(const char *relative)
{
    QFile file(dataPath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray titleBytes(const EffectEntry &entry)
{
    return CodePage::encode(QString::fromUtf8(entry.title), CodePage::Gbk).value_or(QByteArray());
}

// Every line break is CR LF: no lone CR, no lone LF.
bool onlyCrLf(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

// What is wrong with a plain text file; empty when nothing is.
QString plainTextFault(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("empty");
    if (CodePage::decode(bytes, CodePage::Gbk).contains(QChar::ReplacementCharacter))
        return QStringLiteral("not valid code page 936");
    if (!onlyCrLf(bytes))
        return QStringLiteral("line breaks other than CR LF");
    return {};
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Groups open and close in order, escaped braces aside.
bool balancedGroups(const QByteArray &bytes)
{
    int depth = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\')
            ++i;
        else if (bytes[i] == '{')
            ++depth;
        else if (bytes[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

struct Shown
{
    QString bold;
    QString monospace;
};

// The text the view shows in bold and in a fixed-pitch font. The format
// the reader set is what counts: the face fontconfig picks for it depends
// on the fonts installed and need not say it is fixed-pitch.
Shown boldAndMonospace(const QTextDocument &document)
{
    Shown shown;
    for (const ShownPiece &piece : shownPieces(document)) {
        if (piece.format.fontWeight() >= QFont::Bold)
            shown.bold += piece.text;
        // QFont::fixedPitch() gives what was asked for, not what was found.
        if (piece.format.font().resolve(document.defaultFont()).fixedPitch())
            shown.monospace += piece.text;
    }
    return shown;
}

} // namespace

void ShippedDataTest::addEntryRows()
{
    QTest::addColumn<int>("number");
    for (const EffectEntry &entry : EffectCatalogue::entries())
        QTest::newRow(entry.snippetFile) << entry.number;
}

void ShippedDataTest::snippet_data()
{
    addEntryRows();
}

void ShippedDataTest::snippet()
{
    QFETCH(int, number);
    const EffectEntry &entry = EffectCatalogue::entry(number);
    const QByteArray bytes = readData(entry.snippetFile);
    const QByteArray title = titleBytes(entry);
    QVERIFY(!title.isEmpty());

    // The first line is the title alone: nothing before it, no blanks, and
    // code after it.
    QVERIFY2(bytes.startsWith(title + "\r\n"), entry.snippetFile);
    QVERIFY(bytes.size() > title.size() + 2);
    QVERIFY(!QChar::isSpace(uchar(bytes.at(title.size() + 2))));
    QCOMPARE(plainTextFault(bytes), QString());

    CodeView view(CodeView::ReadOnly);
    view.resize(800, 600);
    QCOMPARE(Fixture::loadFailure(view, dataPath(entry.snippetFile)), QString());
    QCOMPARE(view.firstLine(), QString::fromUtf8(entry.title));
}

void ShippedDataTest::explanation_data()
{
    addEntryRows();
}

void ShippedDataTest::explanation()
{
    QFETCH(int, number);
    const EffectEntry &entry = EffectCatalogue::entry(number);
    const QByteArray bytes = readData(entry.explanationFile);
    QVERIFY2(!bytes.isEmpty(), entry.explanationFile);

    if (RichText::isRichText(bytes)) {
        // Every character outside ASCII is escaped, so the file reads the
        // same whatever code page opens it.
        QVERIFY(isAscii(bytes));
        QVERIFY(balancedGroups(bytes));
        QVERIFY(bytes.contains("\\ansicpg936"));
    } else {
        QCOMPARE(plainTextFault(bytes), QString());
        QVERIFY(bytes.startsWith(titleBytes(entry) + "\r\n"));
    }

    // Each explanation opens with its effect's title, decoded right.
    CodeView view(CodeView::ReadOnly);
    view.resize(800, 600);
    QCOMPARE(Fixture::loadFailure(view, dataPath(entry.explanationFile)), QString());
    QCOMPARE(view.firstLine(), QString::fromUtf8(entry.title));

    if (RichText::isRichText(bytes)) {
        const Shown shown = boldAndMonospace(*view.document());
        QVERIFY2(shown.bold.contains(QString::fromUtf8(entry.title)), qPrintable(shown.bold));
        QVERIFY2(!shown.monospace.trimmed().isEmpty(), "no code in a fixed-pitch font");
        QVERIFY2(isAscii(shown.monospace.toUtf8()), qPrintable(shown.monospace));
    }
}

void ShippedDataTest::richTextForms()
{
    // The rich explanations exercise both ways RTF writes Chinese.
    int rich = 0;
    bool hexPairs = false;
    bool unicode = false;
    for (const EffectEntry &entry : EffectCatalogue::entries()) {
        const QByteArray bytes = readData(entry.explanationFile);
        if (!RichText::isRichText(bytes))
            continue;
        ++rich;
        const QByteArray body = bytes.mid(bytes.indexOf("}}") + 2);
        hexPairs = hexPairs || body.contains("\\'");
        unicode = unicode || QString::fromLatin1(body).contains(QRegularExpression(QStringLiteral("\\\\u-?[0-9]")));
    }
    QVERIFY(rich >= 3);
    QVERIFY(hexPairs);
    QVERIFY(unicode);
}

QTEST_MAIN(ShippedDataTest)
#include "tst_shipped_data.moc"
