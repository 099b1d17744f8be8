#pragma once

// Named properties of objects, through Qt's meta-object information: used to hand every widget
// the shared style objects when it has a property for them. Names compare ignoring ASCII case;
// only declared properties count.

#include <QObject>
#include <QString>

bool HasProperty(const QObject *aComponent, const QString &aName);

// Each setter writes only when the property exists, is writable and is of the matching kind;
// it returns whether the value was written.
// Object kind: a pointer to a QObject class that aValue is (or null).
bool SetObjectProperty(QObject *aComponent, const QString &aName, QObject *aValue);
// Ordinal kind: an integer, enumeration, boolean or character type.
bool SetOrdProperty(QObject *aComponent, const QString &aName, qint64 aValue);
// Text kind: QString.
bool SetStrProperty(QObject *aComponent, const QString &aName, const QString &aValue);
