#include "application_setup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>

namespace {

bool onWaylandSession()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

} // namespace

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // the engine lists its graphics set-up at every start; QT_LOGGING_RULES still brings it back
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));

    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    if (onWaylandSession() && qEnvironmentVariableIsSet("DISPLAY")
        && (requested.isEmpty() || requested.startsWith("wayland")))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
