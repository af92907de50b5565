#pragma once

#include <QByteArray>
#include <QtGlobal>

// Windows are drawn off screen unless the caller names a platform: a benchmark needs no display.
inline void drawOffscreenUnlessTold()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
