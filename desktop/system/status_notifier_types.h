#pragma once
// The values a StatusNotifier item and its exported menu carry on the
// session bus, with their D-Bus marshalling.
#include <QDBusArgument>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace kestrane {

// One picture of an item: ARGB32 in network byte order, as "(iiay)".
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using StatusNotifierPixmaps = QList<StatusNotifierPixmap>;

// The item's tooltip, "(sa(iiay)ss)": the caption is its title.
struct StatusNotifierToolTip {
    QString iconName;
    StatusNotifierPixmaps pixmaps;
    QString title;
    QString description;
};

// One entry of an exported menu with its children, "(ia{sv}av)".
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// The properties of one entry, "(ia{sv})".
struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;

// A menu entry's shortcut, "aas": each key combination as its keys
// ("Control", "q").
using DBusMenuShortcut = QList<QStringList>;

// The icon at each size it offers, as the bus carries pictures.
StatusNotifierPixmaps PixmapsOf(const QIcon& icon);

// A menu text with Qt's '&' mnemonic in the menu protocol's '_' form.
QString DBusMenuLabel(const QString& text);

// Once, before anything of these is sent.
void RegisterStatusNotifierTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);

}  // namespace kestrane

Q_DECLARE_METATYPE(kestrane::StatusNotifierPixmap)
Q_DECLARE_METATYPE(kestrane::StatusNotifierToolTip)
Q_DECLARE_METATYPE(kestrane::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(kestrane::DBusMenuItemProperties)
