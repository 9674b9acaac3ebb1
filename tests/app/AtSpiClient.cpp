/*
 * Plays the part of an assistive tool on the accessibility bus, so that tests can look at and
 * drive a running application from outside. The session bus gives the address of that separate
 * bus, the constructor connects to it, and application() picks a process's root object out of the
 * registry's children. From there children() leads down the tree, and the other readers ask an
 * object for its name, role, states, actions or text. Nothing is cached: an object is just a
 * service name and a path, and its details are asked for again over D-Bus through call(), which
 * blocks.
 */
#include "AtSpiClient.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// Unpacks an array of (service, path) structures. A failed call gives an empty list, the same as
// an object without children.
QList<AtSpiClient::Object> readObjects(const QDBusMessage &reply)
{
    QList<AtSpiClient::Object> objects;
    // The type is checked as well as the arguments, since an error reply can carry an argument
    // too, its message, which is no array.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return objects;
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        AtSpiClient::Object object;
        argument.beginStructure();
        argument >> object.service >> object.path;
        argument.endStructure();
        objects.append(object);
    }
    argument.endArray();
    return objects;
}

} // namespace

QString AtSpiClient::busAddress()
{
    // A plain call: QDBusInterface would introspect, and Qt keeps what it
    // learns for good.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return address.isValid() ? address.value() : QString();
}

// Qt keeps connections by name for the whole process, and connecting again under a name in use
// returns the existing connection whatever the address. So only one client should exist at a time.
AtSpiClient::AtSpiClient(const QString &address)
    : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("at-spi")))
{
}

// Frees the name, so that a later client connects to its own address instead of getting this
// connection back.
AtSpiClient::~AtSpiClient()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("at-spi"));
}

// The bus itself tells which process owns a service name, so the match does not rest on what an
// application calls itself. Gives nullopt while the process has not registered.
std::optional<AtSpiClient::Object> AtSpiClient::application(qint64 pid) const
{
    const Object registry{QStringLiteral("org.a11y.atspi.Registry"), QDBusObjectPath(rootPath)};
    for (const Object &application : children(registry)) {
        // An application that leaves the bus between the two calls has no valid owner and is
        // passed over.
        const QDBusReply<uint> owner = m_bus.interface()->servicePid(application.service);
        if (owner.isValid() && owner.value() == pid)
            return application;
    }
    return std::nullopt;
}

QList<AtSpiClient::Object> AtSpiClient::children(const Object &object) const
{
    return readObjects(call(object, accessibleInterface, QStringLiteral("GetChildren")));
}

QString AtSpiClient::name(const Object &object) const
{
    return property(object, QStringLiteral("Name")).toString();
}

QString AtSpiClient::roleName(const Object &object) const
{
    const QDBusMessage reply = call(object, accessibleInterface, QStringLiteral("GetRoleName"));
    return reply.arguments().value(0).toString();
}

QList<uint> AtSpiClient::states(const Object &object) const
{
    const QDBusMessage reply = call(object, accessibleInterface, QStringLiteral("GetState"));
    QList<uint> states;
    if (reply.arguments().isEmpty())
        return states;
    // The states are a bit set in 32-bit words, lowest first: bit 3 of word 1 gives state 1 * 32 +
    // 3 = 35.
    const auto words = qdbus_cast<QList<uint>>(reply.arguments().constFirst());
    for (qsizetype word = 0; word < words.size(); ++word) {
        for (uint bit = 0; bit < 32; ++bit) {
            if (words.at(word) & (1u << bit))
                states.append(uint(word) * 32 + bit);
        }
    }
    return states;
}

QStringList AtSpiClient::actions(const Object &object) const
{
    const QDBusMessage reply = call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
    QStringList actions;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return actions;
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name, description, binding;
        argument.beginStructure();
        argument >> name >> description >> binding;
        argument.endStructure();
        // The description is read only to reach the binding after it. An action without a binding
        // still ends in a colon, and its place in the list is the index that doAction() takes.
        actions << name + u':' + binding;
    }
    argument.endArray();
    return actions;
}

bool AtSpiClient::doAction(const Object &object, int index) const
{
    const QDBusMessage reply = call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index});
    return reply.arguments().value(0).toBool();
}

QString AtSpiClient::text(const Object &object) const
{
    // From offset 0 to -1, which stands for the end of the text.
    const QDBusMessage reply = call(object, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
    return reply.arguments().value(0).toString();
}

bool AtSpiClient::listenForTextChanges(QObject *receiver, const char *slot)
{
    const Object registry{QStringLiteral("org.a11y.atspi.Registry"), QDBusObjectPath("/org/a11y/atspi/registry")};
    // Registering comes first: it tells applications that someone wants these events, which they
    // may otherwise not send.
    const QDBusMessage reply = call(registry, QStringLiteral("org.a11y.atspi.Registry"),
                                    QStringLiteral("RegisterEvent"), {QStringLiteral("object:text-changed")});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return false;
    // The empty service and path match every sender, so the slot hears changes from all
    // applications on the bus, not just the one under test.
    return m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                         QStringLiteral("TextChanged"), receiver, slot);
}

QDBusMessage AtSpiClient::call(const Object &object, const QString &interface, const QString &method,
                               const QVariantList &arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path.path(), interface, method);
    message.setArguments(arguments);
    // Waits at most 5000 ms without running the event loop; a timeout comes back as an error
    // message, not as an exception.
    return m_bus.call(message, QDBus::Block, 5000);
}

QVariant AtSpiClient::property(const Object &object, const QString &name) const
{
    const QDBusMessage reply = call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {accessibleInterface, name});
    // Get wraps the value in a D-Bus variant, which has to be taken off before toString() and the
    // like can work.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}
