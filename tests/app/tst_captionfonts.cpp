/*
 * Checks that the caption character list covers what the program's windows show, that characters
 * no font draws are named, and that the program itself reports them on standard error when it
 * starts. Test fonts are picked from the installed ones by what they draw. They are put alone into
 * a fontconfig configuration: built in memory for the direct calls, written as a fonts.conf file
 * for the program run as a separate process. The tests share one temporary directory as their
 * working directory.
 */
#include "AnsweredBoxes.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/CaptionFonts.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

// A configuration is released through fontconfig's own function, not with delete; unique_ptr does
// not call this for a null pointer.
struct ConfigDestroyer
{
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDestroyer>;

// A configuration of the given font files alone.
Config configOf(const QStringList &files)
{
    // A newly created configuration knows no fonts and reads no system directories, so only the
    // files added here count. An empty list gives a valid configuration without fonts, while a
    // file that cannot be added gives a null one.
    Config config(FcConfigCreate());
    for (const QString &file : files) {
        if (!FcConfigAppFontAddFile(config.get(),
                                    reinterpret_cast<const FcChar8 *>(QFile::encodeName(file).constData())))
            return {};
    }
    return config;
}

// The first installed font file that draws `A` and, as asked, all or none of
// the captions' characters; empty when there is none.
QString installedFont(bool drawsTheCaptions)
{
    // Doubles as the loop's stop condition: the search ends once a name is set.
    QString found;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_CHARSET, nullptr);
    // The null configuration stands for fontconfig's current one, and the empty pattern matches
    // all its fonts. Only the two listed properties are filled in.
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont && found.isEmpty(); ++i) {
        FcChar8 *file = nullptr;
        FcCharSet *charset = nullptr;
        // Both pointers refer to data the font set owns, so they are valid only until the set is
        // destroyed below.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch
            || !FcCharSetHasChar(charset, U'A'))
            continue;
        // A font that draws some but not all of the characters matches neither request: its count
        // is neither zero nor the full size.
        qsizetype drawn = 0;
        const QList<uint> characters = CaptionFonts::characters().toUcs4();
        for (const uint c : characters)
            drawn += FcCharSetHasChar(charset, c) ? 1 : 0;
        // The decoded name is a copy, so it outlives the font set.
        if (drawn == (drawsTheCaptions ? characters.size() : 0))
            found = QFile::decodeName(reinterpret_cast<const char *>(file));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// The texts are joined without separators, since only their characters matter. Children count
// whether visible or not, so a dialog that was opened and closed is still read.
QString shownTexts(const QWidget &window)
{
    QString texts = window.windowTitle();
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        texts += widget->windowTitle();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts += button->text();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts += label->text();
        // Tab captions are drawn by the tab bar and have no widgets of their own.
        if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts += tabs->tabText(i);
        }
        if (const auto *menu = qobject_cast<const QMenu *>(widget))
            texts += menu->title();
    }
    // Menu entries are actions, not widgets, so the loop above misses their texts.
    for (const QAction *action : window.findChildren<QAction *>())
        texts += action->text();
    return texts;
}

} // namespace

class CaptionFontsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void listHoldsEveryCaptionsCharacters();
    void namesWhatNoFontDraws_data();
    void namesWhatNoFontDraws();
    void programTellsAtStart();

private:
    QTemporaryDir m_dir;
};

void CaptionFontsTest::init()
{
    // Relative paths such as fonts.conf then fall inside the temporary directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

// The windows, both dialogs and the closing question, as the user meets them.
void CaptionFontsTest::listHoldsEveryCaptionsCharacters()
{
    ProgramWindows windows;
    {
        // Opening both dialogs makes them exist as children of the window, where shownTexts finds
        // them. The count of two also shows that no error box came between.
        ModalWatcher watcher;
        AnsweredBoxes boxes;
        windows.trigger(ObjectNames::aboutEntry);
        windows.trigger(ObjectNames::contextExplanationEntry);
        QCOMPARE(watcher.seen().size(), 2);
    }
    QString texts = shownTexts(windows.window);
    // The closing question is not read from the window's children but from the record of the
    // answered box.
    AnsweredBoxes question;
    windows.window.close();
    QCOMPARE(question.seen().size(), 1);
    texts += question.seen().first().title + question.seen().first().text;

    QString unlisted;
    for (const char32_t c : texts.toUcs4()) {
        // ASCII characters need not be listed: 'A' (0x41) is passed over, while '代' (0x4EE3) must
        // be in the list. Collecting the misses lets a failure print them all at once.
        if (c > 0x7f && !CaptionFonts::characters().contains(QStringView(QChar::fromUcs4(c))))
            unlisted += QStringView(QChar::fromUcs4(c));
    }
    QCOMPARE(unlisted, QString());
}

void CaptionFontsTest::namesWhatNoFontDraws_data()
{
    QTest::addColumn<bool>("latin");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("undrawn");
    // Without a font all six characters come back, in their order in the text; the Latin font
    // takes away only A and b.
    QTest::newRow("no font") << false << false << QStringLiteral("A代码：b？");
    QTest::newRow("a Latin font only") << true << false << QStringLiteral("代码：？");
    QTest::newRow("a Chinese font only") << false << true << QString();
    QTest::newRow("both") << true << true << QString();
}

void CaptionFontsTest::namesWhatNoFontDraws()
{
    QFETCH(bool, latin);
    QFETCH(bool, chinese);
    QFETCH(QString, undrawn);
    QStringList files;
    if (latin)
        files << installedFont(false);
    if (chinese)
        files << installedFont(true);
    // installedFont gives an empty name when it finds nothing. The "no font" row has an empty
    // list, which holds no such name, so it still runs.
    if (files.contains(QString()))
        QSKIP("no installed font of that kind");
    const Config config = configOf(files);
    QVERIFY(config);
    QCOMPARE(CaptionFonts::undrawn(QStringLiteral("A代码：b？"), config.get()), undrawn);
    if (chinese)
        QCOMPARE(CaptionFonts::undrawn(CaptionFonts::characters(), config.get()), QString());
}

// The program itself, under a font configuration that holds one Latin font.
void CaptionFontsTest::programTellsAtStart()
{
    // This font draws none of the caption characters, so the program has to name the whole list.
    const QString latin = installedFont(false);
    if (latin.isEmpty())
        QSKIP("no Latin font is installed");
    QVERIFY(QDir().mkpath(QStringLiteral("fonts")) && QDir().mkpath(QStringLiteral("cache")));
    // Linking the single file keeps its neighbours in the system's font directory out of the
    // configuration.
    QVERIFY(QFile::link(latin, QStringLiteral("fonts/") + QFileInfo(latin).fileName()));
    QFile conf(QStringLiteral("fonts.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The argument replaces both places of %1, so fonts and cache lie under the same absolute
    // path, wherever the program runs.
    conf.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig><dir>%1/fonts</dir><cachedir>%1/cache</cachedir></fontconfig>\n")
                   .arg(m_dir.path())
                   .toUtf8());
    conf.close();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child process gets this setting; the test's own fonts stay as they are.
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), m_dir.filePath(QStringLiteral("fonts.conf")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZENDRILO_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    // Output may arrive in pieces, so each try appends to what was read before. The words waited
    // for stand in the second line of the message, after the list of characters.
    QTRY_VERIFY_WITH_TIMEOUT((said += program.readAllStandardError()).contains("apt install"), 30000);
    program.kill();
    program.waitForFinished();
    const QString expected = QStringLiteral(
        "zendrilo: no installed font draws these characters of the captions, which show as empty boxes: %1\n"
        "zendrilo: install a font that does, such as fonts-wqy-microhei (apt install fonts-wqy-microhei)\n");
    // Looks for the message within the output, so other lines on standard error do no harm.
    QVERIFY2(QString::fromUtf8(said).contains(expected.arg(CaptionFonts::characters())), said.constData());
}

ZENDRILO_TEST_MAIN(CaptionFontsTest)
#include "tst_captionfonts.moc"
