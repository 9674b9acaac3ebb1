#include "app/DeferredIconEngine.h"

#include <QWidget>

DeferredIconEngine::DeferredIconEngine(QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
    : m_style(style)
    , m_which(which)
    , m_widget(widget)
{
}

void DeferredIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().pixmap(size, 1.0, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return icon().pixmap(size / scale, scale, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

// Answered without loading: layouts ask before anything is drawn.
bool DeferredIconEngine::isNull()
{
    return m_loaded ? m_icon.isNull() : !m_style;
}

QIconEngine *DeferredIconEngine::clone() const
{
    return new DeferredIconEngine(*this);
}

const QIcon &DeferredIconEngine::icon()
{
    if (!m_loaded) {
        m_loaded = true;
        if (m_style)
            m_icon = m_style->standardIcon(m_which, nullptr, m_widget);
    }
    return m_icon;
}
