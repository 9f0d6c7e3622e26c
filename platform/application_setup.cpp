#include "application_setup.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

bool onWaylandSession()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

} // namespace

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (onWaylandSession() && qEnvironmentVariableIsSet("DISPLAY")
        && (requested.isEmpty() || requested.startsWith("wayland")))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
