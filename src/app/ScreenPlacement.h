#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where a window is placed: at its designed position where its frame fits
// in the screen's available area, moved in only as far as it must be
// otherwise, with its top left corner kept in the area.
namespace ScreenPlacement {

QPoint inside(const QRect &frame, const QRect &area);

// Moves the window, about to be shown or shown, inside its screen's
// available area; again once the window system has framed it.
void keepInside(QWidget *window);

} // namespace ScreenPlacement
