#include "notice_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "icon_pictures.h"
#include "program_text.h"

namespace kestrane {
namespace {

QMessageBox::Icon BoxIconOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information: return QMessageBox::Information;
        case BoxIcon::Warning: return QMessageBox::Warning;
        case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A run without spaces wider than `limit` (a long path) broken into lines
// after its slashes, or anywhere where a single name is longer: Qt's box
// wraps only at spaces, and cut such a run off at its edge.
QString WithLongRunsBroken(const QString& text, const QFontMetrics& metrics, int limit) {
    QString broken;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace()) ++end;
        QString run = text.mid(start, end - start);
        while (metrics.horizontalAdvance(run) > limit) {
            qsizetype fits = 1;
            while (fits < run.size() && metrics.horizontalAdvance(run.left(fits + 1)) <= limit) ++fits;
            const qsizetype slash = run.lastIndexOf('/', fits - 1);
            const qsizetype cut = slash > 0 ? slash + 1 : fits;
            broken += run.left(cut) + '\n';
            run.remove(0, cut);
        }
        broken += run;
        while (end < text.size() && text.at(end).isSpace()) broken += text.at(end++);
        start = end;
    }
    return broken;
}

}  // namespace

int CaptionWidth(const QWidget& box) {
    // Title bars use a bold font, often larger than the program's, beside an
    // icon and three buttons; without the room, a box as short as "Already
    // loaded" showed its caption as "Kestr...".
    QFont title = box.font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(title).horizontalAdvance(box.windowTitle()) + 5 * std::max(bar, 16);
}

namespace {

void Fill(QMessageBox& box, QWidget* owner, std::string_view text) {
    QString lines = FromProgramText(text);
    lines.replace("\r\n", "\n");
    lines.replace('\r', '\n');
    const QRect screen = (owner ? owner->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    box.setText(WithLongRunsBroken(lines, box.fontMetrics(), std::clamp(screen.width() / 2, 200, 500)));
    box.setTextFormat(Qt::PlainText);
    // A path in the text can be copied from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setWindowIcon(ProgramIcon());
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(CaptionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

}  // namespace

void ShowNoticeBox(QWidget* owner, std::string_view caption, std::string_view text, BoxIcon icon) {
    QMessageBox box(BoxIconOf(icon), FromProgramText(caption), QString(), QMessageBox::Ok, owner);
    Fill(box, owner, text);
    box.exec();
}

QWidget* ShowPassingNoticeBox(std::string_view caption, std::string_view text, BoxIcon icon) {
    auto* box = new QMessageBox(BoxIconOf(icon), FromProgramText(caption), QString(), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    Fill(*box, nullptr, text);
    box->show();
    return box;
}

}  // namespace kestrane
