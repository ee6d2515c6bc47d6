/*
 * Turns a dialog template into a QDialog and connects it to a dialog procedure that speaks in
 * window messages. Construction measures the font, creates and places the widgets and then widens
 * texts that do not fit, filling items_, the table in template order that the later steps look
 * controls up in. User input goes outward: clicks, arrow keys and Esc end in Command, which calls
 * the procedure with WM_COMMAND. The procedure's requests come back through ItemMessage, which
 * maps control messages onto the widgets. Once End has run, Command stops calling the procedure.
 */
#include "template_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <qdrawutil.h>

#include <cstring>

#include "ansi_text.h"
#include "qt_platform.h"

namespace {

// Null counts as empty text, because a std::string must not be built from a null pointer.
QString FromProgramText(const char* text) { return QString::fromStdString(Windows1252ToUtf8(text ? text : "")); }

// What the user typed, in the program's 8-bit form; '?' for what Windows-1252 lacks.
std::string ToProgramText(const QString& text) { return Utf8ToWindows1252(text.toStdString()); }

// Copies at most size - 1 characters and returns their number without the terminator: "Kestrel"
// into a buffer of 5 gives "Kest" and returns 4. A size of 0 has to leave early, as size - 1 would
// wrap round to a huge length.
LResult CopyOut(const std::string& text, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return 0;
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<LResult>(length);
}

bool TakesFocus(ControlRole role) {
    return role != ControlRole::IconStatic && role != ControlRole::TextStatic && role != ControlRole::Frame;
}

// Guards the casts to QAbstractButton, so a role added here must be made as a subclass of it in
// MakeWidget.
bool IsButton(ControlRole role) {
    return role == ControlRole::PushButton || role == ControlRole::CheckBox || role == ControlRole::RadioButton;
}

// The check marks of the old controls sat close to their text; today's
// styles leave more room than the template has.
class CompactButtonStyle final : public QProxyStyle {
public:
    // TextWidth asks the widget's style for these same metrics, so the measured width follows what
    // is drawn. Metrics not listed go on to the base style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing: return 3;
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight: return 12;
            default: break;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

// Members are destroyed before the QObject base deletes its children. Without this explicit
// deletion the check boxes and radio buttons would outlive compactStyle_ and still point to it.
TemplateDialog::~TemplateDialog() {
    // The controls go before the style they were given.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

TemplateDialog::TemplateDialog(QtPlatform& platform, WindowHandle handle, const DialogTemplate& dialog,
                               DialogProcedure procedure, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), platform_(platform), handle_(handle),
      procedure_(procedure), compactStyle_(std::make_unique<CompactButtonStyle>()) {
    setObjectName(QString::fromLatin1(dialog.Name));
    setWindowTitle(FromProgramText(dialog.Caption));
    Build(dialog);
}

// Horizontal units are quarters of baseX_ and vertical ones eighths of baseY_, so Build must set
// both first. The frame shifts the position but not the size; Build adds it twice to the dialog's
// own size.
QRect TemplateDialog::PixelRect(const ControlTemplate& control) const {
    return QRect(frame_ + DialogUnitsToPixels(control.X, baseX_, 4), frame_ + DialogUnitsToPixels(control.Y, baseY_, 8),
                 DialogUnitsToPixels(control.Width, baseX_, 4), DialogUnitsToPixels(control.Height, baseY_, 8));
}

void TemplateDialog::Build(const DialogTemplate& dialog) {
    // The font comes first: both base units are taken from it, and the controls created later
    // inherit it.
    setFont(QApplication::font());
    const QFontMetrics metrics(font());
    // The average width of the letters, as the old desktop measured it for dialog units.
    const int alphabet = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing the width of 52 letters by 26 gives twice the average; adding 1 and halving rounds
    // it to the nearest pixel. A width of 390 gives 15, then 16 / 2 = 8 for an average of 7.5.
    baseX_ = (alphabet / 26 + 1) / 2;
    baseY_ = metrics.height();
    setFixedSize(DialogUnitsToPixels(dialog.Width, baseX_, 4) + 2 * frame_,
                 DialogUnitsToPixels(dialog.Height, baseY_, 8) + 2 * frame_);

    const std::vector<int> groups = ControlGroups(dialog);
    for (int i = 0; i < dialog.ControlCount; ++i) {
        const ControlTemplate& control = dialog.Controls[i];
        const ControlRole role = RoleOf(control);
        QWidget* widget = MakeWidget(control, role);
        widget->setObjectName(control.Id == -1 ? QString("static-%1").arg(i) : QString("control-%1").arg(control.Id));
        // One item is added for each control, so an index into items_ is also the control's place
        // in the template and in groups.
        items_.push_back({control.Id, role, groups[static_cast<std::size_t>(i)], (control.Style & WS_TABSTOP) != 0,
                          widget, {}});
        const std::size_t index = items_.size() - 1;

        QRect rect = PixelRect(control);
        if (role == ControlRole::ComboBox) {
            // The template's height includes the dropped-down list.
            auto* combo = static_cast<QComboBox*>(widget);
            // The closed field keeps Qt's preferred height and the rest of the template's height
            // becomes list rows. With a height of 100, a field of 24 and rows of 18, (100 - 24) /
            // 18 shows 4 rows; a template too low for a list still gets one.
            const int field = combo->sizeHint().height();
            const int row = metrics.height() + 2;
            combo->setMaxVisibleItems(std::max(1, (rect.height() - field) / row));
            rect.setHeight(field);
        } else if (role == ControlRole::IconStatic) {
            rect.setSize(static_cast<QLabel*>(widget)->pixmap().size());
        } else if (role == ControlRole::TextStatic || role == ControlRole::CheckBox ||
                   role == ControlRole::RadioButton) {
            // A line of text keeps its full height, centred where the template puts it.
            const int needed = metrics.height() + (role == ControlRole::TextStatic ? 0 : 2);
            // The missing height is split between top and bottom, the odd pixel going below: a
            // height of 10 where 17 is needed moves the top up 3 and the bottom down 4.
            if (rect.height() < needed) rect.adjust(0, -(needed - rect.height()) / 2, 0, needed - rect.height() - (needed - rect.height()) / 2);
        }
        widget->setGeometry(rect);

        if (TakesFocus(role)) {
            // A control without WS_TABSTOP is skipped by Tab but can still be clicked, and a
            // button's arrow keys can reach it through MoveInGroup.
            widget->setFocusPolicy(items_[index].TabStop ? Qt::StrongFocus : Qt::ClickFocus);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        if (IsButton(role)) {
            auto* button = static_cast<QAbstractButton*>(widget);
            // The index is captured rather than the item's address, since items_ is still growing.
            // Qt emits clicked for a user's click but not for setChecked, so marks set by the
            // program send no command.
            connect(button, &QAbstractButton::clicked, this, [this, index] { Clicked(index); });
            // Only buttons get the filter, which leaves the arrow keys of edit fields and combo
            // boxes to their own use.
            widget->installEventFilter(this);
        }
    }

    // This has to wait until the loop has placed the last control, because a text's free room
    // depends on the controls around it.
    FitTexts();

    // The first control lies on top and the frames, last in the template, beneath.
    for (Item& item : items_) item.Widget->lower();
    QWidget* previous = nullptr;
    for (Item& item : items_) {
        if (!TakesFocus(item.Role)) continue;
        if (previous) QWidget::setTabOrder(previous, item.Widget);
        previous = item.Widget;
    }
}

// FitTexts calls this again after each font change, so it reads the widget's current font. A check
// box with a text of 80 pixels needs 12 + 3 + 80 + 2 = 97.
int TemplateDialog::TextWidth(const Item& item) const {
    QWidget& widget = *item.Widget;
    if (item.Role == ControlRole::TextStatic) return widget.sizeHint().width();
    // A check mark, the gap, the text, and a pixel for the focus frame.
    const QStyle& style = *widget.style();
    const bool radio = item.Role == ControlRole::RadioButton;
    const int mark = style.pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, &widget);
    const int gap = style.pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, &widget);
    return mark + gap + widget.fontMetrics().horizontalAdvance(static_cast<QAbstractButton&>(widget).text()) + 2;
}

void TemplateDialog::FitTexts() {
    // Today's fonts and check marks are wider than the old ones the template
    // was laid out for. A text that does not fit takes the free room to its
    // right: up to the next control on its line, the edge of its frame or the
    // dialog's edge, never over another control.
    constexpr int Gap = 2;
    for (Item& item : items_) {
        // Centred labels are left out because growing to the right would move their centre.
        const bool leftText = item.Role == ControlRole::CheckBox || item.Role == ControlRole::RadioButton ||
                              (item.Role == ControlRole::TextStatic &&
                               !(static_cast<QLabel*>(item.Widget)->alignment() & Qt::AlignHCenter));
        if (!leftText) continue;
        QRect rect = item.Widget->geometry();
        const int needed = TextWidth(item);
        if (needed <= rect.width()) continue;
        // The limit is the last pixel column the text may cover, hence the + 1 when it is turned
        // into a width.
        int limit = width() - frame_ - Gap;
        for (const Item& other : items_) {
            if (&other == &item) continue;
            const QRect there = other.Widget->geometry();
            // Controls wholly above or below this one do not take any of its room.
            if (there.bottom() < rect.top() || there.top() > rect.bottom()) continue;
            if (other.Role == ControlRole::Frame) {
                if (there.left() < rect.left() && there.right() > rect.left()) limit = std::min(limit, there.right() - Gap);
            } else if (there.left() > rect.left()) {
                limit = std::min(limit, there.left() - Gap);
            }
        }
        // With left 20, width 60, 97 needed and a neighbour at 100, the limit is 98 and the width
        // becomes 98 - 20 + 1 = 79. The outer max keeps the template's width when there is no room
        // to gain.
        rect.setWidth(std::max(rect.width(), std::min(needed, limit - rect.left() + 1)));
        item.Widget->setGeometry(rect);
        // Still too long: the letters a little closer, then a little smaller,
        // rather than a cut-off word.
        QFont font = item.Widget->font();
        // Spacing tightens in up to six steps to about -0.6, the bound of -0.61 allowing for
        // rounding. The size then drops by quarter points to no less than 85 percent: 9 points may
        // go down to 7.75, as 7.5 is below 7.65. A font sized in pixels reports -1 points, so the
        // second loop does not run for it.
        const qreal smallest = font.pointSizeF() * 0.85;
        for (qreal spacing = -0.1; TextWidth(item) > rect.width() && spacing >= -0.61; spacing -= 0.1) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
            item.Widget->setFont(font);
        }
        while (TextWidth(item) > rect.width() && font.pointSizeF() - 0.25 >= smallest) {
            font.setPointSizeF(font.pointSizeF() - 0.25);
            item.Widget->setFont(font);
        }
    }
}

// The dialog is the parent of what is made here and so owns it. The result is not null, which
// Build relies on.
QWidget* TemplateDialog::MakeWidget(const ControlTemplate& control, ControlRole role) {
    const QString text = FromProgramText(control.Text);
    switch (role) {
        case ControlRole::IconStatic: {
            auto* label = new QLabel(this);
            if (const QImage* image = platform_.IconImage(platform_.LoadIcon(0, control.Text)))
                label->setPixmap(QPixmap::fromImage(*image));
            return label;
        }
        case ControlRole::TextStatic: {
            auto* label = new QLabel(text, this);
            // By default a QLabel guesses whether its text is rich text; plain text shows tags as
            // they are written.
            label->setTextFormat(Qt::PlainText);
            const bool centred = (control.Style & SS_TYPEMASK) == SS_CENTER;
            label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            return label;
        }
        case ControlRole::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setFrame((control.Style & WS_BORDER) != 0);
            edit->setTextMargins(0, 0, 0, 0);
            return edit;
        }
        case ControlRole::ComboBox: {
            auto* combo = new QComboBox(this);
            combo->setEditable(false);
            if (control.Style & CBS_DISABLENOSCROLL)
                combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return combo;
        }
        case ControlRole::PushButton: {
            auto* button = new QPushButton(text, this);
            button->setDefault((control.Style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            return button;
        }
        case ControlRole::CheckBox: {
            auto* check = new QCheckBox(text, this);
            check->setStyle(compactStyle_.get());
            return check;
        }
        case ControlRole::RadioButton: {
            // The group logic is the template's, not Qt's one-group-per-parent.
            auto* radio = new QRadioButton(text, this);
            radio->setAutoExclusive(false);
            radio->setStyle(compactStyle_.get());
            return radio;
        }
        case ControlRole::Frame: {
            auto* frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
            return frame;
        }
    }
    return new QWidget(this);
}

// Where controls share an id, the first in template order is found, so later ones cannot be
// addressed by id.
TemplateDialog::Item* TemplateDialog::FindItem(int id) {
    for (Item& item : items_)
        if (item.Id == id) return &item;
    return nullptr;
}

QWidget* TemplateDialog::Control(int id) const {
    for (const Item& item : items_)
        if (item.Id == id) return item.Widget;
    return nullptr;
}

std::vector<QWidget*> TemplateDialog::Controls() const {
    std::vector<QWidget*> widgets;
    for (const Item& item : items_) widgets.push_back(item.Widget);
    return widgets;
}

// Commands from clicks, arrow keys and cancelling pass through here. The ended_ check keeps a late
// event from reaching a procedure that has already finished.
int TemplateDialog::Command(int id) {
    if (ended_) return FALSE_RESULT;
    return procedure_(handle_, WM_COMMAND, static_cast<WParam>(id), MakeLParam(0, BN_CLICKED));
}

// The marks are settled before the command is sent, so the procedure reads the new state when it
// asks with BM_GETCHECK.
void TemplateDialog::Clicked(std::size_t index) {
    Item& item = items_[index];
    if (item.Role == ControlRole::RadioButton) {
        // An automatic radio button: this one on, the others of its group off.
        for (Item& other : items_)
            if (other.Group == item.Group && other.Role == ControlRole::RadioButton && &other != &item)
                static_cast<QAbstractButton*>(other.Widget)->setChecked(false);
        // With auto-exclusive off, Qt would turn a checked radio button off on a second click;
        // this turns it back on.
        static_cast<QAbstractButton*>(item.Widget)->setChecked(true);
    }
    Command(item.Id);
}

bool TemplateDialog::MoveInGroup(std::size_t index, int step) {
    // The arrow keys go round the controls of one group, as the old dialog manager did.
    std::vector<std::size_t> group;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Group == items_[index].Group) group.push_back(i);
    const int size = static_cast<int>(group.size());
    int position = 0;
    while (group[static_cast<std::size_t>(position)] != index) ++position;
    for (int j = 1; j < size; ++j) {
        // The remainder of a negative number is negative in C++, so size is added before the
        // second remainder. Going back from position 0 of 3 gives -1, then 2, the last control.
        const std::size_t k = group[static_cast<std::size_t>(((position + step * j) % size + size) % size)];
        Item& candidate = items_[k];
        if (!TakesFocus(candidate.Role) || !candidate.Widget->isEnabled()) continue;
        candidate.Widget->setFocus(Qt::OtherFocusReason);
        // Arriving on a radio button by arrow key selects it and sends its command, just as a
        // click does.
        if (candidate.Role == ControlRole::RadioButton) Clicked(k);
        return true;
    }
    return false;
}

// Returning true swallows the key. If MoveInGroup finds no other control to go to, it returns
// false and the button handles the key itself.
bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 0;
        if (step != 0) {
            for (std::size_t i = 0; i < items_.size(); ++i)
                if (items_[i].Widget == watched) return MoveInGroup(i, step);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The text of an edit field is selected so that typing replaces it. Without a tab stop the focus
// stays as it was.
void TemplateDialog::FocusFirstTabStop() {
    for (Item& item : items_) {
        if (!item.TabStop || !TakesFocus(item.Role)) continue;
        item.Widget->setFocus(Qt::TabFocusReason);
        if (item.Role == ControlRole::Edit) static_cast<QLineEdit*>(item.Widget)->selectAll();
        return;
    }
}

// The flag is set before done(), so commands raised while the dialog closes are already ignored.
void TemplateDialog::End(int result) {
    ended_ = true;
    QDialog::done(result);
}

// The base version is deliberately not called: it would close the dialog before the procedure has
// called for its end.
void TemplateDialog::reject() {
    // Esc and every attempt to close are the cancel command; the procedure decides.
    Command(IDCANCEL);
}

void TemplateDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}

// At most one of the four typed pointers below is set, and it decides which messages have an
// effect. lParam carries a text pointer for the text messages, and an unknown id answers 0.
LResult TemplateDialog::ItemMessage(int id, unsigned message, WParam wParam, LParam lParam) {
    Item* item = FindItem(id);
    if (!item) return 0;
    auto* text = reinterpret_cast<char*>(lParam);
    auto* combo = item->Role == ControlRole::ComboBox ? static_cast<QComboBox*>(item->Widget) : nullptr;
    auto* button = IsButton(item->Role) ? static_cast<QAbstractButton*>(item->Widget) : nullptr;
    auto* edit = item->Role == ControlRole::Edit ? static_cast<QLineEdit*>(item->Widget) : nullptr;
    auto* label = item->Role == ControlRole::TextStatic ? static_cast<QLabel*>(item->Widget) : nullptr;
    const int count = static_cast<int>(item->Entries.size());

    switch (message) {
        case WM_SETTEXT:
            if (edit) edit->setText(FromProgramText(text));
            if (button) button->setText(FromProgramText(text));
            if (label) label->setText(FromProgramText(text));
            return TRUE_RESULT;
        case WM_GETTEXT: {
            // For WM_GETTEXT, wParam is the buffer size including the terminator.
            const QString shown = edit ? edit->text() : button ? button->text() : label ? label->text() : QString();
            return CopyOut(ToProgramText(shown), text, wParam);
        }
        case BM_SETCHECK:
            if (button) button->setChecked(wParam != 0);
            return 0;
        case BM_GETCHECK: return button && button->isChecked() ? 1 : 0;
        default: break;
    }
    if (!combo) return 0;
    switch (message) {
        case CB_ADDSTRING: {
            // Adding to a list never selects anything.
            const int selected = combo->currentIndex();
            // Entries keeps the program's own bytes beside Qt's converted text, so lengths and
            // copies are in the program's encoding. Both lists must grow together to share
            // indexes.
            item->Entries.emplace_back(text ? text : "");
            combo->addItem(FromProgramText(text));
            // Qt selects the first item added to an empty combo box; restoring the saved -1 undoes
            // that.
            combo->setCurrentIndex(selected);
            // The count was taken before the addition, so it is the new entry's index: 3 when
            // three entries were there.
            return count;
        }
        case CB_GETCOUNT: return count;
        case CB_GETCURSEL: return combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
        case CB_SETCURSEL:
            // An index at or past the end clears the selection, and the reply is then CB_ERR.
            combo->setCurrentIndex(static_cast<int>(wParam) < count ? static_cast<int>(wParam) : -1);
            return combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
        case CB_SELECTSTRING: {
            const int match = FindEntryByPrefix(item->Entries, text ? text : "");
            if (match < 0) return CB_ERR;
            combo->setCurrentIndex(match);
            return match;
        }
        case CB_GETLBTEXTLEN:
            return static_cast<int>(wParam) < count ? static_cast<LResult>(item->Entries[wParam].size()) : CB_ERR;
        case CB_GETLBTEXT:
            if (static_cast<int>(wParam) >= count || !text) return CB_ERR;
            // The message carries no buffer size, so the caller's buffer must hold the length
            // given by CB_GETLBTEXTLEN plus one for the terminator.
            std::memcpy(text, item->Entries[wParam].c_str(), item->Entries[wParam].size() + 1);
            return static_cast<LResult>(item->Entries[wParam].size());
        default: return 0;
    }
}
