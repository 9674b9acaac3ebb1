#include "app/ScreenPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

void moveInside(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QPoint at = ScreenPlacement::inside(frame, screen->availableGeometry());
    if (at != frame.topLeft())
        window->move(at);
}

// A window manager frames a window only once it is mapped, and tells the
// frame with the move that it makes then.
class FrameWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Move && window->frameGeometry() != window->geometry()) {
            deleteLater();
            window->removeEventFilter(this);
            moveInside(window);
        } else if (event->type() == QEvent::Hide) {
            deleteLater();
            window->removeEventFilter(this);
        }
        return false;
    }
};

} // namespace

QPoint ScreenPlacement::inside(const QRect &frame, const QRect &area)
{
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {left, top};
}

void ScreenPlacement::keepInside(QWidget *window)
{
    moveInside(window);
    // Until it is hidden again, which ends the watch.
    if (window->frameGeometry() == window->geometry())
        window->installEventFilter(new FrameWatcher(window));
}
