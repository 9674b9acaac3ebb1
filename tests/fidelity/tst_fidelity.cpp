#include "ViewLoading.h"
#include "codeview/CodeView.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

namespace {

// The words of a text in order: what lies between its blanks, tabs and
// line breaks. LibreOffice's text export lays out the same text otherwise
// than the view shows it:
// - a line break inside a paragraph (\line) ends a line in its export,
//   where the view has a line separator;
// - it puts each table cell on a line of its own, and after a cell that
//   ends with a paragraph an empty line, where the view shows a row on one
//   line with a tab between cells;
// - it indents list items by four spaces and puts a space after the label,
//   where the view shows the label the writer wrote for readers without
//   lists, followed by a tab.
// No-break spaces count as letters, so these must match.
QStringList words(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[ \\t\\r\\n\\x{2028}\\x{2029}]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

} // namespace

// RTF written by real word processors from the same documents, shown by the
// code view, against the text that LibreOffice extracts from each file.
// fidelity.sh writes the files into FIDELITY_DIR and runs this.
class FidelityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void viewShowsTheWritersText_data();
    void viewShowsTheWritersText();

private:
    QDir m_files;
};

void FidelityTest::initTestCase()
{
    const QString directory = qEnvironmentVariable("FIDELITY_DIR");
    QVERIFY2(!directory.isEmpty(), "run by fidelity.sh");
    m_files = QDir(directory);
}

void FidelityTest::viewShowsTheWritersText_data()
{
    QTest::addColumn<QString>("name");
    for (const char *writer : {"libreoffice", "pandoc"}) {
        for (const char *language : {"zh", "en"}) {
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(writer), QLatin1String(language));
            QTest::newRow(qPrintable(name)) << name;
        }
    }
}

void FidelityTest::viewShowsTheWritersText()
{
    QFETCH(QString, name);
    const QString rtf = m_files.filePath(name + QStringLiteral(".rtf"));
    const QString extracted = readUtf8(m_files.filePath(name + QStringLiteral(".txt")));
    QVERIFY2(extracted.size() > 200, "LibreOffice extracted no text");

    CodeView view(CodeView::ReadOnly);
    QCOMPARE(Fixture::loadFailure(view, rtf), QString());
    QCOMPARE(words(view.document()->toRawText()), words(extracted));
}

QTEST_MAIN(FidelityTest)
#include "tst_fidelity.moc"
