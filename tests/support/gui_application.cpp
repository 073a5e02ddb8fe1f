#include "gui_application.h"

#include <QGuiApplication>

namespace vellora::test {

void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "vellora-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: destroyed at exit, it would outlive what its own clean-up needs.
    static QGuiApplication* application =
        QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    Q_UNUSED(application);
}

}  // namespace vellora::test
