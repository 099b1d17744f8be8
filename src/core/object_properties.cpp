/*
 * Sets properties of QObjects by name through Qt's meta-object system. findProperty looks the name
 * up with sameName across every property the object's meta-object reports. Each setter then checks
 * that the property is writable and of the right type kind before calling write. Each setter
 * returns false instead of writing when a check or a conversion fails.
 */
#include "core/object_properties.h"

#include "core/settings_document.h"

#include <QMetaProperty>

namespace {

// A null component or empty name gives an invalid property. The first property in index order that
// sameName accepts is the one returned.
QMetaProperty findProperty(const QObject *component, const QString &name) {
    if (!component || name.isEmpty())
        return {};
    const QMetaObject *meta = component->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (sameName(QString::fromLatin1(property.name()), name))
            return property;
    }
    return {};
}

// Enums, bool and the integer and character types count as ordinal; floating-point types do not.
bool isOrdinal(const QMetaProperty &property) {
    if (property.isEnumType())
        return true;
    switch (property.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

bool hasProperty(const QObject *component, const QString &name) {
    return findProperty(component, name).isValid();
}

// The property must hold a pointer to a QObject type whose meta-object is known. A null value
// passes the inheritance check.
bool setObjectProperty(QObject *component, const QString &name, QObject *valueArg) {
    const QMetaProperty property = findProperty(component, name);
    if (!property.isValid() || !property.isWritable())
        return false;
    const QMetaType type = property.metaType();
    const QMetaObject *target = type.metaObject();
    if (!(type.flags() & QMetaType::PointerToQObject) || !target)
        return false;
    // The object's class must inherit the property's class.
    if (valueArg && !valueArg->metaObject()->inherits(target))
        return false;
    // The variant must hold the property's own pointer type for write() to take it.
    QVariant value = QVariant::fromValue(valueArg);
    if (!value.convert(type))
        return false;
    return property.write(component, value);
}

// An enum property is written as an int, so the value is narrowed to int first; other types go
// through QVariant conversion to the property's own type.
bool setOrdProperty(QObject *component, const QString &name, qint64 valueArg) {
    const QMetaProperty property = findProperty(component, name);
    if (!property.isValid() || !property.isWritable() || !isOrdinal(property))
        return false;
    if (property.isEnumType())
        return property.write(component, QVariant(int(valueArg)));
    QVariant value(valueArg);
    if (!value.convert(property.metaType()))
        return false;
    return property.write(component, value);
}

// Only properties of type QString itself are accepted.
bool setStrProperty(QObject *component, const QString &name, const QString &value) {
    const QMetaProperty property = findProperty(component, name);
    if (!property.isValid() || !property.isWritable() ||
        property.metaType().id() != QMetaType::QString)
        return false;
    return property.write(component, value);
}
