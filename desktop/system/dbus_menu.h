#pragma once
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "status_notifier_types.h"

class QAction;
class QMenu;

namespace kestrane {

// A flat QMenu offered on the session bus as com.canonical.dbusmenu, the
// menu a StatusNotifier host shows for an item (on Wayland the only menu a
// tray can show). Entry n is the menu's n-th action, 0 the menu itself.
// The host asks AboutToShow first: the menu greys its entries then, as it
// does before it pops up.
class DBusMenu final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenu(QMenu& menu, QObject* parent = nullptr);

    // The entry and its children as the bus shows them.
    DBusMenuLayoutItem layout(int id, int depth) const;

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The bus finds the slots' types by name: spelled in full.
public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   kestrane::DBusMenuLayoutItem& layout);
    QList<kestrane::DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    // Every call is answered: a property the entry does not set has the
    // protocol's default; an entry or a name that does not exist, an error.
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    bool AboutToShow(int id);

signals:
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* actionAt(int id) const;
    QVariantMap propertiesOf(int id) const;
    void actionsChanged();

    QPointer<QMenu> menu_;
    uint revision_ = 1;
    bool updatePending_ = false;
};

}  // namespace kestrane
