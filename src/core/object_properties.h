#pragma once

// Named properties of objects, through Qt's meta-object information: used to hand every widget
// the shared style objects when it has a property for them. Names compare ignoring ASCII case;
// only declared properties count.

#include <QObject>
#include <QString>

bool hasProperty(const QObject *component, const QString &name);

// Each setter writes only when the property exists, is writable and is of the matching kind;
// it returns whether the value was written.
// Object kind: a pointer to a QObject class that value is (or null).
bool setObjectProperty(QObject *component, const QString &name, QObject *value);
// Ordinal kind: an integer, enumeration, boolean or character type.
bool setOrdProperty(QObject *component, const QString &name, qint64 value);
// Text kind: QString.
bool setStrProperty(QObject *component, const QString &name, const QString &value);
