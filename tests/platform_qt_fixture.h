#pragma once
// The shell on the Qt backend, offscreen, with a runtime directory of its
// own. Boxes are answered at once unless a test lets them show.
#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <memory>

#include "qt_platform.h"
#include "shell_fixture.h"

inline QApplication& TestApplication() {
    static ScratchDirectory runtime;
    static QApplication* application = [] {
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "kestrane-test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *application;
}

class QtShellFixture : public ShellFixture {
protected:
    std::unique_ptr<QtPlatform> Qt;
    std::vector<RecordingPlatform::Box> Answered;

    void SetUp() override {
        ShellFixture::SetUp();
        TestApplication();
        Qt = std::make_unique<QtPlatform>();
        Qt->BoxAnswerer = [this](WindowHandle owner, const std::string& text, const std::string& caption,
                                 unsigned type) {
            Answered.push_back({owner, text, caption, type});
            return IDOK;
        };
        InstallPlatform(Qt.get());
    }
    void TearDown() override {
        InstallPlatform(nullptr);
        Qt.reset();
        QCoreApplication::processEvents();
        ShellFixture::TearDown();
    }

    void OpenQtWindow() {
        AppInstance = 1;
        ASSERT_NE(RegisterIconClass(AppInstance), 0);
        CreateIconWindow();
        ASSERT_NE(MainWindow, 0u);
    }
};
