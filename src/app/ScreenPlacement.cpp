#include "app/ScreenPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// By the frame's corner: a window manager that frames the window after this
// places the frame, not the client area, there.
void moveInside(QWindow *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QPoint at = ScreenPlacement::inside(frame, screen->availableGeometry());
    if (at != frame.topLeft())
        window->setFramePosition(at);
}

// A window manager frames a window only once it maps it; by the time the
// window is first exposed, the frame is known.
class FrameWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        if ((event->type() == QEvent::Expose && window->isExposed()) || event->type() == QEvent::Hide) {
            window->removeEventFilter(this);
            deleteLater();
            if (event->type() == QEvent::Expose)
                moveInside(window);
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
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    moveInside(handle);
    handle->installEventFilter(new FrameWatcher(handle));
}
