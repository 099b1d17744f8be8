#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The built-in pictures of the roll strip and its buttons, drawn in color on a transparent
// ground: "IMGTORIGHT", "IMGTOLEFT", "IMGTODOWN", "IMGTOUP" (arrows), "IMGCLOSE",
// "IMGMINIMIZE", "IMGFIX", "IMGUNFIX", "IMGSTAYONTOPYES", "IMGSTAYONTOPNO" (12 x 12 buttons).
// An unknown name gives an empty picture.
QPixmap rollPicture(const QString &name, const QColor &color, qreal pixelRatio = 1.0);

// Side of the square the arrows are drawn in.
inline constexpr int kRollArrowSize = 10;
