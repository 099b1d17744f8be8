#pragma once

#include "media/playlist_common.h"

// RMP: each "<FILENAME>" element is an item.
class TKPLUrmp : public TKPLUCommon {
protected:
    bool readingSetsFlags() const override { return false; }
    void parse(const QString &text, const QString &folder) override;
    QStringList renderLines(const QStringList &items) override;
};
