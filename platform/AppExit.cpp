#include "platform/AppExit.h"

#include <QCoreApplication>

namespace tovel {

void ApplicationExit::quit() {
    QCoreApplication::quit();
}

} // namespace tovel
