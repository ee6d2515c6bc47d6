#include "dbus_menu.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

namespace kestrane {

DBusMenu::DBusMenu(QMenu& menu, QObject* parent) : QObject(parent), menu_(&menu) {
    RegisterStatusNotifierTypes();  // the shortcut's "aas" among them
    // The menu hears of every entry added, changed or removed, whenever.
    menu.installEventFilter(this);
}

bool DBusMenu::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == menu_ && (type == QEvent::ActionAdded || type == QEvent::ActionChanged || type == QEvent::ActionRemoved))
        actionsChanged();
    return QObject::eventFilter(watched, event);
}

QString DBusMenu::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

QAction* DBusMenu::actionAt(int id) const {
    if (!menu_ || id < 1 || id > menu_->actions().size()) return nullptr;
    return menu_->actions().at(id - 1);
}

QVariantMap DBusMenu::propertiesOf(int id) const {
    if (id == 0) return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    const QAction* action = actionAt(id);
    if (!action) return {};
    if (action->isSeparator()) return {{QStringLiteral("type"), QStringLiteral("separator")}};
    return {{QStringLiteral("label"), DBusMenuLabel(action->text())},
            {QStringLiteral("enabled"), action->isEnabled()},
            {QStringLiteral("visible"), action->isVisible()}};
}

DBusMenuLayoutItem DBusMenu::layout(int id, int depth) const {
    DBusMenuLayoutItem item{id, propertiesOf(id), {}};
    // The menu is flat: only the root has children.
    if (id == 0 && depth != 0 && menu_)
        for (int child = 1; child <= menu_->actions().size(); ++child) item.children.append({child, propertiesOf(child), {}});
    return item;
}

uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList&, DBusMenuLayoutItem& layout) {
    layout = this->layout(parentId, recursionDepth);
    return revision_;
}

QList<DBusMenuItemProperties> DBusMenu::GetGroupProperties(const QList<int>& ids, const QStringList&) {
    DBusMenuItemPropertiesList list;
    for (int id : ids) list.append({id, propertiesOf(id)});
    return list;
}

namespace {

// The defaults of com.canonical.dbusmenu for a property an entry leaves out.
QVariant DefaultProperty(const QString& name) {
    if (name == QLatin1String("type")) return QStringLiteral("standard");
    if (name == QLatin1String("enabled") || name == QLatin1String("visible")) return true;
    if (name == QLatin1String("toggle-state")) return -1;
    if (name == QLatin1String("icon-data")) return QByteArray();
    if (name == QLatin1String("shortcut")) return QVariant::fromValue(DBusMenuShortcut());
    for (const char* text : {"label", "icon-name", "toggle-type", "children-display", "disposition"})
        if (name == QLatin1String(text)) return QString();
    return {};
}

}  // namespace

QDBusVariant DBusMenu::GetProperty(int id, const QString& name) {
    const bool entry = id == 0 ? !menu_.isNull() : actionAt(id) != nullptr;
    QVariant value = entry ? propertiesOf(id).value(name) : QVariant();
    if (entry && !value.isValid()) value = DefaultProperty(name);
    // A variant that is no value cannot be sent: without an answer the caller waits out its timeout.
    if (!value.isValid() && calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, entry ? QStringLiteral("no property %1").arg(name)
                                                      : QStringLiteral("no menu entry %1").arg(id));
    return QDBusVariant(value);
}

void DBusMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (!menu_) return;
    if (eventId == QLatin1String("opened")) {
        emit menu_->aboutToShow();
    } else if (eventId == QLatin1String("closed")) {
        emit menu_->aboutToHide();
    } else if (eventId == QLatin1String("clicked")) {
        QAction* action = actionAt(id);
        // Carried out from the event loop, once the bus call is answered.
        if (action && action->isEnabled() && !action->isSeparator())
            QTimer::singleShot(0, action, [action] { action->trigger(); });
    }
}

bool DBusMenu::AboutToShow(int id) {
    if (!menu_ || id != 0) return false;
    const uint before = revision_;
    emit menu_->aboutToShow();
    // The greying just done is answered here, not by a signal later.
    if (updatePending_) {
        ++revision_;
        updatePending_ = false;
    }
    return revision_ != before;
}

void DBusMenu::actionsChanged() {
    if (updatePending_) return;
    updatePending_ = true;
    // One signal for the many changes of one greying.
    QTimer::singleShot(0, this, [this] {
        if (!updatePending_) return;
        updatePending_ = false;
        emit LayoutUpdated(++revision_, 0);
    });
}

}  // namespace kestrane
