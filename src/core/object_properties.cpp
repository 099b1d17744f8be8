#include "core/object_properties.h"

#include "core/settings_document.h"

#include <QMetaProperty>

namespace {

QMetaProperty FindProperty(const QObject *aComponent, const QString &aName) {
    if (!aComponent || aName.isEmpty())
        return {};
    const QMetaObject *meta = aComponent->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (SameName(QString::fromLatin1(property.name()), aName))
            return property;
    }
    return {};
}

bool IsOrdinal(const QMetaProperty &aProperty) {
    if (aProperty.isEnumType())
        return true;
    switch (aProperty.metaType().id()) {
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

bool HasProperty(const QObject *aComponent, const QString &aName) {
    return FindProperty(aComponent, aName).isValid();
}

bool SetObjectProperty(QObject *aComponent, const QString &aName, QObject *aValue) {
    const QMetaProperty property = FindProperty(aComponent, aName);
    if (!property.isValid() || !property.isWritable())
        return false;
    const QMetaType type = property.metaType();
    const QMetaObject *target = type.metaObject();
    if (!(type.flags() & QMetaType::PointerToQObject) || !target)
        return false;
    if (aValue && !aValue->metaObject()->inherits(target))
        return false;
    // The variant must hold the property's own pointer type for write() to take it.
    QVariant value = QVariant::fromValue(aValue);
    if (!value.convert(type))
        return false;
    return property.write(aComponent, value);
}

bool SetOrdProperty(QObject *aComponent, const QString &aName, qint64 aValue) {
    const QMetaProperty property = FindProperty(aComponent, aName);
    if (!property.isValid() || !property.isWritable() || !IsOrdinal(property))
        return false;
    if (property.isEnumType())
        return property.write(aComponent, QVariant(int(aValue)));
    QVariant value(aValue);
    if (!value.convert(property.metaType()))
        return false;
    return property.write(aComponent, value);
}

bool SetStrProperty(QObject *aComponent, const QString &aName, const QString &aValue) {
    const QMetaProperty property = FindProperty(aComponent, aName);
    if (!property.isValid() || !property.isWritable() ||
        property.metaType().id() != QMetaType::QString)
        return false;
    return property.write(aComponent, aValue);
}
