#include "codeview/CodeView.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

// Plain text goes into a view in pieces of 1 MiB (1,048,576 bytes): what
// stands at a cut shows and copies as it does anywhere else.
class PieceCutsTest : public QObject
{
    Q_OBJECT

private slots:
    void characterAtTheCut_data();
    void characterAtTheCut();
};

void PieceCutsTest::characterAtTheCut_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("character");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("before");

    const QByteArray mark("\xef\xbb\xbf");
    for (const int before : {1048575, 1048576, 1048577}) {
        // The text after the file's mark is what is cut.
        QTest::addRow("mark after %d bytes", before) << QByteArray() << mark << QStringLiteral("\uFEFF") << before;
        QTest::addRow("mark after the file's and %d bytes", before)
            << mark << mark << QStringLiteral("\uFEFF") << before;
        QTest::addRow("UTF-8 hanzi after %d bytes", before)
            << QByteArray() << QByteArray("\xe4\xb8\xad") << QStringLiteral("中") << before;
        QTest::addRow("UTF-8 pair after %d bytes", before)
            << QByteArray() << QByteArray("\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600") << before;
        QTest::addRow("GBK hanzi after %d bytes", before)
            << QByteArray() << QByteArray("\xd6\xd0") << QStringLiteral("中") << before;
    }
}

void PieceCutsTest::characterAtTheCut()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, character);
    QFETCH(QString, shown);
    QFETCH(int, before);
    CodeView view(CodeView::ReadOnly);
    view.showSnippet(head + QByteArray(before, 'x') + character + "y");

    const QString text = QString(before, u'x') + shown + u'y';
    // Long lines show as several paragraphs; the copy joins them again.
    QCOMPARE(view.toPlainText().remove(u'\n'), text);
    view.selectAll();
    view.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), text);
}

QTEST_MAIN(PieceCutsTest)
#include "tst_piece_cuts.moc"
