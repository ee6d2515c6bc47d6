// At a scale of 2 (QT_SCALE_FACTOR=2, as on a HiDPI screen): the minimized
// window draws its picture with every pixel doubled, not blurred, and the
// restored window lies wholly on the screen, which is half as large in the
// window's own units.
#include <gtest/gtest.h>

#include <QScreen>

#include <cstdlib>

#include "icon_pictures.h"
#include "qt_desktop.h"
#include "qt_test_support.h"

namespace kestrane {
namespace {

class AtScaleTwo : public testing::Test {
protected:
    static QApplication& ScaledApplication() {
        ::setenv("QT_SCALE_FACTOR", "2", 1);  // before Qt starts
        return TestApplication();
    }

    QApplication& application = ScaledApplication();
    QtDesktop desktop;
    IconWindow& window = desktop.window();
};

TEST_F(AtScaleTwo, TheMinimizedPictureHasEveryPixelDoubled) {
    ASSERT_EQ(window.devicePixelRatio(), 2.0);
    window.showMinimized();
    Shown shown;
    shown.frame = 5;
    shown.backgroundRow = 4;
    desktop.Publish({shown});
    const QImage grabbed = window.grab().toImage();
    ASSERT_EQ(grabbed.size(), IconWindow::ClientSize * 2) << "in device pixels";
    EXPECT_TRUE(IsEnlargedCopy(IconPictures().picture(5, 4).image, grabbed.copy(0, 0, 72, 72), 2));
}

TEST_F(AtScaleTwo, TheRestoredWindowLiesWhollyOnTheScreen) {
    const QRect area = window.screen()->availableGeometry();
    ASSERT_FALSE(area.contains(window.frameGeometry())) << "the old place lies partly off this screen";
    window.showMinimized();
    window.restore();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
}

}  // namespace
}  // namespace kestrane
