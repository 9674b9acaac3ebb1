#include "app/DisplayOpening.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// The toolkit hands back its default handler where none was installed.
QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;
QStringList failedPlatforms;

QString environmentOr(const char *name, const QString &unset)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? unset : value;
}

// What each platform that was tried would have connected to.
QString describeDisplays()
{
    QStringList displays;
    for (const QString &platform : std::as_const(failedPlatforms)) {
        if (platform == u"xcb")
            displays.append(environmentOr("DISPLAY", QStringLiteral("DISPLAY is not set")));
        else if (platform.startsWith(u"wayland"))
            displays.append(environmentOr("WAYLAND_DISPLAY", QStringLiteral("WAYLAND_DISPLAY is not set")));
        else
            displays.append(QStringLiteral("the platform \"%1\" did not start").arg(platform));
    }
    return displays.isEmpty() ? QStringLiteral("no platform plugin started") : displays.join(QStringLiteral(", "));
}

void giveHeldMessages()
{
    for (const HeldMessage &message : std::as_const(heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler(message.type, context, message.text);
    }
    heldMessages.clear();
}

void holdMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && text.contains(u"platform plugin")) {
        std::fprintf(stderr, "zendrilo: cannot open a display: %s\n", qPrintable(describeDisplays()));
        std::fflush(stderr);
        // The toolkit is half started: nothing of it may run on the way out.
        std::_Exit(EXIT_FAILURE);
    }
    if (type == QtFatalMsg) {
        giveHeldMessages();
        previousHandler(type, context, text);
        return;
    }
    static const QRegularExpression failedPlugin(
        QStringLiteral("Could not (?:load|find) the Qt platform plugin \"([^\"]+)\""));
    const QRegularExpressionMatch match = failedPlugin.match(text);
    if (match.hasMatch())
        failedPlatforms.append(match.captured(1));
    heldMessages.append({type, context.category, text});
}

} // namespace

namespace DisplayOpening {

void watch()
{
    previousHandler = qInstallMessageHandler(holdMessages);
    Q_ASSERT(previousHandler);
}

void opened()
{
    qInstallMessageHandler(previousHandler);
    giveHeldMessages();
    failedPlatforms.clear();
}

} // namespace DisplayOpening
