#include "document/DocumentBuilding.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// A file's bytes are let go as soon as the document holds their text: a
// view lays the document out once its edit ends, and the bytes held beside
// it then would count twice against the memory a load may take.
class SnippetBytesTest : public QObject
{
    Q_OBJECT

private slots:
    void bytesGoBeforeTheEditEnds_data();
    void bytesGoBeforeTheEditEnds();
};

void SnippetBytesTest::bytesGoBeforeTheEditEnds_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("plain text") << QByteArray("line\r\n").repeated(3000);
    QTest::newRow("a long line") << QByteArray(40000, 'x');
    QTest::newRow("rich text") << "{\\rtf1 " + QByteArray("{\\b x}\\par ").repeated(3000) + "}";
}

void SnippetBytesTest::bytesGoBeforeTheEditEnds()
{
    QFETCH(QByteArray, content);
    QTextDocument document;
    // A document tells of its changes once it has a layout, as a view's has.
    (void)document.documentLayout();
    QTextCursor(&document).insertText(QStringLiteral(" "));
    // The bytes of their own, and a second reference to them, which is
    // alone again once the build has let its own go.
    QByteArray bytes(content.constData(), content.size());
    const QByteArray watched = bytes;
    QVERIFY(!watched.isDetached());
    // The stand-in's insertion is told of before the build starts.
    int changes = 0;
    bool heldAtTheEnd = true;
    connect(&document, &QTextDocument::contentsChange, this, [&] {
        ++changes;
        heldAtTheEnd = !watched.isDetached();
    });
    buildDocument(std::move(bytes), document, HeldFormats::WithoutCharacterFormats);
    QCOMPARE(changes, 1);
    QVERIFY(!heldAtTheEnd);
}

QTEST_MAIN(SnippetBytesTest)
#include "tst_snippet_bytes.moc"
