// The settings dialog as Qt shows it: every control of the template with its
// id, kind, text and place, the tab order, the keys, and the read-only box.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstring>

#include "about_box.h"
#include "about_box_template.h"
#include "ansi_text.h"
#include "platform_qt_fixture.h"
#include "template_dialog.h"

namespace {

class QtDialog : public QtShellFixture {
protected:
    void SetUp() override {
        QtShellFixture::SetUp();
        OpenQtWindow();
    }

    // Opens the dialog as the About command does; check runs once it is up.
    void Run(std::function<void(TemplateDialog&)> check) {
        bool ran = false;
        Qt->OnDialogShown = [&](TemplateDialog& dialog) {
            ran = true;
            check(dialog);
            if (!dialog.HasEnded()) static_cast<QPushButton*>(dialog.Control(IdClearSkies))->click();
        };
        RunAboutBox(MainWindow);
        EXPECT_TRUE(ran);
    }

    static QString Text(const ControlTemplate& control) {
        return QString::fromStdString(Windows1252ToUtf8(control.Text));
    }
};

bool IsKind(QWidget* widget, ControlRole role) {
    switch (role) {
        case ControlRole::IconStatic:
        case ControlRole::TextStatic: return qobject_cast<QLabel*>(widget);
        case ControlRole::Edit: return qobject_cast<QLineEdit*>(widget);
        case ControlRole::ComboBox: return qobject_cast<QComboBox*>(widget);
        case ControlRole::PushButton: return qobject_cast<QPushButton*>(widget);
        case ControlRole::CheckBox: return qobject_cast<QCheckBox*>(widget);
        case ControlRole::RadioButton: return qobject_cast<QRadioButton*>(widget);
        case ControlRole::Frame: return qobject_cast<QFrame*>(widget) && !qobject_cast<QLabel*>(widget);
    }
    return false;
}

TEST_F(QtDialog, EveryControlOfTheTemplateIsThereWithItsKindTextAndPlace) {
    Run([](TemplateDialog& dialog) {
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint) << "no title bar";
        EXPECT_TRUE(dialog.isModal());
        const auto widgets = dialog.Controls();
        const DialogTemplate& layout = AboutBoxTemplate;
        ASSERT_EQ(widgets.size(), static_cast<std::size_t>(layout.ControlCount));
        for (int i = 0; i < layout.ControlCount; ++i) {
            const ControlTemplate& control = layout.Controls[i];
            QWidget* widget = widgets[static_cast<std::size_t>(i)];
            SCOPED_TRACE(control.Id == -1 ? std::string(control.Text) : std::to_string(control.Id));
            const ControlRole role = RoleOf(control);
            EXPECT_TRUE(IsKind(widget, role));
            if (control.Id != -1) {
                EXPECT_EQ(dialog.Control(control.Id), widget);
            }
            // Placed in dialog units of the dialog's font, inside a three-pixel frame.
            EXPECT_EQ(widget->x(), 3 + DialogUnitsToPixels(control.X, dialog.BaseX(), 4));
            if (role == ControlRole::Frame || role == ControlRole::ComboBox || role == ControlRole::PushButton) {
                EXPECT_EQ(widget->y(), 3 + DialogUnitsToPixels(control.Y, dialog.BaseY(), 8));
            }
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                EXPECT_EQ(button->text(), Text(control));
            }
            if (role == ControlRole::TextStatic) {
                EXPECT_EQ(static_cast<QLabel*>(widget)->text(), Text(control));
            }
            if (role == ControlRole::IconStatic) {
                EXPECT_EQ(static_cast<QLabel*>(widget)->pixmap().size(), QSize(32, 32));
            }
        }
        EXPECT_TRUE(static_cast<QPushButton*>(dialog.Control(IdClearSkies))->isDefault());
        EXPECT_EQ(static_cast<QComboBox*>(dialog.Control(IdZoneList))->count(), 25);
        EXPECT_EQ(static_cast<QComboBox*>(dialog.Control(IdZoneList))->currentText(),
                  "- 5:00 EST Eastern Standard Time");
        EXPECT_EQ(static_cast<QComboBox*>(dialog.Control(IdBackgroundList))->count(), 6);
        EXPECT_EQ(static_cast<QComboBox*>(dialog.Control(IdBackgroundList))->currentText(), "Black");
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.Control(IdTitleField))->text(), "Mars C.M.=~C");
    });
}

TEST_F(QtDialog, NoControlCoversAnotherAndNoTextIsCut) {
    Run([](TemplateDialog& dialog) {
        std::vector<QWidget*> solid;
        for (QWidget* widget : dialog.Controls())
            if (!qobject_cast<QFrame*>(widget) || qobject_cast<QLabel*>(widget)) solid.push_back(widget);
        for (std::size_t a = 0; a < solid.size(); ++a) {
            EXPECT_TRUE(dialog.rect().contains(solid[a]->geometry())) << solid[a]->objectName().toStdString();
            for (std::size_t b = a + 1; b < solid.size(); ++b)
                EXPECT_FALSE(solid[a]->geometry().intersects(solid[b]->geometry()))
                    << solid[a]->objectName().toStdString() << " and " << solid[b]->objectName().toStdString();
            if (auto* label = qobject_cast<QLabel*>(solid[a]); label && !label->text().isEmpty()) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                    << label->text().toStdString();
            }
        }
    });
}

TEST_F(QtDialog, TabOrderIsTheTemplateOrderOfTheTabStops) {
    Run([](TemplateDialog& dialog) {
        QWidget* first = dialog.focusWidget();
        ASSERT_EQ(first, dialog.Control(IdTitleField)) << "the focus starts in the title field";
        EXPECT_EQ(static_cast<QLineEdit*>(first)->selectedText(), "Mars C.M.=~C");
        QStringList order;
        QWidget* widget = first;
        for (int steps = 0; steps < 200; ++steps) {
            if (widget->parentWidget() == &dialog && (widget->focusPolicy() & Qt::TabFocus)) order << widget->objectName();
            widget = widget->nextInFocusChain();
            if (widget == first) break;
        }
        EXPECT_EQ(order, QStringList({"control-113", "control-111", "control-112", "control-150", "control-115",
                                      "control-119", "control-130", "control-120", "control-1"}));
    });
}

TEST_F(QtDialog, EscapeLeavesItOpenAndEnterIsClearSkies) {
    Run([](TemplateDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.HasEnded());
        EXPECT_TRUE(dialog.isVisible());
        auto* title = static_cast<QLineEdit*>(dialog.Control(IdTitleField));
        title->setText(QString::fromUtf8("Mars ~C° ~D"));
        QTest::keyClick(title, Qt::Key_Return);
        EXPECT_TRUE(dialog.HasEnded());
    });
    EXPECT_STREQ(Settings.IconTitle, "Mars ~C\xB0 ~D");
    EXPECT_NE(ReadFile(IniPath).find("IconTitle=Mars ~C\xB0 ~D"), std::string::npos);
    EXPECT_TRUE(Answered.empty());
}

TEST_F(QtDialog, RadioButtonsSwitchTheirGroupOffAndArrowsMoveWithinIt) {
    Run([](TemplateDialog& dialog) {
        auto radio = [&](int id) { return static_cast<QRadioButton*>(dialog.Control(id)); };
        radio(IdEvery1s)->click();
        EXPECT_FALSE(radio(IdRealTime)->isChecked());
        EXPECT_TRUE(radio(IdEvery1s)->isChecked());
        radio(IdEvery1s)->click();
        EXPECT_TRUE(radio(IdEvery1s)->isChecked()) << "clicking the set button keeps it set";
        EXPECT_TRUE(radio(IdNormalRotation)->isChecked()) << "other groups are not touched";

        QTest::keyClick(radio(IdEvery1s), Qt::Key_Right);
        EXPECT_TRUE(radio(IdEvery5s)->isChecked());
        EXPECT_FALSE(radio(IdEvery1s)->isChecked());
        QTest::keyClick(radio(IdEvery5s), Qt::Key_Left);
        QTest::keyClick(radio(IdEvery1s), Qt::Key_Left);
        QTest::keyClick(radio(IdRealTime), Qt::Key_Left);
        EXPECT_TRUE(radio(IdEvery10s)->isChecked()) << "the arrows go round the group";
    });
    EXPECT_EQ(Settings.Radio4, 1);
    EXPECT_EQ(Settings.Radio1 + Settings.Radio2 + Settings.Radio3, 0);
    EXPECT_EQ(Settings.IconicUpdateInterval, 10);
}

TEST_F(QtDialog, ReadOnlyFileBringsARealBoxWithTheLineBroken) {
    WriteFile(IniPath, "[Kestrane]\n");
    MakeReadOnly();
    Qt->BoxAnswerer = nullptr;
    QString shownText, shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            shownTitle = box->windowTitle();
            shownIcon = box->icon();
            box->accept();
        }
    });
    closer.start(5);
    const int beeps = Qt->BeepCount();
    Run([](TemplateDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Enter); });
    EXPECT_EQ(shownText, "Kestrane.INI is marked as Read-Only\n    Your changes cannot be saved");
    EXPECT_EQ(shownTitle, "Kestrane");
    EXPECT_EQ(shownIcon, QMessageBox::Information);
    EXPECT_EQ(Qt->BeepCount(), beeps + 1);
    EXPECT_EQ(ReadFile(IniPath), "[Kestrane]\n");
}

}  // namespace
