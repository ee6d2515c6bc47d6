#pragma once
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "dialog_template.h"
#include "platform.h"

class QStyle;
class QtPlatform;

// A modal dialog built from a dialog template: a standard Qt widget for each
// control, placed by converting dialog units with the dialog font, grouped and
// tab-ordered as the template says. It answers the control messages the
// program sends and reports clicks and keys to the dialog procedure.
class TemplateDialog final : public QDialog {
public:
    TemplateDialog(QtPlatform& platform, WindowHandle handle, const DialogTemplate& dialog,
                   DialogProcedure procedure, QWidget* owner);
    ~TemplateDialog() override;

    WindowHandle Handle() const { return handle_; }
    // The widget of the control with this id (the first for -1), or nullptr.
    QWidget* Control(int id) const;
    // Every control's widget in template order.
    std::vector<QWidget*> Controls() const;

    LResult ItemMessage(int id, unsigned message, WParam wParam, LParam lParam);
    void FocusFirstTabStop();
    void End(int result);
    bool HasEnded() const { return ended_; }

    // Pixels per 4 horizontal and per 8 vertical dialog units.
    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }

protected:
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        int Id;
        ControlRole Role;
        int Group;
        bool TabStop;
        QWidget* Widget;
        std::vector<std::string> Entries;  // list texts in the program's 8-bit form
    };

    void Build(const DialogTemplate& dialog);
    QRect PixelRect(const ControlTemplate& control) const;
    void FitTexts();
    int TextWidth(const Item& item) const;
    QWidget* MakeWidget(const ControlTemplate& control, ControlRole role);
    Item* FindItem(int id);
    void Clicked(std::size_t index);
    bool MoveInGroup(std::size_t index, int step);
    int Command(int id);

    QtPlatform& platform_;
    WindowHandle handle_;
    DialogProcedure procedure_;
    std::unique_ptr<QStyle> compactStyle_;
    std::vector<Item> items_;
    int baseX_ = 8;
    int baseY_ = 16;
    int frame_ = 3;
    bool ended_ = false;
};
