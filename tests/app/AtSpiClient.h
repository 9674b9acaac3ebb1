#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QStringList>

// What a screen reader sees of a program over AT-SPI: the accessibility
// bus of the D-Bus session, the applications registered on it and their
// objects.
class AtSpiClient
{
public:
    struct Object
    {
        QString service;
        QDBusObjectPath path;
    };

    // Connects to the session's accessibility bus; empty when there is none.
    static QString busAddress();
    explicit AtSpiClient(const QString &address);
    ~AtSpiClient();

    bool isConnected() const { return m_bus.isConnected(); }
    // The root of the application the process runs; unset until it has
    // registered.
    std::optional<Object> application(qint64 pid) const;

    QList<Object> children(const Object &object) const;
    QString name(const Object &object) const;
    QString roleName(const Object &object) const;
    // The states by their AT-SPI numbers.
    QList<uint> states(const Object &object) const;
    // The key bindings of the object's actions, as "name:binding".
    QStringList actions(const Object &object) const;
    bool doAction(const Object &object, int index) const;
    // The whole text of a text object, as its Text interface reads it.
    QString text(const Object &object) const;
    // Has the applications tell their texts' changes, as a reader asks them
    // to, and hands each change to the receiver's slot as the signal's
    // QDBusMessage.
    bool listenForTextChanges(QObject *receiver, const char *slot);

private:
    QDBusMessage call(const Object &object, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const;
    QVariant property(const Object &object, const QString &name) const;

    QDBusConnection m_bus;
};
