/*
 * Declares the RMP format: reading it sets no empty/full flags, and its parsing runs line by line,
 * so UTF-8 text may arrive in pieces.
 */
#pragma once

#include "media/playlist_common.h"

// RMP: each "<FILENAME>" element is an item.
class TKPLUrmp : public TKPLUCommon {
protected:
    bool readingSetsFlags() const override { return false; }
    void parse(QStringView text, const QString &folder) override;
    bool parsesByLine() const override { return true; }
    void render(const QStringList &items, playlist_text::TTextOut &out) override;
    void render(const QStringList &items, playlist_text::TUtf8Out &out) override;

private:
    template <class Out> void renderTo(const QStringList &items, Out &out);
};
