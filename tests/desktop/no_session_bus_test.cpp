// Under X11 with no session bus announced, Qt's accessibility bridge and the
// tray ask for one all the same, and libdbus tries to start one through
// dbus-launch. The answer is a connection that is not connected, and the
// process still ends clean: in the sanitizer build, LeakSanitizer checks
// what libdbus keeps when dbus-launch is missing (tests/lsan.supp).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdlib>

#include "test_support.h"

namespace kestrane {
namespace {

TEST(NoSessionBus, UnderX11TheAnswerIsNotConnectedAndTheProcessEndsClean) {
    ScratchDirectory runtime;
    ::setenv("DISPLAY", ":987", 1);  // autolaunch is tried only where X11 is
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    int argc = 1;
    char name[] = "no_session_bus_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    EXPECT_FALSE(QDBusConnection::sessionBus().isConnected());
}

}  // namespace
}  // namespace kestrane
