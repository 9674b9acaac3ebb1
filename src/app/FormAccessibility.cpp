#include "app/FormAccessibility.h"

#include "app/Bevel.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>

namespace {

bool isDecoration(const QObject *object)
{
    if (qobject_cast<const Bevel *>(object))
        return true;
    if (const auto *label = qobject_cast<const QLabel *>(object))
        return label->text().isEmpty() && label->pixmap().isNull();
    if (const auto *status = qobject_cast<const QStatusBar *>(object))
        return status->currentMessage().isEmpty() && status->findChildren<QWidget *>().isEmpty();
    return false;
}

// A form or a plain container of controls, whose children are read without
// the decoration among them.
class ContainerAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return int(readChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = readChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(readChildren().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    // As QAccessibleWidget reads them: widgets that are not windows of their
    // own, nor menus, which are read where they open.
    QList<QWidget *> readChildren() const
    {
        QList<QWidget *> children;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && !qobject_cast<QMenu *>(child) && !isDecoration(child))
                children.append(child);
        }
        return children;
    }
};

// "&F 文件 ": the access letter, a blank, then the words.
const QRegularExpression &accessLetterCaption()
{
    static const QRegularExpression caption(QStringLiteral("^&([A-Za-z]) (.+)$"));
    return caption;
}

// An entry of the main menu: a title on the menu bar or an entry of one of
// its menus, named by the words of its caption.
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuEntryAccessible(QAction *action, QWidget *owner)
        : m_action(action)
        , m_owner(owner)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    bool isValid() const override { return m_action && m_owner; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_owner); }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text which) const override
    {
        const QRegularExpressionMatch caption = accessLetterCaption().match(m_action->text());
        switch (which) {
        case QAccessible::Name:
            return caption.captured(2).trimmed();
        case QAccessible::Accelerator:
            return QKeySequence(QStringLiteral("Alt+") + caption.captured(1).toUpper())
                .toString(QKeySequence::NativeText);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.invisible = !m_owner->isVisible() || !m_action->isVisible();
        state.disabled = !m_action->isEnabled();
        state.hasPopup = m_action->menu() != nullptr;
        if (const auto *bar = qobject_cast<const QMenuBar *>(m_owner))
            state.focused = bar->activeAction() == m_action;
        else if (const auto *menu = qobject_cast<const QMenu *>(m_owner))
            state.focused = menu->activeAction() == m_action;
        return state;
    }

    QRect rect() const override
    {
        QRect area;
        if (const auto *bar = qobject_cast<const QMenuBar *>(m_owner))
            area = bar->actionGeometry(m_action);
        else if (const auto *menu = qobject_cast<const QMenu *>(m_owner))
            area = menu->actionGeometry(m_action);
        return area.translated(m_owner->mapToGlobal(QPoint()));
    }

    QStringList actionNames() const override
    {
        if (!m_action->isEnabled())
            return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }

    void doAction(const QString &name) override
    {
        if (!actionNames().contains(name))
            return;
        // Later, for the command may open a modal dialog, and the reader
        // waits for the answer.
        if (!m_action->menu()) {
            QMetaObject::invokeMethod(m_action, &QAction::trigger, Qt::QueuedConnection);
        } else if (m_action->menu()->isVisible()) {
            m_action->menu()->hide();
        } else if (auto *bar = qobject_cast<QMenuBar *>(m_owner)) {
            bar->setActiveAction(m_action);
        } else if (auto *menu = qobject_cast<QMenu *>(m_owner)) {
            menu->setActiveAction(m_action);
        }
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        return actionNames().contains(name) ? QStringList{text(QAccessible::Accelerator)} : QStringList{};
    }

private:
    QPointer<QAction> m_action;
    QPointer<QWidget> m_owner;
};

// A tab of the page control, selected while its page is shown, as readers
// look for it.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PageTabAccessible(QTabBar *tabs, int index)
        : m_tabs(tabs)
        , m_index(index)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    bool isValid() const override { return m_tabs && m_index < m_tabs->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_tabs->window()->windowHandle(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_tabs); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text which) const override
    {
        return which == QAccessible::Name ? m_tabs->tabText(m_index).remove(u'&') : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const bool current = m_tabs->currentIndex() == m_index;
        state.invisible = !m_tabs->isVisible() || !m_tabs->isTabVisible(m_index);
        state.disabled = !m_tabs->isTabEnabled(m_index);
        state.focusable = true;
        state.focused = current && m_tabs->hasFocus();
        state.selectable = true;
        state.selected = current;
        return state;
    }

    QRect rect() const override { return m_tabs->tabRect(m_index).translated(m_tabs->mapToGlobal(QPoint())); }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            m_tabs->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QTabBar> m_tabs;
    int m_index;
};

// The page control's tabs, named by the page shown, then its scroll buttons.
class PageTabsAccessible : public QAccessibleWidget
{
public:
    explicit PageTabsAccessible(QTabBar *tabs)
        : QAccessibleWidget(tabs, QAccessible::PageTabList)
    {
    }

    ~PageTabsAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_tabIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text which) const override
    {
        if (which != QAccessible::Name)
            return QAccessibleWidget::text(which);
        return tabs()->tabText(tabs()->currentIndex()).remove(u'&');
    }

    int childCount() const override { return int(tabs()->count() + scrollButtons().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index >= tabs()->count())
            return QAccessible::queryAccessibleInterface(scrollButtons().at(index - tabs()->count()));
        if (!m_tabIds.contains(index)) {
            m_tabIds.insert(index, QAccessible::registerAccessibleInterface(new PageTabAccessible(tabs(), index)));
        }
        return QAccessible::accessibleInterface(m_tabIds.value(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->role() == QAccessible::PageTab) {
            const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
            return m_tabIds.key(id, -1);
        }
        const int button = int(scrollButtons().indexOf(static_cast<QWidget *>(child->object())));
        return button < 0 ? -1 : tabs()->count() + button;
    }

private:
    QTabBar *tabs() const { return static_cast<QTabBar *>(widget()); }
    QList<QWidget *> scrollButtons() const
    {
        QList<QWidget *> buttons;
        for (QObject *object : widget()->children()) {
            if (auto *button = qobject_cast<QAbstractButton *>(object))
                buttons.append(button);
        }
        return buttons;
    }

    mutable QHash<int, QAccessible::Id> m_tabIds;
};

QAccessibleInterface *menuEntry(QAction *action)
{
    if (!accessLetterCaption().match(action->text()).hasMatch())
        return nullptr;
    for (QObject *object : action->associatedObjects()) {
        if (qobject_cast<QMenuBar *>(object) || qobject_cast<QMenu *>(object))
            return new MenuEntryAccessible(action, static_cast<QWidget *>(object));
    }
    return nullptr;
}

QAccessibleInterface *formInterface(const QString &key, QObject *object)
{
    if (key == QLatin1String("QAction"))
        return menuEntry(static_cast<QAction *>(object));
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // Asked for each class from the most derived: the forms' dialogs and the
    // plain widgets that hold controls.
    if (qobject_cast<QDialog *>(widget) && widget->inherits("FixedDialog"))
        return new ContainerAccessible(widget, QAccessible::Dialog);
    if (widget->metaObject() == &QWidget::staticMetaObject)
        return new ContainerAccessible(widget);
    if (key == QLatin1String("QTabBar"))
        return new PageTabsAccessible(static_cast<QTabBar *>(widget));
    return nullptr;
}

} // namespace

void FormAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(formInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
