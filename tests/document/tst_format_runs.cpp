#include "document/FormatRuns.h"

#include <QTest>

// Runs are packed four bytes each, in groups that start afresh after a few
// thousand runs or where a start no longer fits its offset: every run must
// still be found where it was put, on either side of each cut.
class FormatRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyRunIsFoundAcrossGroups_data();
    void everyRunIsFoundAcrossGroups();
    void startsFarApartKeepTheirPlace_data();
    void startsFarApartKeepTheirPlace();
    void highestFormatsComeBack();
};

void FormatRunsTest::everyRunIsFoundAcrossGroups_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("4,095 runs") << 4095;
    QTest::newRow("4,096 runs") << 4096;
    QTest::newRow("4,097 runs") << 4097;
    QTest::newRow("8,193 runs") << 8193;
}

void FormatRunsTest::everyRunIsFoundAcrossGroups()
{
    QFETCH(int, count);
    FormatRuns runs;
    // Formats alternate, so that no two runs join.
    for (int i = 0; i < count; ++i)
        runs.add(2 * i, 2, i % 2);
    QCOMPARE(runs.end(), 2 * count);

    int seen = 0;
    for (auto run = runs.begin(); run != runs.finish(); ++run, ++seen) {
        QCOMPARE(run.start(), 2 * seen);
        QCOMPARE(run.end(), 2 * seen + 2);
        QCOMPARE(run.format(), seen % 2);
    }
    QCOMPARE(seen, count);
    for (int i = 0; i < count; ++i) {
        const auto run = runs.find(2 * i + 1);
        QCOMPARE(run.start(), 2 * i);
        QCOMPARE(run.format(), i % 2);
    }
    QVERIFY(runs.find(2 * count) == runs.finish());
}

void FormatRunsTest::startsFarApartKeepTheirPlace_data()
{
    QTest::addColumn<int>("gap");
    // A run's start is kept in 19 bits from its group's.
    QTest::newRow("524,287 on") << 524287;
    QTest::newRow("524,288 on") << 524288;
    QTest::newRow("524,289 on") << 524289;
}

void FormatRunsTest::startsFarApartKeepTheirPlace()
{
    QFETCH(int, gap);
    FormatRuns runs;
    runs.add(0, 1, 0);
    runs.add(gap, 1, 1);
    runs.add(gap + 1, 1, 0);

    const auto between = runs.find(gap - 1);
    QCOMPARE(between.format(), -1);
    QCOMPARE(between.start(), 1);
    QCOMPARE(between.end(), gap);
    const auto far = runs.find(gap);
    QCOMPARE(far.start(), gap);
    QCOMPARE(far.end(), gap + 1);
    QCOMPARE(far.format(), 1);
    const auto last = runs.find(gap + 1);
    QCOMPARE(last.start(), gap + 1);
    QCOMPARE(last.format(), 0);
}

void FormatRunsTest::highestFormatsComeBack()
{
    FormatRuns runs;
    runs.add(0, 3, 8190);
    runs.add(3, 3, 8189);
    runs.add(6, 3, -1);
    runs.add(9, 3, 8190);
    QList<int> formats;
    for (auto run = runs.begin(); run != runs.finish(); ++run)
        formats << run.format();
    QCOMPARE(formats, (QList<int>{8190, 8189, -1, 8190}));
}

QTEST_APPLESS_MAIN(FormatRunsTest)
#include "tst_format_runs.moc"
