#include "notice_box.h"

#include <QMessageBox>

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

}  // namespace

void ShowNoticeBox(QWidget* owner, std::string_view caption, std::string_view text, BoxIcon icon) {
    QString lines = FromProgramText(text);
    lines.replace("\r\n", "\n");
    lines.replace('\r', '\n');
    QMessageBox box(BoxIconOf(icon), FromProgramText(caption), lines, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace kestrane
