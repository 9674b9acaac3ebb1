#include "catalogue/EffectCatalogue.h"

#include <QTest>

class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void entriesFollowTheirButtons();
    void titlesThatDifferFromCaptions_data();
    void titlesThatDifferFromCaptions();
    void explanationLookup_data();
    void explanationLookup();
};

void CatalogueTest::entriesFollowTheirButtons()
{
    const auto entries = EffectCatalogue::entries();
    QCOMPARE(entries.size(), size_t(14));
    for (const EffectEntry &effect : entries) {
        QCOMPARE(QString::fromLatin1(effect.button), QStringLiteral("Button%1").arg(effect.number));
        const QString directory = effect.number <= 10 ? QStringLiteral("classic/") : QStringLiteral("button/");
        QVERIFY(QString::fromUtf8(effect.snippetFile).startsWith(directory));
        QVERIFY(QString::fromUtf8(effect.snippetFile).endsWith(u".nls"));
        QVERIFY(QString::fromUtf8(effect.explanationFile).startsWith(directory));
        QCOMPARE(effect.category, effect.number <= 10 ? EffectCategory::Classic : EffectCategory::Button);
        // Every explanation sits beside its snippet, the screen shake's too.
        QCOMPARE(QString::fromUtf8(effect.explanationFile).chopped(4),
                 QString::fromUtf8(effect.snippetFile).chopped(4));
    }
}

void CatalogueTest::titlesThatDifferFromCaptions_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("bookmark") << 1 << "加入收藏" << "收藏本站";
    QTest::newRow("refresh") << 4 << "自动刷新" << "自动刷新网页";
    QTest::newRow("pop-up") << 7 << "弹出窗口" << "跳出窗口";
    QTest::newRow("same") << 12 << "全屏窗口" << "全屏窗口";
}

void CatalogueTest::titlesThatDifferFromCaptions()
{
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    const EffectEntry &effect = EffectCatalogue::entry(number);
    QCOMPARE(QString::fromUtf8(effect.caption), caption);
    QCOMPARE(QString::fromUtf8(effect.title), title);
}

void CatalogueTest::explanationLookup_data()
{
    QTest::addColumn<QString>("classic");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("classic only") << "自动刷新网页" << "" << QStringList{"classic/autofresh.hlp"};
    QTest::newRow("both, classic first")
        << "设为首页" << "全屏显示" << QStringList{"classic/index.hlp", "button/fullscr.hlp"};
    QTest::newRow("button only") << "" << "特效按钮" << QStringList{"button/texiao.hlp"};
    QTest::newRow("screen shake has its own") << "" << "屏幕抖动" << QStringList{"button/shake.hlp"};
    QTest::newRow("both empty") << "" << "" << QStringList{};
    QTest::newRow("trailing blank") << "自动刷新网页 " << "" << QStringList{};
    QTest::newRow("leading blank") << " 收藏本站" << "" << QStringList{};
    QTest::newRow("prefix only") << "自动刷新" << "" << QStringList{};
    QTest::newRow("extra characters") << "收藏本站网" << "" << QStringList{};
    QTest::newRow("caption is no title") << "弹出窗口" << "" << QStringList{};
    QTest::newRow("title of the pop-up") << "跳出窗口" << "" << QStringList{"classic/subwindow.hlp"};
    QTest::newRow("classic title in button view") << "" << "设为首页" << QStringList{};
    QTest::newRow("button title in classic view") << "全屏显示" << "" << QStringList{};
    QTest::newRow("no form in code page 936") << "收藏本站\U0001F600" << "" << QStringList{};
    QTest::newRow("traditional characters") << "設為首頁" << "" << QStringList{};
}

void CatalogueTest::explanationLookup()
{
    QFETCH(QString, classic);
    QFETCH(QString, button);
    QFETCH(QStringList, files);
    QCOMPARE(EffectCatalogue::explanationFiles(classic, button), files);
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
