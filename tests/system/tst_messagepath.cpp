/*
 * Checks the text that messagePath returns for paths holding characters a reader could miss or be
 * misled by. Each row pairs a raw path with the exact string to be shown, and the test function
 * makes one comparison per row. The rows set three rules: a plain blank is kept unless it follows
 * another one, special spaces and invisible characters become visible escapes, and a direction
 * control also puts the whole result between isolate marks.
 */
#include "system/MessagePath.h"

#include <QTest>

namespace {

// First strong isolate and its closer, pop directional isolate: text between them gets its own
// direction and does not reorder what surrounds it. The expected strings hold them as real
// characters, not as escapes.
const QString isolateStart = QStringLiteral("\u2068");
const QString isolateEnd = QStringLiteral("\u2069");

} // namespace

// Paths as the error box shows them, literal in and literal out.
class MessagePathTest : public QObject
{
    Q_OBJECT

private slots:
    void showsEveryPathSafely_data();
    void showsEveryPathSafely();
};

void MessagePathTest::showsEveryPathSafely_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QStringLiteral("/home/u/网页 特效/a.nls") << QStringLiteral("/home/u/网页 特效/a.nls");
    QTest::newRow("blanks at both ends") << QStringLiteral(" a b ") << QStringLiteral(" a b ");
    // The first blank of a run stays and the ones after it are written \x20.
    QTest::newRow("two blanks") << QStringLiteral("a  b") << QStringLiteral("a \\x20b");
    // Six blanks become one blank and five escapes, so padding that would set a false message
    // apart stays visible.
    QTest::newRow("a run of blanks") << QStringLiteral("ok      SYSTEM ERROR: your files are locked.")
                                     << QStringLiteral(
                                            "ok \\x20\\x20\\x20\\x20\\x20SYSTEM ERROR: your files are locked.");
    QTest::newRow("blanks apart") << QStringLiteral("a b c") << QStringLiteral("a b c");
    // An escaped separator does not start a run: the blank after U+00A0 stays plain, as does the
    // one before U+3000.
    QTest::newRow("a blank after an escaped one")
        << QStringLiteral("a\u00A0 b \u3000") << QStringLiteral("a\\xa0 b \\u3000");

    // Every space separator but U+0020, each alone between two letters.
    QTest::newRow("U+00A0") << QStringLiteral("a\u00A0b") << QStringLiteral("a\\xa0b");
    QTest::newRow("U+1680") << QStringLiteral("a\u1680b") << QStringLiteral("a\\u1680b");
    QTest::newRow("U+2000") << QStringLiteral("a\u2000b") << QStringLiteral("a\\u2000b");
    QTest::newRow("U+2001") << QStringLiteral("a\u2001b") << QStringLiteral("a\\u2001b");
    QTest::newRow("U+2002") << QStringLiteral("a\u2002b") << QStringLiteral("a\\u2002b");
    QTest::newRow("U+2003") << QStringLiteral("a\u2003b") << QStringLiteral("a\\u2003b");
    QTest::newRow("U+2004") << QStringLiteral("a\u2004b") << QStringLiteral("a\\u2004b");
    QTest::newRow("U+2005") << QStringLiteral("a\u2005b") << QStringLiteral("a\\u2005b");
    QTest::newRow("U+2006") << QStringLiteral("a\u2006b") << QStringLiteral("a\\u2006b");
    QTest::newRow("U+2007") << QStringLiteral("a\u2007b") << QStringLiteral("a\\u2007b");
    QTest::newRow("U+2008") << QStringLiteral("a\u2008b") << QStringLiteral("a\\u2008b");
    QTest::newRow("U+2009") << QStringLiteral("a\u2009b") << QStringLiteral("a\\u2009b");
    QTest::newRow("U+200A") << QStringLiteral("a\u200Ab") << QStringLiteral("a\\u200ab");
    QTest::newRow("U+202F") << QStringLiteral("a\u202Fb") << QStringLiteral("a\\u202fb");
    QTest::newRow("U+205F") << QStringLiteral("a\u205Fb") << QStringLiteral("a\\u205fb");
    QTest::newRow("U+3000") << QStringLiteral("a\u3000b") << QStringLiteral("a\\u3000b");

    // Every bidirectional control: escaped, and the path kept apart from
    // the text around it.
    QTest::newRow("U+061C") << QStringLiteral("a\u061Cb") << isolateStart + QStringLiteral("a\\u061cb") + isolateEnd;
    QTest::newRow("U+200E") << QStringLiteral("a\u200Eb") << isolateStart + QStringLiteral("a\\u200eb") + isolateEnd;
    QTest::newRow("U+200F") << QStringLiteral("a\u200Fb") << isolateStart + QStringLiteral("a\\u200fb") + isolateEnd;
    QTest::newRow("U+202A") << QStringLiteral("a\u202Ab") << isolateStart + QStringLiteral("a\\u202ab") + isolateEnd;
    QTest::newRow("U+202B") << QStringLiteral("a\u202Bb") << isolateStart + QStringLiteral("a\\u202bb") + isolateEnd;
    QTest::newRow("U+202C") << QStringLiteral("a\u202Cb") << isolateStart + QStringLiteral("a\\u202cb") + isolateEnd;
    QTest::newRow("U+202D") << QStringLiteral("a\u202Db") << isolateStart + QStringLiteral("a\\u202db") + isolateEnd;
    QTest::newRow("U+202E") << QStringLiteral("a\u202Eb") << isolateStart + QStringLiteral("a\\u202eb") + isolateEnd;
    QTest::newRow("U+2066") << QStringLiteral("a\u2066b") << isolateStart + QStringLiteral("a\\u2066b") + isolateEnd;
    QTest::newRow("U+2067") << QStringLiteral("a\u2067b") << isolateStart + QStringLiteral("a\\u2067b") + isolateEnd;
    QTest::newRow("U+2068") << QStringLiteral("a\u2068b") << isolateStart + QStringLiteral("a\\u2068b") + isolateEnd;
    // Left raw, this one would close the surrounding isolate early and let the rest of the path
    // affect the text after it.
    QTest::newRow("U+2069") << QStringLiteral("a\u2069b") << isolateStart + QStringLiteral("a\\u2069b") + isolateEnd;
    // Invisible but no control of direction: escaped, not isolated.
    QTest::newRow("U+200B") << QStringLiteral("a\u200Bb") << QStringLiteral("a\\u200bb");
    QTest::newRow("U+2060") << QStringLiteral("a\u2060b") << QStringLiteral("a\\u2060b");
}

void MessagePathTest::showsEveryPathSafely()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // The whole string is compared, so a missing or extra isolate mark fails as well.
    QCOMPARE(messagePath(path), shown);
}

QTEST_GUILESS_MAIN(MessagePathTest)
#include "tst_messagepath.moc"
